#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace quorvel::ui
{

/** The level scope's view choices kept in the user settings file. */
struct LevelViewSettings
{
    /** The static view's windows in bars, indexed by barsIndex. */
    static constexpr std::array<double, 5> barWindows { 0.25, 0.5, 1.0, 2.0, 4.0 };
    static constexpr double defaultSeconds = 4.0;
    static constexpr int defaultBarsIndex = 2;

    /** 0 static, 1 dynamic. */
    int viewMode = 0;
    /** The dynamic window, 0.25 to 16 s. */
    double windowSeconds = defaultSeconds;
    /** The static window, an index into barWindows. */
    int barsIndex = defaultBarsIndex;

    /** The settings file's levelView, levelViewSeconds and levelViewBars, clamped; defaults for what
        is absent or not a finite number. */
    static LevelViewSettings load();

    /** Writes the three keys and saves the file at once; failures are silent. */
    void save() const;

    double bars() const noexcept { return barWindows[(size_t) juce::jlimit (0, 4, barsIndex)]; }
};

/** The text beside the level scope's chip: the window ("250 ms", "4.0 s", "1/4 bar", "2 bars"),
    then three spaces and the floor ("-66 dB") when the floor is not -54 dB. */
juce::String levelViewDetail (const LevelViewSettings& view, float floorDb);

} // namespace quorvel::ui
