#include "UiTestSupport.h"

#include "ui/look/DrawingHelpers.h"
#include "ui/look/Fonts.h"
#include "ui/look/LookAndFeel.h"
#include "ui/look/Palette.h"

#include <gtest/gtest.h>

namespace quorvel::ui
{
namespace
{
TEST (DrawingHelpers, DropShadowBelowOnePixelDrawsNothingVisible)
{
    const auto image = test::paintImage (60, 60, juce::Colours::transparentBlack, [] (juce::Graphics& g) {
        drawDropShadow (g, { 20, 20, 20, 20 }, 4.0f, 0.4f, 1.0f);
    });
    EXPECT_TRUE (test::inkBounds (image, juce::Colours::transparentBlack, 0).isEmpty());
}

TEST (DrawingHelpers, DropShadowLayersDarkenTowardTheShape)
{
    // Layer k of n = 9 reaches k px out with alpha strength x 0.06 x (1 - k/n)^2 x shadowStrength, so
    // a pixel j px outside the shape lies under the layers j..9 (Graphite: shadowStrength 3).
    const test::ThemeScope theme (0);
    const auto image = test::paintImage (120, 120, juce::Colours::transparentBlack, [] (juce::Graphics& g) {
        drawDropShadow (g, { 40, 40, 40, 40 }, 6.0f, 9.0f, 1.0f);
    });

    const auto layerAlpha = [] (int k) {
        const double fall = 1.0 - k / 9.0;
        return (double) juce::roundToInt (juce::jlimit (0.0, 1.0, 0.06 * fall * fall * 3.0) * 255.0) / 255.0;
    };
    EXPECT_EQ (juce::roundToInt (layerAlpha (1) * 255.0), juce::roundToInt (3 * 0.06 * (8.0 / 9.0) * (8.0 / 9.0) * 255.0));

    for (int j = 1; j <= 9; ++j)
    {
        SCOPED_TRACE (j);
        double clear = 1.0;
        for (int k = j; k <= 9; ++k)
            clear *= 1.0 - layerAlpha (k);
        const int expected = juce::roundToInt ((1.0 - clear) * 255.0);
        // Column 40 - j lies j px left of the shape, on a row clear of the rounded corners.
        EXPECT_NEAR (image.getPixelAt (40 - j, 62).getAlpha(), expected, 3);
    }
    EXPECT_EQ (image.getPixelAt (30, 62).getAlpha(), 0);
}

TEST (DrawingHelpers, PathShadowDrawsInsideOrOutsideOnly)
{
    juce::Path p;
    p.addRectangle (10.0f, 10.0f, 40.0f, 20.0f);
    const auto c = juce::Colours::white;

    const auto inside = test::paintImage (60, 40, juce::Colours::black, [&] (juce::Graphics& g) { drawPathShadow (g, p, 1.0f, c, true); });
    EXPECT_EQ (test::inkBounds (inside, juce::Colours::black, 0), juce::Rectangle<int> (10, 10, 40, 1));

    const auto below = test::paintImage (60, 40, juce::Colours::black, [&] (juce::Graphics& g) { drawPathShadow (g, p, 1.0f, c, false); });
    EXPECT_EQ (test::inkBounds (below, juce::Colours::black, 0), juce::Rectangle<int> (10, 30, 40, 1));

    const auto lowerInner = test::paintImage (60, 40, juce::Colours::black, [&] (juce::Graphics& g) { drawPathShadow (g, p, -1.0f, c, true); });
    EXPECT_EQ (test::inkBounds (lowerInner, juce::Colours::black, 0), juce::Rectangle<int> (10, 29, 40, 1));
}

TEST (DrawingHelpers, ButtonBodyFillFollowsItsState)
{
    for (const int theme : { 0, 1 })
    {
        const test::ThemeScope scope (theme);
        struct Case
        {
            bool highlighted, down;
            juce::Colour fill;
        } cases[] = { { false, false, palette().panelFill }, { true, false, palette().buttonHover }, { true, true, palette().buttonDown } };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (themeName (theme) + (c.down ? " down" : c.highlighted ? " highlighted" : " normal"));
            const auto image = test::paintImage (60, 30, juce::Colours::transparentBlack, [&] (juce::Graphics& g) {
                drawButtonBody (g, { 0, 0, 60, 30 }, 4.0f, c.highlighted, c.down);
            });
            EXPECT_EQ (image.getPixelAt (30, 15), c.fill);
            EXPECT_EQ (image.getPixelAt (30, 0), palette().outline);
            EXPECT_EQ (image.getPixelAt (0, 15), palette().outline);
        }
    }
}

TEST (DrawingHelpers, DisplayColourForUsesTheNearestLookAndFeel)
{
    LookAndFeel ours;
    ours.greyscale = true;
    juce::LookAndFeel_V4 other;

    juce::Component parent, child, stranger;
    parent.addAndMakeVisible (child);
    parent.setLookAndFeel (&ours);
    stranger.setLookAndFeel (&other);

    const juce::Colour orange (0xffcc6544);
    EXPECT_EQ (displayColourFor (child, orange), toGreyscale (orange));
    EXPECT_EQ (displayColourFor (stranger, orange), orange);

    ours.greyscale = false;
    EXPECT_EQ (displayColourFor (child, orange), orange);

    parent.setLookAndFeel (nullptr);
    stranger.setLookAndFeel (nullptr);
}

TEST (DrawingHelpers, EditableLabelGetsFieldColoursAndNoBorder)
{
    const test::ThemeScope theme (0);
    juce::Label label;
    label.setBorderSize (juce::BorderSize<int> (2));
    styleEditableLabel (label, juce::Colour (0xff35977a));

    EXPECT_EQ (label.findColour (juce::Label::backgroundWhenEditingColourId), palette().fieldBackground);
    EXPECT_EQ (label.findColour (juce::Label::textWhenEditingColourId), palette().fieldText);
    EXPECT_EQ (label.findColour (juce::Label::outlineWhenEditingColourId), palette().fieldOutline);
    EXPECT_EQ (label.findColour (juce::TextEditor::highlightColourId), juce::Colour (0x8c35977a));
    EXPECT_EQ (label.findColour (juce::TextEditor::highlightedTextColourId), palette().fieldText);
    EXPECT_EQ (label.getBorderSize(), juce::BorderSize<int> (0));
}

TEST (DrawingHelpers, ShadowedTextStaysInsideItsRectangle)
{
    const test::ThemeScope theme (1);
    const juce::Rectangle<float> r (10, 10, 60, 14);
    const auto image = test::paintImage (100, 40, palette().panelFill, [&] (juce::Graphics& g) {
        g.setFont (makeFont (12.0f, 0, 0.0f));
        drawShadowedText (g, "A text far too long for its box", r, juce::Justification::centredLeft, palette().textPrimary);
    });
    const auto ink = test::inkBounds (image, palette().panelFill, 4);
    ASSERT_FALSE (ink.isEmpty());
    EXPECT_TRUE (r.expanded (0.0f, 1.0f).getSmallestIntegerContainer().contains (ink));
}

} // namespace
} // namespace quorvel::ui
