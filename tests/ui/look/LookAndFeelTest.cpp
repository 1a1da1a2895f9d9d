/*
 * Paints widgets through the look and feel into images and checks single pixels, colour counts and
 * ink bounds against the current palette. The fixture selects a theme, builds a LookAndFeel and
 * paints at four times the size, so a test states positions in widget pixels and multiplies them
 * by the zoom to read the image. The widget tests run once for each of the two themes, while the
 * placement test at the end works on component bounds alone. Pixels inside a shape are compared
 * exactly; those on strokes and text get a tolerance for antialiasing.
 */
#include "UiTestSupport.h"

#include "ui/look/ComponentProperties.h"
#include "ui/look/Fonts.h"
#include "ui/look/LookAndFeel.h"
#include "ui/look/Palette.h"

#include <gtest/gtest.h>

namespace quorvel::ui
{
namespace
{
constexpr float zoom = 4.0f; // painted large, so that thin strokes reach their full colour

/** A widget painted by the look and feel in one theme, magnified. */
struct WidgetDrawing : ::testing::TestWithParam<int>
{
    // Must stay ahead of lf: members are built in this order, and a LookAndFeel takes its colour
    // IDs from the theme selected at that moment.
    test::ThemeScope theme { GetParam() };
    LookAndFeel lf;

    const Palette& pal() const { return palette(); }

    juce::Image paintComponent (juce::Component& c) { return test::paintMagnified (c, lf, zoom, pal().windowBackground); }

    juce::Image paintScaled (int w, int h, juce::Colour background, const std::function<void (juce::Graphics&)>& paint)
    {
        return test::paintImage (juce::roundToInt ((float) w * zoom), juce::roundToInt ((float) h * zoom), background,
                                 [&] (juce::Graphics& g) {
                                     // The transform lets the drawing code work in widget pixels
                                     // while the image holds zoom x zoom pixels for each of them.
                                     g.addTransform (juce::AffineTransform::scale (zoom));
                                     paint (g);
                                 });
    }

