/*
 * Exercises ChoiceSelector against parameters: its popup, its ideal width, the gestures the host
 * sees and the pixels it paints. SelectorWindow sends mouse, wheel and key events through a real
 * window and compares the processor's log, while SelectorLook paints the selector into an image
 * under two themes. Menus open and answer through messages, so the popup tests pump the queue
 * before they look at the outcome.
 */
#include "RealWindow.h"
#include "TestProcessor.h"
#include "UiTestSupport.h"

#include "ui/controls/ChoiceSelector.h"
#include "ui/look/ComponentProperties.h"
#include "ui/look/Fonts.h"
#include "ui/look/LookAndFeel.h"

#include <gtest/gtest.h>

namespace quorvel::ui
{
namespace
{
using test::TestEditor;
using test::TestProcessor;

// Must use the same font as the selector's segments, because click positions and expected widths
// are computed from it. Callers pass the text upper-cased, as the segments show it.
float segmentTextWidth (const juce::String& text) { return makeFont (10.0f, 1, 0.14f).getStringWidthFloat (text); }

TEST (ChoiceSelector, PopupListsStoredTextsWithTheSelectedOneTicked)
{
    const juce::StringArray slopes { "6 dB/oct", "12 dB/oct", "96 dB/oct" };
    struct Item
    {
        int id;
        juce::String text;
        bool ticked;
    };
    std::vector<Item> found;
    const auto menu = makeChoiceMenu (slopes, 1);
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        found.push_back ({ it.getItem().itemID, it.getItem().text, it.getItem().isTicked });

    ASSERT_EQ (found.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        // IDs start at 1 because PopupMenu reports 0 when it is dismissed without a choice; entry
        // i therefore has ID i + 1.
        EXPECT_EQ (found[(size_t) i].id, i + 1);
        EXPECT_EQ (found[(size_t) i].text, slopes[i]);
        EXPECT_EQ (found[(size_t) i].ticked, i == 1);
    }
}

TEST (ChoiceSelector, IdealWidthFollowsFormAndCase)
{
    juce::AudioParameterChoice slope ({ "slope", 1 }, "Slope", { "6 dB/oct", "96 dB/oct" }, 0);
    ChoiceSelector selector (slope, juce::Colours::orange);

    // Pill: the widest entry + 24, upper-cased in the pill font, or as stored in the text font.
    EXPECT_EQ (selector.getIdealWidth(), juce::roundToInt (makeFont (9.5f, 1, 0.14f).getStringWidthFloat ("96 DB/OCT") + 24.0f));
    selector.setKeepCase (true);
    EXPECT_EQ (selector.getIdealWidth(), juce::roundToInt (makeTextFont().getStringWidthFloat ("96 dB/oct") + 24.0f));

    // Segmented: every entry upper-cased in the segment font + 18, whatever the case setting.
    selector.setSegmented (true);
    // The padding of both segments, 2 x 18 = 36 px, is added before the single rounding; rounding
    // each segment on its own could differ by a pixel.
    EXPECT_EQ (selector.getIdealWidth(),
               juce::roundToInt (segmentTextWidth ("6 DB/OCT") + segmentTextWidth ("96 DB/OCT") + 36.0f));
}

TEST (ChoiceSelector, FollowsTheParameterAtOnce)
{
    TestProcessor processor;
    // Set before the selector exists, so the first check covers the initial read and the second
    // covers a later change. No messages are pumped in between, so the selector has to follow
    // within the setValue call.
    processor.setValue ("mode", 1.0f);
    ChoiceSelector selector (processor.parameter ("mode"), juce::Colours::orange);
    EXPECT_EQ (selector.getSelectedIndex(), 1);

    processor.setValue ("mode", 0.0f);
    EXPECT_EQ (selector.getSelectedIndex(), 0);
}

/** A selector on the "mode" parameter (Tube, Tape), in an editor marked as popup host, on a real window. */
struct SelectorWindow
{
    explicit SelectorWindow (bool segmented)
    {
        // The pill fills only the top 24 px of the editor, which leaves room below for the menu
        // and for a pointer that has left the pill.
        selector.setBounds (0, 0, 200, 24);
        selector.setSegmented (segmented);
        editor.setSize (400, 120);
        editor.getProperties().set (property::popupHost, true);
        editor.setLookAndFeel (&lf);
        // Drops whatever the set-up logged, so that each test starts from an empty log.
        processor.log.clear();
    }
    // Runs while all members are still alive: open menus are dismissed and their callbacks
    // delivered before the selector and the look and feel go away.
    ~SelectorWindow()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        test::RealWindow::pump (0);
        editor.setLookAndFeel (nullptr);
    }

