/*
 * Checks the colours and strengths of the two themes, how a theme index is stored and named, and
 * the conversion to grey. palette() returns one shared state that selectTheme replaces, so tests
 * set the theme they need before reading it. A LookAndFeel holds its own copy of the colour IDs
 * until applyPalette runs, and the last test depends on that difference.
 */
#include "UiTestSupport.h"

#include "ui/look/LookAndFeel.h"
#include "ui/look/Palette.h"

#include <gtest/gtest.h>

#include <set>

namespace quorvel::ui
{
namespace
{
// Taken during static initialisation, before any test can select a theme.
const Palette paletteAtStart = palette();

// One colour of the palette with its expected ARGB value in each theme. The member pointer lets a
// single loop read any of them from whichever palette is current.
struct Word
{
    const char* name;
    juce::Colour Palette::*member;
    juce::uint32 graphite, chalk;
};

// Values are 0xAARRGGBB, and each is fully opaque. The accents, shadow and fieldText are the same
// in both themes; the other words differ.
const Word words[] = {
    { "popupBackground", &Palette::popupBackground, 0xff323438, 0xfff4f5f6 },
    { "panelOff", &Palette::panelOff, 0xff252729, 0xffdfe1e4 },
    { "fieldTextMuted", &Palette::fieldTextMuted, 0xff9da0a5, 0xffa2a5a9 },
    { "fieldBackground", &Palette::fieldBackground, 0xff18191b, 0xff2b2c2e },
    { "buttonHover", &Palette::buttonHover, 0xff323438, 0xfff5f6f7 },
    { "textDim", &Palette::textDim, 0xff90949a, 0xff666a70 },
    { "sheen", &Palette::sheen, 0xffffffff, 0xfffafbfc },
    { "fieldTextSoft", &Palette::fieldTextSoft, 0xffbfc2c6, 0xffc3c6ca },
    { "fieldOutline", &Palette::fieldOutline, 0xff0e0f10, 0xff1c1d1f },
    { "accentBlue", &Palette::accentBlue, 0xff5e8bc0, 0xff5e8bc0 },
    { "accentRed", &Palette::accentRed, 0xffd0443a, 0xffd0443a },
    { "shadow", &Palette::shadow, 0xff000000, 0xff000000 },
    { "outline", &Palette::outline, 0xff151618, 0xffbcc0c5 },
    { "accentGrey", &Palette::accentGrey, 0xffd9dce0, 0xffd9dce0 },
    { "textPrimary", &Palette::textPrimary, 0xffe8eaec, 0xff1b1d20 },
    { "accentMauve", &Palette::accentMauve, 0xff9a6b8c, 0xff9a6b8c },
    { "popupBorder", &Palette::popupBorder, 0xff151618, 0xffc3c7cc },
    { "panelHover", &Palette::panelHover, 0xff2f3134, 0xfff1f2f4 },
    { "chipOutline", &Palette::chipOutline, 0xff36383c, 0xff46484c },
    { "textSecondary", &Palette::textSecondary, 0xffa4a8ad, 0xff4f5359 },
    { "accentGreen", &Palette::accentGreen, 0xff35977a, 0xff35977a },
    { "popupHighlight", &Palette::popupHighlight, 0xff3d4044, 0xffe3e6e9 },
    { "knobBottom", &Palette::knobBottom, 0xff383b3f, 0xffd8dbde },
    { "controlOn", &Palette::controlOn, 0xffb9bdc2, 0xff4d5157 },
    { "chipFill", &Palette::chipFill, 0xff2a2c2f, 0xff3a3c3f },
    { "fieldTextFaint", &Palette::fieldTextFaint, 0xff80838a, 0xff94979c },
    { "inactive", &Palette::inactive, 0xff55595e, 0xffa8acb1 },
    { "badgeText", &Palette::badgeText, 0xff18191b, 0xff2b2c2e },
    { "windowBackground", &Palette::windowBackground, 0xff232527, 0xffe2e4e6 },
    { "knobTop", &Palette::knobTop, 0xff4b4e52, 0xfffafbfc },
    { "knobOutline", &Palette::knobOutline, 0xff18191b, 0xffadb1b6 },
    { "fieldText", &Palette::fieldText, 0xffeceef0, 0xffeceef0 },
    { "accentOrange", &Palette::accentOrange, 0xffcc6544, 0xffcc6544 },
    { "fieldInnerEdge", &Palette::fieldInnerEdge, 0xff1d1e20, 0xff313235 },
    { "panelFill", &Palette::panelFill, 0xff2b2d30, 0xffeceef0 },
    { "track", &Palette::track, 0xff3a3d41, 0xffd0d3d7 },
    { "buttonDown", &Palette::buttonDown, 0xff1e2022, 0xffd4d7db },
};

TEST (Palette, EveryWordHasItsValueInBothThemes)
{
    const Palette p;
    // Holds the address of each listed member within one Palette, so a member listed twice
    // collapses into one entry and the count falls short of 37. A new colour word needs a row in
    // the table and a higher count here.
    std::set<const juce::Colour*> distinct;
    for (const auto& w : words)
        distinct.insert (&(p.*w.member));
    ASSERT_EQ (distinct.size(), 37u);

    for (const int theme : { 0, 1 })
    {
        const test::ThemeScope scope (theme);
        for (const auto& w : words)
        {
            SCOPED_TRACE (juce::String (w.name) + " in " + themeName (theme));
            // Compared as whole ARGB numbers, so a wrong alpha fails as surely as a wrong hue.
            EXPECT_EQ ((palette().*w.member).getARGB(), theme == 1 ? w.chalk : w.graphite);
        }
    }
}

TEST (Palette, FloatsFollowTheTheme)
{
    struct Case
    {
        int theme;
        float shadowStrength, sheenStrength, gridAlpha;
    } cases[] = { { 0, 3.0f, 0.06f, 0.05f }, { 1, 1.0f, 1.0f, 0.055f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (themeName (c.theme));
        const test::ThemeScope scope (c.theme);
        EXPECT_FLOAT_EQ (palette().shadowStrength, c.shadowStrength);
        EXPECT_FLOAT_EQ (palette().sheenStrength, c.sheenStrength);
        EXPECT_FLOAT_EQ (palette().gridAlpha, c.gridAlpha);
        // A valid index must be reported back unchanged, not only shown in the colours.
        EXPECT_EQ (currentTheme(), c.theme);
    }
}

TEST (Palette, HoldsChalkBeforeAnyThemeIsSelected)
{
    // paletteAtStart is a copy, so themes selected by other tests cannot alter it, whatever order
    // they run in. Theme 1 is Chalk.
    EXPECT_EQ (paletteAtStart.theme, 1);
    EXPECT_EQ (paletteAtStart.textPrimary.getARGB(), 0xff1b1d20u);
    EXPECT_EQ (paletteAtStart.windowBackground.getARGB(), 0xffe2e4e6u);
    EXPECT_FLOAT_EQ (paletteAtStart.sheenStrength, 1.0f);
}

TEST (Palette, UnknownThemeIndexIsShownStoredAndNamedAsGraphite)
{
    // One index below the range, one just past its end and one further out.
    for (const int stored : { -1, 2, 7 })
    {
        SCOPED_TRACE (stored);
        const test::ThemeScope scope (stored);
        EXPECT_EQ (currentTheme(), 0);
        EXPECT_EQ (themeName (currentTheme()), "Graphite");
        // The raw index is named here, whereas the line above names the one that was stored; both
        // must fall back to Graphite.
        EXPECT_EQ (themeName (stored), "Graphite");
        EXPECT_EQ (palette().textPrimary.getARGB(), 0xffe8eaecu);
    }
}

TEST (Palette, ThemeNamesAreTheSettingTexts)
{
    EXPECT_EQ (themeName (0), "Graphite");
    EXPECT_EQ (themeName (1), "Chalk");
}

TEST (Palette, GreyscaleKeepsAlphaAndUsesRec709Luma)
{
    // Each expected grey is the weight times 255: 0.2126 gives 54.2, stored as 0x36; 0.7152 gives
    // 182.4, stored as 0xb6; 0.0722 gives 18.4, stored as 0x12. The weights add up to 1, so white
    // stays white.
    struct Case
    {
        const char* name;
        juce::uint32 in, out;
    } cases[] = {
        { "pure red becomes luma 0.2126", 0xffff0000, 0xff363636 },
        { "pure green becomes luma 0.7152", 0xff00ff00, 0xffb6b6b6 },
        { "pure blue becomes luma 0.0722", 0xff0000ff, 0xff121212 },
        { "half-transparent white stays half transparent", 0x80ffffff, 0x80ffffff },
        { "transparent black", 0x00000000, 0x00000000 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (toGreyscale (juce::Colour (c.in)).getARGB(), c.out);
    }
}

TEST (Palette, LookAndFeelGreysColoursOnlyWhileGreyscaleIsSet)
{
    LookAndFeel lf;
    // Half-transparent on purpose, so that the alpha of 0x80 can be seen to survive the change to
    // grey.
    const juce::Colour orange (0x80cc6544);
    EXPECT_EQ (lf.displayColour (orange), orange);

    lf.greyscale = true;
    const auto grey = lf.displayColour (orange);
    EXPECT_EQ (grey.getAlpha(), 0x80);
    EXPECT_EQ (grey.getRed(), grey.getGreen());
    EXPECT_EQ (grey.getGreen(), grey.getBlue());
}

TEST (Palette, SwitchingThemeChangesWhatEveryEditorPaintsNext)
{
    // Chalk must be selected before the two are built, because they take their colour IDs from it.
    // After the switch only the first is refreshed, so the second still answers with Chalk's
    // 0xffe2e4e6.
    const test::ThemeScope scope (1);
    LookAndFeel first, second;
    selectTheme (0);
    first.applyPalette();
    // The second editor has not re-applied its colour IDs, but palette words are read at paint time.
    EXPECT_EQ (palette().panelFill.getARGB(), 0xff2b2d30u);
    EXPECT_EQ (first.findColour (juce::ResizableWindow::backgroundColourId).getARGB(), 0xff232527u);
    EXPECT_EQ (second.findColour (juce::ResizableWindow::backgroundColourId).getARGB(), 0xffe2e4e6u);
}

} // namespace
} // namespace quorvel::ui
