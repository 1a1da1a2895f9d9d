/*
 * Paints icon buttons and text links magnified and judges the pixels: how many come close to a
 * palette colour and which box the ink fills. Each test runs once per theme, with a fake clock, so
 * a hover moves only when the test advances the time. Positions in a button are multiplied by the
 * zoom to read the image, and measured boxes are divided by it to get back to button pixels.
 */
#include "UiTestSupport.h"

#include "ui/look/Fonts.h"
#include "ui/controls/IconButton.h"
#include "ui/look/LookAndFeel.h"

#include <gtest/gtest.h>

namespace quorvel::ui
{
namespace
{
// Image pixels per button pixel: the point (3, 12) of a button is read at (12, 48).
constexpr float zoom = 4.0f;

// The test parameter is the theme's index. The theme scope comes first, so the theme is in force
// before the look-and-feel is built and is given back only after that is destroyed.
struct IconButtons : ::testing::TestWithParam<int>
{
    test::ThemeScope theme { GetParam() };
    test::FakeClock clock;
    LookAndFeel lf;

    const Palette& pal() const { return palette(); }

    juce::Image paint (juce::Component& c) { return test::paintMagnified (c, lf, zoom, pal().windowBackground); }

    int accentPixels (const juce::Image& image, juce::Colour c) { return test::countNear (image, image.getBounds(), c, 12); }
};

TEST_P (IconButtons, PowerButtonShowsItsAccentOnlyWhileOn)
{
    PowerButton button ("Power", pal().accentGreen);
    button.setSize (24, 24);
    EXPECT_EQ (button.iconId, 0);

    EXPECT_EQ (accentPixels (paint (button), pal().accentGreen), 0);

    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_GT (accentPixels (paint (button), pal().accentGreen), 20);

    // However it is hovered.
    button.hover.value = button.hover.target = button.hover.from = 1.0f;
    // With value, target and from all at 1 the hover is complete and has nothing left to animate,
    // so this is the fully hovered picture.
    EXPECT_GT (accentPixels (paint (button), pal().accentGreen), 20);
}

TEST_P (IconButtons, GreyEditorGreysTheAccentUnlessTheButtonKeepsItsColour)
{
    PowerButton button ("Bypass", pal().accentRed);
    button.setSize (24, 24);
    button.setToggleState (true, juce::dontSendNotification);
    lf.greyscale = true;

    auto image = paint (button);
    // Grey must replace the accent, not tint it: no pixel of the accent is left, and its grey
    // counterpart appears instead.
    EXPECT_EQ (accentPixels (image, pal().accentRed), 0);
    EXPECT_GT (accentPixels (image, toGreyscale (pal().accentRed)), 20);

    button.keepColour = true;
    // The look-and-feel is still grey, so only keepColour can bring the accent back.
    image = paint (button);
    EXPECT_GT (accentPixels (image, pal().accentRed), 20);
}

TEST_P (IconButtons, HoverBrightensOverRiseTimeAndDimsFaster)
{
    IconButton button ("Menu", IconButton::menu, pal().textPrimary);
    button.setSize (24, 24);

    button.setState (juce::Button::buttonOver);
    clock.advance (0.06);
    // The clock moves only by hand, and refresh() brings the hover up to its time. After 0.06 s
    // the rise is past half but not finished; another 0.06 s completes it.
    button.hover.refresh();
    EXPECT_GT (button.hover.value, 0.5f);
    EXPECT_LT (button.hover.value, 1.0f);
    clock.advance (0.06);
    button.hover.refresh();
    EXPECT_EQ (button.hover.value, 1.0f);
    EXPECT_GT (accentPixels (paint (button), pal().textPrimary), 20);

    button.setState (juce::Button::buttonNormal);
    clock.advance (0.078);
    button.hover.refresh();
    // The way down is complete after 0.078 s, sooner than the rise, which takes more than 0.06 s
    // to get there.
    EXPECT_EQ (button.hover.value, 0.0f);
    const auto idle = paint (button);
    EXPECT_EQ (accentPixels (idle, pal().textPrimary), 0);
    EXPECT_GT (accentPixels (idle, pal().textSecondary), 20);
}

TEST_P (IconButtons, IconsStayInTheirTwelvePixelBox)
{
    struct Case
    {
        const char* name;
        int icon;
        // For the menu icon half the line thickness, 0.6, is added on both sides: 7.8 - 0.6 = 7.2
        // at the top and 16.2 + 0.6 = 16.8 at the bottom, a height of 9.6. The power ring runs
        // from 12 - 6.6 = 5.4 to 18.6, but its line sets the top at 5.5, so its height is 13.1.
        juce::Rectangle<float> ink; // in button pixels, 24 x 24 button
    } cases[] = {
        // Lines 1.2 px thick from x = 6 to 20 at y = 7.8, 12 and 16.2.
        { "menu", IconButton::menu, { 6.0f, 7.2f, 14.0f, 9.6f } },
        // Ring of radius 6 (stroke to 6.6) around (12, 12), open at the top, whose line starts at y = 5.5.
        { "power", IconButton::power, { 5.4f, 5.5f, 13.2f, 13.1f } },
        { "input/output panel", IconButton::ioPanel, { 5.9f, 5.9f, 12.2f, 12.2f } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        IconButton button (c.name, c.icon, pal().textPrimary);
        button.setSize (24, 24);
        const auto ink = test::inkBounds (paint (button), pal().windowBackground, 24).toFloat() / zoom;
        // Half a button pixel is two image pixels, room for soft edges but not for a shifted icon.
        EXPECT_NEAR (ink.getX(), c.ink.getX(), 0.5f);
        EXPECT_NEAR (ink.getY(), c.ink.getY(), 0.5f);
        EXPECT_NEAR (ink.getRight(), c.ink.getRight(), 0.5f);
        EXPECT_NEAR (ink.getBottom(), c.ink.getBottom(), 0.5f);
    }

    // The pencil, a 14.4 px drawing, is centred on the box.
    IconButton pencil ("Draw", IconButton::pencil, pal().textPrimary);
    pencil.setSize (24, 24);
    const auto ink = test::inkBounds (paint (pencil), pal().windowBackground, 24).toFloat() / zoom;
    // An empty box would make the centre checks meaningless, so the test stops here if nothing was
    // drawn.
    ASSERT_FALSE (ink.isEmpty());
    EXPECT_NEAR (ink.getCentreX(), 12.0f, 1.0f);
    EXPECT_NEAR (ink.getCentreY(), 12.0f, 1.0f);
    EXPECT_GT (ink.getWidth(), 11.0f);
}

TEST_P (IconButtons, PanelChevronPointsLeftWhileOpen)
{
    IconButton button ("I/O", IconButton::ioPanel, pal().textPrimary);
    button.setSize (24, 24);

    // On the centre row, inside the square, only the chevron's tip is drawn.
    const auto tipX = [&] {
        // The background is sampled inside the square at (12, 8), as the square need not have the
        // window's colour. The searched area then covers x from 8 to 16 and three image rows
        // around y = 12.
        const auto image = paint (button);
        const auto background = image.getPixelAt (12 * 4, 8 * 4);
        return test::inkBounds (image, background, 24, { 8 * 4, 12 * 4 - 1, 8 * 4, 3 }).getCentreX() / zoom;
    };
    // The button's middle is x = 12, so a tip right of it means the chevron points right, and one
    // left of it means it points left.
    EXPECT_GT (tipX(), 12.5f);
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_LT (tipX(), 11.5f);
}

TEST_P (IconButtons, ChipStyleSitsOnADarkChipWhileOn)
{
    IconButton button ("Draw", IconButton::pencil, pal().fieldText);
    button.setSize (24, 24);
    button.chipStyle = true;

    // The point (3, 12) lies beside the pencil but within the chip, so it shows whether there is a
    // chip at all.
    EXPECT_EQ (paint (button).getPixelAt (3 * 4, 12 * 4), pal().windowBackground);

    button.setToggleState (true, juce::dontSendNotification);
    const auto on = paint (button);
    EXPECT_EQ (on.getPixelAt (3 * 4, 12 * 4), pal().chipFill);
    // At x = 1.5, image column 6, lies the thin outline; its edges blend with their surroundings,
    // so a close colour is enough.
    EXPECT_LT (test::channelDistance (on.getPixelAt (juce::roundToInt (1.5f * zoom), 12 * 4), pal().chipOutline), 16);
}

TEST_P (IconButtons, ClickTurnsTheToggleStateOver)
{
    IconButton button ("Menu", IconButton::menu, pal().textPrimary);
    int clicks = 0;
    // The check sits in the callback because the toggle state must already have turned when
    // onClick runs. The test never asks for toggling; the button does it by itself.
    button.onClick = [&] { ++clicks; EXPECT_TRUE (button.getToggleState()); };
    button.triggerClick();
    // triggerClick() only posts the click, so nothing has happened until the messages are pumped.
    test::pumpMessages();
    EXPECT_EQ (clicks, 1);
    EXPECT_TRUE (button.getToggleState());
}

TEST_P (IconButtons, TextLinkUnderlinesOnlyWhenHoveredAndEnabled)
{
    TextLink link ("What's new");
    link.setSize (120, 22);
    const float textWidth = makeFont (11.0f, 0, 0.0f).getStringWidthFloat ("What's new");
    // Image row 74, that is y = 18.5 in the link, crosses the underline but must miss the resting
    // text.
    const auto underlineRow = (18 * 4) + 2;

    auto image = paint (link);
    // Taken without an underline, this is the box of the text alone; the later states count their
    // colours inside the same box.
    const auto ink = test::inkBounds (image, pal().windowBackground, 16);
    ASSERT_FALSE (ink.isEmpty());
    EXPECT_TRUE (image.getBounds().reduced (4).contains (ink));
    EXPECT_GT (test::countNear (image, ink, pal().textSecondary, 10), 0);
    EXPECT_TRUE (test::inkBounds (image, pal().windowBackground, 16, { 0, underlineRow, image.getWidth(), 1 }).isEmpty());

    link.setState (juce::Button::buttonOver);
    image = paint (link);
    const auto underline = test::inkBounds (image, pal().windowBackground, 16, { 0, underlineRow, image.getWidth(), 1 });
    EXPECT_NEAR ((float) underline.getWidth() / zoom, textWidth, 1.0f);
    // The link is 120 px wide, so centred text has its middle at 60.
    EXPECT_NEAR ((float) underline.getCentreX() / zoom, 60.0f, 1.0f);
    EXPECT_GT (test::countNear (image, ink, pal().textPrimary, 10), 0);

    link.setEnabled (false);
    image = paint (link);
    EXPECT_TRUE (test::inkBounds (image, pal().windowBackground, 16, { 0, underlineRow, image.getWidth(), 1 }).isEmpty());
    EXPECT_GT (test::countNear (image, ink, pal().textDim, 10), 0);
}

// The theme names become part of the test names, so they must be distinct and made of characters
// that GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P (BothThemes, IconButtons, ::testing::Values (0, 1),
                          [] (const auto& info) { return themeName (info.param).toStdString(); });

} // namespace
} // namespace quorvel::ui