    static juce::Rectangle<int> scaled (juce::Rectangle<float> r) { return (r * zoom).getSmallestIntegerContainer(); }
};

TEST_P (WidgetDrawing, ColourIdsCarryThePalette)
{
    // Each row pairs a JUCE colour ID with a pointer to the palette member it must show, so the
    // same table serves both themes.
    struct Case
    {
        int id;
        juce::Colour Palette::*word;
    } cases[] = {
        { juce::ResizableWindow::backgroundColourId, &Palette::windowBackground },
        { juce::Label::textColourId, &Palette::textPrimary },
        { juce::PopupMenu::textColourId, &Palette::textPrimary },
        { juce::PopupMenu::highlightedBackgroundColourId, &Palette::popupHighlight },
        { juce::PopupMenu::highlightedTextColourId, &Palette::textPrimary },
        { juce::TextButton::buttonColourId, &Palette::panelFill },
        { juce::TextButton::buttonOnColourId, &Palette::textPrimary },
        { juce::TextButton::textColourOffId, &Palette::textSecondary },
        { juce::TextButton::textColourOnId, &Palette::textPrimary },
        { juce::TextEditor::backgroundColourId, &Palette::fieldBackground },
        { juce::TextEditor::textColourId, &Palette::fieldText },
        { juce::CaretComponent::caretColourId, &Palette::fieldText },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::toHexString (c.id));
        EXPECT_EQ (lf.findColour (c.id), pal().*c.word);
    }
    // The menu window stays clear; drawPopupMenuBackground draws the card.
    EXPECT_EQ (lf.findColour (juce::PopupMenu::backgroundColourId).getAlpha(), 0);
}

TEST_P (WidgetDrawing, TextButtonDrawsUpperCaseTextInsideItsBodyInTheStateColour)
{
    juce::TextButton button ("Save");
    button.setSize (110, 28);

    const auto idle = paintComponent (button);
    // The body spans x 0.5 to 109.5 and y 1 to 27, which is (2, 4, 436, 104) in the image. The
    // search for ink stays 12 image pixels inside it, so that the button's edge is not taken for
    // text.
    const auto body = scaled ({ 0.5f, 1.0f, 109.0f, 26.0f });
    const auto ink = test::inkBounds (idle, pal().panelFill, 24, body.reduced (4 * 3));
    ASSERT_FALSE (ink.isEmpty());
    EXPECT_TRUE (body.reduced (8).contains (ink));
    EXPECT_NEAR (ink.getCentreX(), idle.getWidth() / 2, 6);
    EXPECT_GT (test::countNear (idle, ink, pal().textSecondary, 10), 0);
    EXPECT_EQ (test::countNear (idle, ink, pal().textPrimary, 10), 0);

    button.setState (juce::Button::buttonOver);
    const auto hovered = paintComponent (button);
    // The ink area found in the idle picture is used again, since the text keeps its place and
    // only its colour changes from textSecondary to textPrimary.
    EXPECT_GT (test::countNear (hovered, ink, pal().textPrimary, 10), 0);
    EXPECT_EQ (hovered.getPixelAt (6 * 4, 3 * 4), pal().buttonHover);

    // Upper case: "SAVE" is wider than "Save" would be, and as wide as the caption font makes it.
    const float expectedWidth = makeCaptionFont().getStringWidthFloat ("SAVE") * zoom;
    // The ink leaves out the blank space beside the outer letters, hence the tolerance of 2.5
    // widget pixels.
    EXPECT_NEAR ((float) ink.getWidth(), expectedWidth, 2.5f * zoom);
}

TEST_P (WidgetDrawing, PrimaryButtonGetsARingAndHalfAlphaTextWhenDisabled)
{
    juce::TextButton button ("Update");
    button.setSize (110, 28);
    const auto plain = paintComponent (button);
    button.getProperties().set (property::primary, true);
    const auto primary = paintComponent (button);

    // The ring runs at the bounds reduced by 1 x 1.5, in textPrimary at alpha 0.55.
    const juce::Point<int> onRing (55 * 4, juce::roundToInt (1.5f * zoom) + 1);
    EXPECT_GT (test::channelDistance (primary.getPixelAt (onRing.x, onRing.y), plain.getPixelAt (onRing.x, onRing.y)), 30);

    // Starts 8 px down, well clear of the ring at 1.5 px, so the textPrimary pixels counted here
    // belong to the text.
    const auto textArea = scaled ({ 20.0f, 8.0f, 70.0f, 12.0f });
    EXPECT_GT (test::countNear (primary, textArea, pal().textPrimary, 10), 0);

    button.setEnabled (false);
    const auto disabled = paintComponent (button);
    // Text at half alpha over the body gives the midpoint of the two colours: in Graphite, red
    // 0x2b (43) and 0xe8 (232) meet near 137. Full textPrimary must be gone altogether.
    const auto half = pal().panelFill.interpolatedWith (pal().textPrimary, 0.5f);
    EXPECT_EQ (test::countNear (disabled, textArea, pal().textPrimary, 10), 0);
    EXPECT_GT (test::countNear (disabled, textArea, half, 10), 0);
}

TEST_P (WidgetDrawing, ToggleableTextButtonShowsItsStatusDotEvenWhenDisabled)
{
    juce::TextButton button ("Link");
    button.setSize (110, 28);
    button.setClickingTogglesState (true);
    button.setToggleState (true, juce::dontSendNotification);
    // Stays disabled for both pictures, so neither the disc nor the ring may fade with the text.
    button.setEnabled (false);

    const auto on = paintComponent (button);
    // A filled disc of 5 px at (9.5, h/2 - 2.5).
    EXPECT_EQ (test::channelDistance (on.getPixelAt (12 * 4, 14 * 4), pal().textPrimary), 0);

    button.setToggleState (false, juce::dontSendNotification);
    const auto off = paintComponent (button);
    // A 1 px ring of 4 px at (10, h/2 - 2): its middle stays body-coloured, its edge is textDim.
    EXPECT_LT (test::channelDistance (off.getPixelAt (12 * 4, 14 * 4), pal().panelFill), 12);
    EXPECT_LT (test::channelDistance (off.getPixelAt (10 * 4, 14 * 4), pal().textDim), 12);
}

TEST_P (WidgetDrawing, ToggleButtonDrawsATickDiscOrARing)
{
    juce::ToggleButton toggle;
    toggle.setSize (24, 24);
    toggle.setColour (juce::ToggleButton::tickColourId, pal().accentGreen);

    toggle.setToggleState (true, juce::dontSendNotification);
    auto on = paintComponent (toggle);
    EXPECT_EQ (on.getPixelAt (12 * 4, 12 * 4), pal().accentGreen);
    // The disc is 6 px wide in the middle of 24, from 9 to 15, so its ink must fill image pixels
    // 36 to 60 both ways.
    EXPECT_EQ (test::inkBounds (on, pal().windowBackground, 8), scaled ({ 9.0f, 9.0f, 6.0f, 6.0f }));

    // The flag is read while painting, so it works without re-applying the palette. It is cleared
    // again before the ring is checked in its ordinary colour.
    lf.greyscale = true;
    on = paintComponent (toggle);
    EXPECT_EQ (on.getPixelAt (12 * 4, 12 * 4), toGreyscale (pal().accentGreen));
    lf.greyscale = false;

    toggle.setToggleState (false, juce::dontSendNotification);
    const auto off = paintComponent (toggle);
    EXPECT_EQ (off.getPixelAt (12 * 4, 12 * 4), pal().windowBackground);
    EXPECT_LT (test::channelDistance (off.getPixelAt (juce::roundToInt (9.5f * zoom), 12 * 4), pal().textDim), 12);
}

TEST_P (WidgetDrawing, LinearSliderShowsAOnePixelValueBarAtItsOrigin)
{
    juce::Slider slider;
    slider.setSize (120, 24);
    // Track top T = 24 - 6 = 18; the thumb covers x 9.25..10.75, the bar must reach to 11.
    const auto paintAt = [&] (float pos) {
        return paintScaled (120, 24, pal().windowBackground,
                            [&] (juce::Graphics& g) { lf.drawLinearSlider (g, 10, 0, 100, 24, pos, 10, 110, juce::Slider::LinearHorizontal, slider); });
    };
    // Image row 77, which covers y 19.25 to 19.5 and so lies below the track's top at 18.
    const int barRow = juce::roundToInt (19.25f * zoom);

    // Magnified, column 43 covers x 10.75..11: past the thumb, inside the 1 px bar.
    const auto atMinimum = paintAt (10.0f);
    EXPECT_LT (test::channelDistance (atMinimum.getPixelAt (43, barRow), pal().textSecondary), 12);
    EXPECT_LT (test::channelDistance (atMinimum.getPixelAt (juce::roundToInt (11.5f * zoom), barRow), pal().track), 12);
    EXPECT_EQ (atMinimum.getPixelAt (juce::roundToInt (10.0f * zoom), barRow), pal().textPrimary);

    slider.getProperties().set (property::bipolar, true);
    // At the centre the bar would have no length. Column 243 covers x 60.75 to 61, the same place
    // beside the thumb as column 43 had at the minimum.
    const auto atCentre = paintAt (60.0f);
    EXPECT_LT (test::channelDistance (atCentre.getPixelAt (243, barRow), pal().textSecondary), 12);

    // Bipolar at 30: the bar runs from 30 to the middle (60).
    const auto left = paintAt (30.0f);
    // The bar covers columns 120 to 240. Column 180 lies within it, and column 280, right of the
    // middle, must show bare track.
    EXPECT_LT (test::channelDistance (left.getPixelAt (45 * 4, barRow), pal().textSecondary), 12);
    EXPECT_LT (test::channelDistance (left.getPixelAt (70 * 4, barRow), pal().track), 12);
}

TEST_P (WidgetDrawing, InactiveOrValueFieldSlidersChangeTheirMarks)
{
    juce::Slider slider;
    slider.setSize (120, 24);
    const auto paint = [&] {
        return paintScaled (120, 24, pal().windowBackground,
                            [&] (juce::Graphics& g) { lf.drawLinearSlider (g, 10, 0, 100, 24, 70.0f, 10, 110, juce::Slider::LinearHorizontal, slider); });
    };
    const int barRow = juce::roundToInt (19.25f * zoom);

    slider.getProperties().set (property::inactive, true);
    auto image = paint();
    EXPECT_LT (test::channelDistance (image.getPixelAt (40 * 4, barRow), pal().inactive), 12);
    // With the thumb at x = 70 this probe sits on it, so the thumb changes colour along with the
    // bar probed at x = 40.
    EXPECT_EQ (image.getPixelAt (70 * 4, 18 * 4), pal().inactive);

    // The property is cleared first, so the inactive colour that follows can come only from the
    // disabled state.
    slider.getProperties().set (property::inactive, false);
    slider.setEnabled (false);
    image = paint();
    EXPECT_LT (test::channelDistance (image.getPixelAt (40 * 4, barRow), pal().inactive), 12);

    slider.getProperties().set (property::valueField, true);
    image = paint();
    // With a threshold of 0 a single differing pixel would count as ink, so neither track nor
    // thumb may leave a trace.
    EXPECT_TRUE (test::inkBounds (image, pal().windowBackground, 0).isEmpty());
}

// Keeps a painted 64 px rotary together with the geometry for probing it by angle, so that the
// tests can name places on the arc instead of pixels.
struct RotaryProbe
{
    juce::Image image;
    /** Pixels of colour c within 8 magnified pixels of the arc's radius at angle a. */
    int near (float angle, juce::Colour c) const
    {
        const juce::Point<float> centre (32.0f * zoom, 32.0f * zoom);
        const float r = 23.5f * zoom;
        // Angles run clockwise from twelve o'clock, which is why x takes the sine and y subtracts
        // the cosine. Angle 0 lies at (128, 34) in the image. The radius of 23.5 has to match the
        // one drawRotarySlider uses at this size.
        const juce::Point<float> p (centre.x + r * std::sin (angle), centre.y - r * std::cos (angle));
        return test::countNear (image, juce::Rectangle<int> (16, 16).withCentre (p.toInt()), c, 16);
    }
};

TEST_P (WidgetDrawing, RotaryShowsAShortArcAtItsOriginAndDrawsSignedRangesFromTheMiddle)
{
    constexpr float start = -2.4f, end = 2.4f;
    juce::Slider slider;
    slider.setSize (64, 64);
    slider.setColour (juce::Slider::rotarySliderFillColourId, pal().accentOrange);

    // Here pos is a proportion from 0 to 1, and the angle is start + pos x 4.8: 0.5 points
    // straight up at 0, and 0.75 gives 1.2.
    const auto paintAt = [&] (float pos) {
        return RotaryProbe { paintScaled (64, 64, pal().windowBackground,
                                          [&] (juce::Graphics& g) { lf.drawRotarySlider (g, 0, 0, 64, 64, pos, start, end, slider); }) };
    };

    const auto atStart = paintAt (0.0f);
    // The arc has no length of its own at the origin, yet some fill must show just past the start.
    EXPECT_GT (atStart.near (start + 0.01f, pal().accentOrange), 0);
    EXPECT_EQ (atStart.near (0.0f, pal().accentOrange), 0);

    const auto half = paintAt (0.5f);
    EXPECT_GT (half.near (start + 0.3f, pal().accentOrange), 0);
    EXPECT_GT (half.near (end - 0.3f, pal().track), 0);

    // A range from -12 to +12 draws from the middle without any property.
    slider.setRange (-12.0, 12.0);
    const auto zero = paintAt (0.5f);
    EXPECT_GT (zero.near (0.01f, pal().accentOrange), 0);
    // The same position of 0.5 filled this place before the range became signed; now the arc
    // starts at the top and leaves the left side empty.
    EXPECT_EQ (zero.near (start + 0.3f, pal().accentOrange), 0);

    slider.getProperties().set (property::inactive, true);
    const auto inactive = paintAt (0.75f);
    // At 0.75 the signed arc runs from 0 to 1.2, so the probe sits at its end. The fill colour set
    // on the slider must give way to the inactive colour.
    EXPECT_EQ (inactive.near (1.2f, pal().accentOrange), 0);
    EXPECT_GT (inactive.near (1.2f, pal().inactive), 0);

    slider.getProperties().set (property::inactive, false);
    lf.greyscale = true;
    const auto grey = paintAt (0.75f);
    EXPECT_EQ (grey.near (1.2f, pal().accentOrange), 0);
    EXPECT_GT (grey.near (1.2f, toGreyscale (pal().accentOrange)), 0);
}

TEST_P (WidgetDrawing, TextEditorOnTheFieldColourIsARecessedField)
{
    juce::TextEditor editor;
    editor.setSize (100, 26);
    // The editor needs this look and feel so that its own background colour resolves to the
    // palette's fieldBackground, the colour that marks it as a recessed field.
    editor.setLookAndFeel (&lf);

    const auto field = paintScaled (100, 26, pal().windowBackground, [&] (juce::Graphics& g) { lf.fillTextEditorBackground (g, 100, 26, editor); });
    EXPECT_EQ (field.getPixelAt (50 * 4, 13 * 4), pal().fieldBackground);
    // Outline in fieldOutline, inner shadow line under the top edge.
    EXPECT_LT (test::channelDistance (field.getPixelAt (50 * 4, 1), pal().fieldOutline), 12);
    EXPECT_NE (field.getPixelAt (50 * 4, juce::roundToInt (1.5f * zoom)), pal().fieldBackground);

    // Any other background turns the recess off. Row 1 staying accentBlue after both calls shows
    // that neither draws an outline on such an editor.
    editor.setColour (juce::TextEditor::backgroundColourId, pal().accentBlue);
    const auto plain = paintScaled (100, 26, pal().windowBackground, [&] (juce::Graphics& g) {
        lf.fillTextEditorBackground (g, 100, 26, editor);
        lf.drawTextEditorOutline (g, 100, 26, editor);
    });
    EXPECT_EQ (plain.getPixelAt (50 * 4, 1), pal().accentBlue);
    EXPECT_EQ (plain.getPixelAt (50 * 4, 13 * 4), pal().accentBlue);
    editor.setLookAndFeel (nullptr);
}

TEST_P (WidgetDrawing, PopupMenuCardSitsTenPixelsInsideAClearWindow)
{
    // Painting onto a transparent image lets the alpha of a pixel tell how much was drawn there.
    const auto image = paintScaled (200, 120, juce::Colours::transparentBlack, [&] (juce::Graphics& g) { lf.drawPopupMenuBackground (g, 200, 120); });

    EXPECT_EQ (image.getPixelAt (100 * 4, 60 * 4), pal().popupBackground);
    EXPECT_LT (test::channelDistance (image.getPixelAt (juce::roundToInt (10.0f * zoom), 60 * 4), pal().popupBorder), 12);
    // The margin holds only the soft shadow.
    EXPECT_LT (image.getPixelAt (2 * 4, 60 * 4).getAlpha(), 0x40);
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_LT (image.getPixelAt (198 * 4, 2 * 4).getAlpha(), 0x10);
}

TEST_P (WidgetDrawing, MenuWindowOfItsOwnFillsItsMarginWhereWindowsCannotBeClear)
{
    // Default options name no parent component, so the menu counts as a desktop window. Which
    // branch below applies depends on the desktop the test runs on.
    const auto image = test::paintImage (200, 120, juce::Colours::transparentBlack, [&] (juce::Graphics& g) {
        lf.drawPopupMenuBackgroundWithOptions (g, 200, 120, juce::PopupMenu::Options());
    });
    if (juce::Desktop::canUseSemiTransparentWindows())
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    else
        EXPECT_EQ (image.getPixelAt (0, 0), pal().windowBackground);
}

TEST_P (WidgetDrawing, PopupMenuItemsDrawHighlightTickSeparatorAndArrow)
{
    // The row starts at x = 10 as in a real menu, so the expected positions count from there: text
    // at 44 is 34 px into the row.
    const juce::Rectangle<int> row (10, 0, 200, 26);
    const auto item = [&] (bool active, bool highlighted, bool ticked, bool sub, const char* text) {
        return paintScaled (220, 26, pal().popupBackground, [&] (juce::Graphics& g) {
            lf.drawPopupMenuItem (g, row, false, active, highlighted, ticked, sub, text, {}, nullptr, nullptr);
        });
    };

    const auto highlighted = item (true, true, false, false, "Chalk");
    EXPECT_EQ (highlighted.getPixelAt (30 * 4, 2 * 4), pal().popupHighlight);
    // This pixel belongs to the row but must keep the card's colour, so the highlight may not fill
    // the row from edge to edge.
    EXPECT_EQ (highlighted.getPixelAt (23 * 4, 0), pal().popupBackground);
    const auto text = test::inkBounds (highlighted, pal().popupHighlight, 24, scaled ({ 44.0f, 3.0f, 150.0f, 20.0f }));
    ASSERT_FALSE (text.isEmpty());
    EXPECT_NEAR ((float) text.getX(), 44.0f * zoom, 2.0f * zoom);
    EXPECT_GT (test::countNear (highlighted, text, pal().textPrimary, 10), 0);

    // A disabled item is never highlighted and draws in textDim.
    const auto disabled = item (false, true, false, false, "Chalk");
    EXPECT_EQ (disabled.getPixelAt (30 * 4, 2 * 4), pal().popupBackground);
    // The text bounds found above serve again because the same word is drawn in the same place.
    EXPECT_GT (test::countNear (disabled, text, pal().textDim, 10), 0);

    // Ticked: a 5.5 px disc at the tick column's centre + 2, on the row's centre line.
    const auto ticked = item (true, false, true, false, "Graphite");
    EXPECT_EQ (ticked.getPixelAt (36 * 4, 13 * 4), pal().textPrimary);

    // Submenu chevron: its tip at the centre of the last 18 px.
    const auto sub = item (true, false, false, true, "Size");
    EXPECT_GT (test::countNear (sub, scaled ({ 180.0f, 8.0f, 8.0f, 10.0f }), pal().textSecondary, 16), 0);

    const auto separator = paintScaled (220, 9, pal().popupBackground, [&] (juce::Graphics& g) {
        lf.drawPopupMenuItem (g, { 10, 0, 200, 9 }, true, true, false, false, false, {}, {}, nullptr, nullptr);
    });
    // The line keeps 20 px from each end of the row (30 to 190) and is 1 px high in the middle of
    // 9. The threshold of 0 makes the comparison exact.
    EXPECT_EQ (test::inkBounds (separator, pal().popupBackground, 0), scaled ({ 30.0f, 4.0f, 160.0f, 1.0f }));
}

TEST_P (WidgetDrawing, MenuItemSizesFollowTheirText)
{
    int w = 0, h = 0;
    // The 17 is the standard item height offered by the caller; the expected heights of 9 and 26
    // do not follow it.
    lf.getIdealPopupMenuItemSize ({}, true, 17, w, h);
    EXPECT_EQ (w, 40);
    EXPECT_EQ (h, 9);

    lf.getIdealPopupMenuItemSize ("About", false, 17, w, h);
    // The 68 px leave 34 on each side of the text, matching the text's start 34 px into the row.
    EXPECT_EQ (w, juce::roundToInt (makeFont (12.5f, 0, 0.0f).getStringWidthFloat ("About")) + 68);
    EXPECT_EQ (h, 26);

    EXPECT_EQ (lf.getPopupMenuBorderSize(), 14);
    // No flags means no native drop shadow, as the card paints its own.
    EXPECT_EQ (lf.getMenuWindowFlags(), 0);
    EXPECT_EQ (lf.getPopupMenuFont(), makeFont (12.5f, 0, 0.0f));
}

TEST_P (WidgetDrawing, ResizableFrameDrawsNothing)
{
    const auto image = test::paintImage (50, 50, juce::Colours::transparentBlack, [&] (juce::Graphics& g) {
        lf.drawResizableFrame (g, 50, 50, juce::BorderSize<int> (4));
    });
    EXPECT_TRUE (test::inkBounds (image, juce::Colours::transparentBlack, 0).isEmpty());
}

// The theme's name becomes the test's suffix, so it has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P (BothThemes, WidgetDrawing, ::testing::Values (0, 1),
                          [] (const auto& info) { return themeName (info.param).toStdString(); });

