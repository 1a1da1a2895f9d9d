/*
 * Moves the level scope's view choices to and from the user settings file and turns them into the
 * short text beside its chip. Loading limits the numbers to their ranges, while saving writes the
 * fields as they stand, so a value out of range is corrected only by the next load.
 */
#include "ui/scopes/LevelViewSettings.h"

#include "engine/state/UserSettings.h"

#include <cmath>

namespace quorvel::ui
{

LevelViewSettings LevelViewSettings::load()
{
    LevelViewSettings view;
    const auto settings = openUserSettings();
    if (settings == nullptr)
        return view;

    // Anything but the exact text "dynamic", an absent key included, selects the static view.
    view.viewMode = settings->getValue ("levelView", "static") == "dynamic" ? 1 : 0;

    // The framework's number reading accepts "nan" and "inf", which no clamp would catch.
    const double seconds = settings->getDoubleValue ("levelViewSeconds", defaultSeconds);
    view.windowSeconds = std::isfinite (seconds) ? juce::jlimit (0.25, 16.0, seconds) : defaultSeconds;

    // A stored 7 becomes 4, the last index of barWindows.
    view.barsIndex = juce::jlimit (0, 4, settings->getIntValue ("levelViewBars", defaultBarsIndex));
    return view;
}

void LevelViewSettings::save() const
{
    const auto settings = openUserSettings();
    if (settings == nullptr)
        return;

    settings->setValue ("levelView", viewMode == 1 ? "dynamic" : "static");
    settings->setValue ("levelViewSeconds", windowSeconds);
    settings->setValue ("levelViewBars", barsIndex);
    settings->save();
}

juce::String levelViewDetail (const LevelViewSettings& view, float floorDb)
{
    juce::String text;
    if (view.viewMode == 1)
    {
        text = view.windowSeconds < 1.0 ? juce::String (juce::roundToInt (view.windowSeconds * 1000.0)) + " ms"
                                        : juce::String (view.windowSeconds, 1) + " s";
    }
    else
    {
        // Index 0 gives 0.25, and 1 / 0.25 makes "1/4 bar".
        const double bars = view.bars();
        if (bars < 1.0)
            text = "1/" + juce::String (juce::roundToInt (1.0 / bars)) + " bar";
        else
            text = juce::String (juce::roundToInt (bars)) + (juce::roundToInt (bars) == 1 ? " bar" : " bars");
    }

    // -54 is exact as a float, so the plain comparison holds for a floor set to it.
    if (floorDb != -54.0f)
        text << "   " << juce::roundToInt (floorDb) << " dB";
    return text;
}

} // namespace quorvel::ui