    // A menu window that is hidden but still a child of the editor counts as closed.
    juce::Component* openMenuWindow() const
    {
        for (auto* c : editor.getChildren())
            if (property::isSet (*c, property::menuWindowMark) && c->isVisible())
                return c;
        return nullptr;
    }

    // The order of the members matters, since they are destroyed in reverse: the window before the
    // editor it shows, the editor before the selector it holds, and the selector before the
    // processor that owns its parameter. The clock comes first so that it is in force for the
    // whole life of the others.
    test::FakeClock clock;
    LookAndFeel lf;
    TestProcessor processor;
    ChoiceSelector selector { processor.parameter ("mode"), juce::Colours::orange };
    TestEditor editor { processor, selector, 200, 120 };
    test::RealWindow window { editor };
};

TEST (ChoiceSelector, SegmentClickSelectsWithOneGestureAndMarginSelectsNothing)
{
    SelectorWindow w (true);
    ASSERT_TRUE (w.window.isShowing());

    // "TUBE" and "TAPE" make a row t1 + t2 + 36 px wide, centred in 200 px.
    const float t1 = segmentTextWidth ("TUBE"), t2 = segmentTextWidth ("TAPE");
    const float left = (200.0f - (t1 + t2 + 36.0f)) / 2.0f;

    // 2 px left of the row but still inside the selector, so the control gets the click and finds
    // no segment under it.
    w.window.click ({ left - 2.0f, 12.0f });
    EXPECT_EQ (w.processor.log.sequence(), "");

    // 2 px into the second segment, which starts after the first text and its 18 px of padding.
    // With texts of 30 px each, the row would be 96 px wide, start at 52 and have its second
    // segment at 52 + 48 = 100.
    w.window.click ({ left + t1 + 18.0f + 2.0f, 12.0f });
    EXPECT_EQ (w.processor.log.sequence(), "begin value end");
    EXPECT_FLOAT_EQ (w.processor.value ("mode"), 1.0f);
    EXPECT_EQ (w.selector.getSelectedIndex(), 1);

    // The selected segment again: no change, so nothing reaches the host.
    w.processor.log.clear();
    w.window.click ({ left + t1 + 18.0f + 2.0f, 12.0f });
    EXPECT_EQ (w.processor.log.sequence(), "");

    w.window.click ({ left + 2.0f, 12.0f });
    EXPECT_EQ (w.processor.log.sequence(), "begin value end");
    EXPECT_FLOAT_EQ (w.processor.value ("mode"), 0.0f);
}

TEST (ChoiceSelector, WheelStepsWithinTheEntries)
{
    SelectorWindow w (true);
    ASSERT_TRUE (w.window.isShowing());
    // Selects "Tape", the last entry. setValue also clears the log, so what follows comes from the
    // wheel alone.
    w.processor.setValue ("mode", 1.0f);

    // A notch down on the last entry: nothing to write.
    w.window.wheel ({ 100.0f, 12.0f }, test::wheelBy (-0.195f));
    EXPECT_EQ (w.processor.log.sequence(), "");
    EXPECT_EQ (w.selector.getSelectedIndex(), 1);

    // Wheel up goes towards the first entry, here from index 1 to 0.
    w.window.wheel ({ 100.0f, 12.0f }, test::wheelBy (0.195f));
    EXPECT_EQ (w.processor.log.sequence(), "begin value end");
    EXPECT_FLOAT_EQ (w.processor.value ("mode"), 0.0f);
}

TEST (ChoiceSelector, PillPickFromThePopupIsOneGesture)
{
    SelectorWindow w (false);
    ASSERT_TRUE (w.window.isShowing());

    w.window.click ({ 150.0f, 12.0f });
    test::RealWindow::pump (0);
    auto* menu = w.openMenuWindow();
    ASSERT_NE (menu, nullptr);
    EXPECT_GE (menu->getWidth(), 200);
    // Opening the menu is not a gesture; the host hears of one only when an entry is picked.
    EXPECT_EQ (w.processor.log.sequence(), "");

    // Automation while the menu is open moves the pill at once.
    w.processor.setValue ("mode", 1.0f);
    EXPECT_EQ (w.selector.getSelectedIndex(), 1);
    // Back to "Tube", so that picking "Tape" is a real change. The log is cleared as well, which
    // leaves only the pick's events for the check below.
    w.processor.setValue ("mode", 0.0f);

    // Keys reach the open menu: down to "Tape", return picks it.
    w.window.key (juce::KeyPress (juce::KeyPress::downKey));
    w.window.key (juce::KeyPress (juce::KeyPress::downKey));
    w.window.key (juce::KeyPress (juce::KeyPress::returnKey));
    test::RealWindow::pump (0);

    EXPECT_EQ (w.openMenuWindow(), nullptr);
    EXPECT_EQ (w.processor.log.sequence(), "begin value end");
    EXPECT_FLOAT_EQ (w.processor.value ("mode"), 1.0f);
    EXPECT_EQ (w.selector.getSelectedIndex(), 1);
}

TEST (ChoiceSelector, DismissedPopupWritesNothingAndHoverFollowsTheMouse)
{
    SelectorWindow w (false);
    ASSERT_TRUE (w.window.isShowing());

    struct Case
    {
        const char* name;
        juce::Point<float> mouseAtDismiss;
        float hoverTarget;
    } cases[] = { { "mouse still over the pill", { 150.0f, 12.0f }, 1.0f },
                  { "mouse moved away", { 100.0f, 100.0f }, 0.0f } };
    // The cases share one window, so each has to close its menu before the next one clicks the
    // pill again.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        w.window.click ({ 150.0f, 12.0f });
        ASSERT_NE (w.openMenuWindow(), nullptr);
        // The mouse event and the display's pointer go to the same spot, so the two sources agree.
        // The point (100, 100) is still in the editor but below the 24 px pill.
        w.window.moveTo (c.mouseAtDismiss);
        // The framework asks the display where the pointer is.
        juce::Desktop::setMousePosition (w.editor.localPointToGlobal (c.mouseAtDismiss).roundToInt());
        w.window.key (juce::KeyPress (juce::KeyPress::escapeKey));
        test::RealWindow::pump (0);

        EXPECT_EQ (w.openMenuWindow(), nullptr);
        // Compares the target and not the value: the test never advances its FakeClock, so an
        // animation towards the target would not finish.
        EXPECT_EQ (w.selector.hover.target, c.hoverTarget);
        EXPECT_EQ (w.processor.log.sequence(), "");
        EXPECT_FLOAT_EQ (w.processor.value ("mode"), 0.0f);
    }
}