TEST (MenuWindowPlacement, SubmenuOverlapsTheOpenMenuBy18Pixels)
{
    // The open menu spans x 100 to 250 and the new window is 120 wide. From 200 it moves to 232,
    // 18 px inside the right edge. From 60 it moves to -2, which puts its right edge at 118; the
    // position is not clamped to the parent.
    struct Case
    {
        const char* name;
        int newX;
        bool otherVisible, otherMarked;
        int expectedX;
    } cases[] = {
        { "a window to the right overlaps the open one's right edge", 200, true, true, 250 - 18 },
        { "a window to the left overlaps its left edge", 60, true, true, 100 + 18 - 120 },
        { "a hidden menu window decides nothing", 200, false, true, 200 },
        { "an unmarked sibling decides nothing", 200, true, false, 200 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LookAndFeel lf;
        juce::Component parent, open, fresh;
        parent.setBounds (0, 0, 600, 400);
        open.setBounds (100, 50, 150, 200);
        // An unmarked sibling still carries the property, set to false, so its value has to be
        // read and not just its presence.
        open.getProperties().set (property::menuWindowMark, c.otherMarked);
        parent.addChildComponent (open);
        open.setVisible (c.otherVisible);
        fresh.setBounds (c.newX, 80, 120, 100);
        // The new window joins the parent before the call, because only then is the open menu its
        // sibling.
        parent.addChildComponent (fresh);

        lf.preparePopupMenuWindow (fresh);
        // The new window is marked in each case, even when it is not moved, so that a later
        // submenu can find it.
        EXPECT_TRUE (property::isSet (fresh, property::menuWindowMark));
        EXPECT_EQ (fresh.getBounds(), juce::Rectangle<int> (c.expectedX, 80, 120, 100));
    }
}

} // namespace
} // namespace quorvel::ui
