/*
 * Pins how the level view settings are read from and written to the user settings file, and how
 * they become the short text on a chip. The file tests put a TemporaryHome in place before they
 * touch the settings, and skip themselves where the settings folder does not follow HOME. The text
 * test needs no file, since it sets the fields directly.
 */
#include "TemporaryHome.h"

#include "engine/state/UserSettings.h"
#include "ui/scopes/LevelViewSettings.h"

#include <gtest/gtest.h>

namespace quorvel::ui
{
namespace
{
// Writes one value as text, so a test can store input that save() would not produce. A failed
// ASSERT leaves this helper but not the calling test, which carries on and is still reported as
// failed.
void store (const char* key, const juce::String& value)
{
    auto settings = openUserSettings();
    settings->setValue (key, value);
    ASSERT_TRUE (settings->save());
}

void expectView (const LevelViewSettings& view, int viewMode, double seconds, int barsIndex, double bars)
{
    EXPECT_EQ (view.viewMode, viewMode);
    EXPECT_EQ (view.windowSeconds, seconds);
    EXPECT_EQ (view.barsIndex, barsIndex);
    EXPECT_EQ (view.bars(), bars);
}

TEST (LevelViewSettings, WithoutASettingsFileTheDefaultsStay)
{
    if (! TemporaryHome::supported())
        GTEST_SKIP() << "the settings folder does not follow HOME here";

    // Has to exist before load() runs and stay alive until it returns.
    const TemporaryHome home;
    expectView (LevelViewSettings::load(), 0, 4.0, 2, 1.0);
}

TEST (LevelViewSettings, LoadingClampsAndRejectsWhatIsNoNumber)
{
    if (! TemporaryHome::supported())
        GTEST_SKIP() << "the settings folder does not follow HOME here";

    // Seconds are clamped to 0.25 to 16 and the bars index to 0 to 4, while nan and the infinities
    // fall back to the default of 4 s. Mode 1 needs the exact lower-case word "dynamic"; the other
    // spellings here give mode 0.
    struct Case
    {
        const char* key;
        const char* text;
        int viewMode;
        double seconds;
        int barsIndex;
    } cases[] = {
        { "levelView", "dynamic", 1, 4.0, 2 },
        { "levelView", "Dynamic", 0, 4.0, 2 },
        { "levelView", "static", 0, 4.0, 2 },
        { "levelViewSeconds", "100", 0, 16.0, 2 },
        { "levelViewSeconds", "0.1", 0, 0.25, 2 },
        { "levelViewSeconds", "2.5", 0, 2.5, 2 },
        { "levelViewSeconds", "nan", 0, 4.0, 2 },
        { "levelViewSeconds", "inf", 0, 4.0, 2 },
        { "levelViewSeconds", "-inf", 0, 4.0, 2 },
        { "levelViewBars", "7", 0, 4.0, 4 },
        { "levelViewBars", "-1", 0, 4.0, 0 },
        { "levelViewBars", "3", 0, 4.0, 3 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.key) + " = " + c.text);
        // A new home for each case keeps a key stored by one case from reaching the next.
        const TemporaryHome home;
        store (c.key, c.text);
        const auto view = LevelViewSettings::load();
        EXPECT_EQ (view.viewMode, c.viewMode);
        EXPECT_EQ (view.windowSeconds, c.seconds);
        EXPECT_EQ (view.barsIndex, c.barsIndex);
    }
}

TEST (LevelViewSettings, SavedSettingsAreReadByTheNextLoad)
{
    if (! TemporaryHome::supported())
        GTEST_SKIP() << "the settings folder does not follow HOME here";

    const TemporaryHome home;
    LevelViewSettings view;
    view.viewMode = 1;
    view.windowSeconds = 0.5;
    view.barsIndex = 4;
    view.save();

    // Reading the raw keys pins the stored format itself. A round trip alone would still pass if
    // save() and load() changed it together.
    auto file = openUserSettings();
    EXPECT_EQ (file->getValue ("levelView"), "dynamic");
    EXPECT_EQ (file->getValue ("levelViewBars"), "4");
    EXPECT_EQ (file->getDoubleValue ("levelViewSeconds"), 0.5);

    expectView (LevelViewSettings::load(), 1, 0.5, 4, 4.0);
}

TEST (LevelViewSettings, ChipDetailNamesTheWindowAndAnyFloorOffItsDefault)
{
    // The unit is chosen before rounding: 0.9996 s is below one second, so it reads "1000 ms" and
    // not "1.0 s". A floor of -54 dB is left out; another floor follows after three spaces.
    struct Case
    {
        int viewMode;
        double seconds;
        int barsIndex;
        float floorDb;
        const char* text;
    } cases[] = {
        { 1, 0.25, 2, -54.0f, "250 ms" },   { 1, 0.9996, 2, -54.0f, "1000 ms" }, { 1, 4.0, 2, -54.0f, "4.0 s" },
        { 1, 16.0, 2, -54.0f, "16.0 s" },   { 0, 4.0, 0, -54.0f, "1/4 bar" },   { 0, 4.0, 1, -54.0f, "1/2 bar" },
        { 0, 4.0, 2, -54.0f, "1 bar" },     { 0, 4.0, 3, -54.0f, "2 bars" },    { 0, 4.0, 4, -54.0f, "4 bars" },
        { 1, 4.0, 2, -66.0f, "4.0 s   -66 dB" }, { 0, 4.0, 2, -18.0f, "1 bar   -18 dB" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        LevelViewSettings view;
        view.viewMode = c.viewMode;
        view.windowSeconds = c.seconds;
        view.barsIndex = c.barsIndex;
        EXPECT_EQ (levelViewDetail (view, c.floorDb), juce::String (c.text));
    }
}

} // namespace
} // namespace quorvel::ui