TEST (ChoiceSelector, PopupAnsweringAfterTheSelectorIsGoneDoesNothing)
{
    test::FakeClock clock;
    LookAndFeel lf;
    TestProcessor processor;
    // Held by pointer so that it can be destroyed while the host, the window and the menu live on.
    auto selector = std::make_unique<ChoiceSelector> (processor.parameter ("mode"), juce::Colours::orange);
    selector->setBounds (0, 0, 200, 24);
    juce::Component host;
    host.setBounds (0, 0, 200, 120);
    host.getProperties().set (property::popupHost, true);
    host.setLookAndFeel (&lf);
    host.addAndMakeVisible (*selector);
    test::RealWindow window (host);
    ASSERT_TRUE (window.isShowing());

    selector->showChoices();
    test::RealWindow::pump (0);
    // The menu is still open here. Its answer arrives during the dismissal and pump below, when a
    // callback that used the selector without checking that it still exists would touch freed
    // memory.
    selector.reset();
    juce::PopupMenu::dismissAllActiveMenus();
    test::RealWindow::pump (0);
    EXPECT_FLOAT_EQ (processor.value ("mode"), 0.0f);
    host.setLookAndFeel (nullptr);
}

// The theme is declared first because the selector's initialiser reads palette(), which must
// already be that of the theme under test. The parameter starts at index 1, so "Tape" is the
// selected entry.
struct SelectorLook : ::testing::TestWithParam<int>
{
    test::ThemeScope theme { GetParam() };
    test::FakeClock clock;
    LookAndFeel lf;
    juce::AudioParameterChoice type { { "satType", 1 }, "Type", { "Tube", "Tape" }, 1 };
    ChoiceSelector selector { type, palette().accentOrange };

    // At zoom 4 a selector of 200 x 28 gives an image of 800 x 112, hence the factors of 4 in the
    // expectations.
    juce::Image paint() { return test::paintMagnified (selector, lf, 4.0f, palette().windowBackground); }
};

TEST_P (SelectorLook, SegmentedRowUnderlinesTheSelectedEntryInItsColour)
{
    selector.setBounds (0, 0, 200, 28);
    selector.setSegmented (true);

    const float t1 = segmentTextWidth ("TUBE"), t2 = segmentTextWidth ("TAPE");
    const float left = (200.0f - (t1 + t2 + 36.0f)) / 2.0f;
    // Where the second segment starts, in image pixels. The two rectangles meet there and together
    // cover the whole image, so any accent pixel falls in exactly one of them.
    const int split = juce::roundToInt ((left + t1 + 18.0f) * 4.0f);
    const juce::Rectangle<int> tube (0, 0, split, 28 * 4), tape (split, 0, 200 * 4 - split, 28 * 4);

    auto image = paint();
    EXPECT_EQ (test::countNear (image, tube, palette().accentOrange, 12), 0);
    EXPECT_GT (test::countNear (image, tape, palette().accentOrange, 12), 20);
    // The underline sits 8 px below the centre, 1.5 px high.
    const auto ink = test::inkBounds (image, palette().windowBackground, 60, tape.withTrimmedTop ((14 + 7) * 4));
    // The search area starts 7 px below the centre, which keeps the text out of the box. The
    // underline's top is then expected at 22 x 4 = 88 and its height at 1.5 x 4 = 6, and its width
    // is that of the text without the padding.
    EXPECT_NEAR (ink.getY(), (14 + 8) * 4, 2);
    EXPECT_NEAR (ink.getHeight(), 6, 2);
    EXPECT_NEAR (ink.getWidth(), t2 * 4.0f, 4);

    // The flag is read when painting, so the image has to be painted again; the orange must then
    // be gone everywhere, with its grey in the same segment.
    lf.greyscale = true;
    image = paint();
    EXPECT_EQ (test::countNear (image, image.getBounds(), palette().accentOrange, 12), 0);
    EXPECT_GT (test::countNear (image, tape, toGreyscale (palette().accentOrange), 12), 20);
}

TEST_P (SelectorLook, PillTextSitsOnTheSideOfItsJustification)
{
    selector.setBounds (0, 0, 160, 24);
    const auto background = palette().windowBackground;

    auto ink = test::inkBounds (paint(), background, 40);
    EXPECT_NEAR (ink.getRight(), (160 - 6) * 4, 8); // block ends 6 px from the right, with the chevron

    selector.setJustification (juce::Justification::centredLeft);
    ink = test::inkBounds (paint(), background, 40);
    EXPECT_NEAR (ink.getX(), 6 * 4, 6);

    // Hovered: a faint shading over the whole pill.
    selector.hover.value = selector.hover.target = selector.hover.from = 1.0f;
    // The tolerance drops from 40 to 2 so that the faint shading counts as ink. With the hover's
    // value, target and start all at 1, there is nothing left to animate.
    ink = test::inkBounds (paint(), background, 2);
    EXPECT_LE (ink.getX(), 2);
    EXPECT_GE (ink.getRight(), 160 * 4 - 2);
}

// The theme's name becomes part of the test's name, where GoogleTest accepts only letters, digits
// and underscores, and the names must differ.
INSTANTIATE_TEST_SUITE_P (Themes, SelectorLook, ::testing::Values (0, 1),
                          [] (const auto& info) { return themeName (info.param).toStdString(); });

} // namespace
} // namespace quorvel::ui
