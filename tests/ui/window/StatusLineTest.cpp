/*
 * Tests the status line at the bottom of the editor and the toast that reports errors and notices.
 * Layout, text choice and painting are checked as plain functions, while hints are checked by
 * moving the mouse over real controls in HintWindow. Switching hints on or off is also written to
 * the user settings, and a failed save is reported through onError. The toasts run on a fake clock
 * and disappear only when expire() is called after their time.
 */
#include "RealWindow.h"
#include "TemporaryHome.h"
#include "UiTestSupport.h"

#include "engine/QuorvelProcessor.h"
#include "engine/state/UserSettings.h"
#include "ui/look/ComponentProperties.h"
#include "ui/look/LookAndFeel.h"
#include "ui/look/Palette.h"
#include "ui/window/StatusLine.h"
#include "ui/window/Toast.h"

#include <gtest/gtest.h>

namespace quorvel::ui
{
namespace
{
TEST (StatusLine, BandIsTheLeft1000PixelsAbove5PxOfMargin)
{
    // The bottom edge stays 5 px above the given height: 560 - 5 - 24 = 531. A height below 24
    // also limits the band, so 20 gives a band of 20 starting at 20 - 5 - 20 = -5.
    EXPECT_EQ (statusLineBand (560), juce::Rectangle<int> (0, 531, 1000, 24));
    EXPECT_EQ (statusLineBand (20), juce::Rectangle<int> (0, -5, 1000, 20));
}

TEST (StatusLine, HintThenUpdateLinkThenVersion)
{
    // A hint wins whether or not an update is waiting. With no hint, a waiting update leaves the
    // text empty, and only without one does the version appear.
    EXPECT_EQ (statusLineText ("Drive: amount of saturation.", true), "Drive: amount of saturation.");
    EXPECT_EQ (statusLineText ("Drive: amount of saturation.", false), "Drive: amount of saturation.");
    EXPECT_EQ (statusLineText ({}, true), "");
    EXPECT_EQ (statusLineText ({}, false), "V1.1.0");
}

TEST (StatusLine, PaintedTextLiesInsideTheBandThatIsRepainted)
{
    LookAndFeel lf;
    for (const bool withHint : { true, false })
    {
        SCOPED_TRACE (withHint);
        const auto background = palette().windowBackground;
        const auto image = test::paintImage (1128, 560, background, [&] (juce::Graphics& g)
        {
            paintStatusLine (g, 560, withHint ? "Input: level going into Quorvel." : "", false);
        });
        const auto ink = test::inkBounds (image, background);
        // Without any ink the position checks below would say nothing about the text.
        ASSERT_FALSE (ink.isEmpty());
        EXPECT_TRUE (statusLineBand (560).contains (ink)) << ink.toString();
        // Centred in the left 1000 pixels, also while the root is 1128 wide.
        EXPECT_NEAR (ink.getCentreX(), 500, 3);
    }
}

// Supplies its hint through its tooltip, whereas the plain control in HintWindow names a parameter
// in a property. Both sources must reach the status line.
struct TipButton : juce::TextButton
{
    TipButton() : juce::TextButton ("Bypass") { setTooltip ("Bypass: turns all processing off."); }
};

/** A root with a gain-like control and a tooltip button in a real window, watched by a status line. */
struct HintWindow
{
    HintWindow()
    {
        root.setLookAndFeel (&lf);
        root.setSize (1000, 560);
        control.getProperties().set (property::hintParam, "outGain");
        control.setBounds (100, 100, 46, 200);
        button.setBounds (300, 100, 24, 24);
        root.addAndMakeVisible (control);
        root.addAndMakeVisible (button);
        status = std::make_unique<StatusLine> (root, processor.getParameterTree());
        status->onError = [this] (const juce::String& e) { errors.add (e); };
        window = std::make_unique<test::RealWindow> (root);
        test::RealWindow::pump (40);
    }

    // The window goes before the root it shows, and the status line before the root it watches.
    // The look-and-feel is detached last, while it still exists.
    ~HintWindow()
    {
        window.reset();
        status.reset();
        root.setLookAndFeel (nullptr);
    }

    // Declared first, so the temporary home is in place before the processor is built and remains
    // until after it is destroyed.
    const TemporaryHome home;
    QuorvelProcessor processor;
    LookAndFeel lf;
    juce::Component root, control;
    TipButton button;
    std::unique_ptr<StatusLine> status;
    juce::StringArray errors;
    std::unique_ptr<test::RealWindow> window;
};

TEST (StatusLineWindow, HoveredControlsHintReachesTheStatusText)
{
    HintWindow w;
    // Inside the control, which covers x 100 to 146 and y 100 to 300. The next point lies in the
    // button, the third on bare root.
    w.window->moveTo ({ 120.0f, 150.0f });
    EXPECT_EQ (statusLineText (w.status->getHint(), true), "Output: level coming out of Quorvel.");
    w.window->moveTo ({ 310.0f, 110.0f });
    EXPECT_EQ (statusLineText (w.status->getHint(), true), "Bypass: turns all processing off.");
    // The root's background clears it, bringing back the version.
    w.window->moveTo ({ 600.0f, 300.0f });
    EXPECT_EQ (statusLineText (w.status->getHint(), false), "V1.1.0");
}

TEST (StatusLineWindow, HintsOffClearAtOnceAndPersistAcrossStatusLines)
{
    HintWindow w;
    w.window->moveTo ({ 120.0f, 150.0f });
    ASSERT_TRUE (w.status->getHint().isNotEmpty());
    w.status->setShowHints (false);
    // The hint goes without any mouse movement, and the move below, still over the control, must
    // not bring it back.
    EXPECT_TRUE (w.status->getHint().isEmpty());
    w.window->moveTo ({ 125.0f, 160.0f });
    EXPECT_TRUE (w.status->getHint().isEmpty());
    // The fallback is the opposite of the expected value, so a missing entry fails the check too.
    EXPECT_FALSE (openUserSettings()->getBoolValue ("showHints", true));
    // A second status line on the same root must pick up the stored choice.
    EXPECT_FALSE (StatusLine (w.root, w.processor.getParameterTree()).hintsShown());

    w.status->setShowHints (true);
    w.window->moveTo ({ 120.0f, 150.0f });
    EXPECT_EQ (w.status->getHint(), "Output: level coming out of Quorvel.");
    EXPECT_TRUE (openUserSettings()->getBoolValue ("showHints", false));
    EXPECT_TRUE (w.errors.isEmpty());
}

TEST (StatusLineWindow, FailedHintSettingSaveReportsThePathAndKeepsTheNewState)
{
    HintWindow w;
    const auto file = getUserSettingsFile();
    if (file == juce::File())
        GTEST_SKIP() << "no application-data folder";
    // A folder where the file should be: every save fails. Where the settings folder is shared by
    // every test process (Windows), the folder must not outlive the test.
    file.deleteFile();
    // Declared before the folder is created, so its destructor removes the folder even when an
    // assertion leaves the test early.
    const struct Removal
    {
        juce::File folder;
        ~Removal() { folder.deleteRecursively(); }
    } removal { file };
    ASSERT_TRUE (file.createDirectory());
    w.status->setShowHints (false);
    // The choice holds for this session although it could not be stored.
    EXPECT_FALSE (w.status->hintsShown());
    ASSERT_EQ (w.errors.size(), 1);
    EXPECT_EQ (w.errors[0], "Could not save preferences to " + file.getFullPathName());
}

TEST (Toast, ErrorLasts5SecondsAndNotice2)
{
    test::FakeClock clock (100.0);
    struct Case { bool isError; double lastsS; } cases[] = { { true, 5.0 }, { false, 2.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.isError);
        // Each case starts again at 100 s, as the previous one moved the clock.
        clock.set (100.0);
        Toast toast;
        toast.show ("Could not save preferences to /x", c.isError);
        EXPECT_TRUE (toast.isVisible());
        EXPECT_EQ (toast.showsError(), c.isError);
        // For an error this stops at 4.9 s, where the toast must survive expire(). The last 0.1 s
        // reaches the limit exactly, and that already hides it.
        clock.advance (c.lastsS - 0.1);
        toast.expire();
        EXPECT_TRUE (toast.isVisible());
        clock.advance (0.1);
        toast.expire();
        EXPECT_FALSE (toast.isVisible());
    }
}

TEST (Toast, NewestReplacesTheOlderAndKeepsItsOwnTime)
{
    test::FakeClock clock (100.0);
    Toast toast;
    toast.show ("first", true);
    clock.advance (1.0);
    toast.show ("second", true);
    EXPECT_EQ (toast.getText(), "second");
    // The clock is now at 105.9 s. The first toast would have ended at 105, but the second began
    // at 101 and lasts until 106.
    clock.advance (4.9);
    toast.expire();
    EXPECT_TRUE (toast.isVisible());
    clock.advance (0.1);
    toast.expire();
    EXPECT_FALSE (toast.isVisible());
}

TEST (Toast, LongTextIsCutInsideThePill)
{
    // The pill is 32 px wider than its text, up to the available width: 100 gives 132, while 600
    // would give 632 and is held at 560.
    EXPECT_FLOAT_EQ (toastPillWidth (100.0f, 560.0f), 132.0f);
    EXPECT_FLOAT_EQ (toastPillWidth (600.0f, 560.0f), 560.0f);

    LookAndFeel lf;
    Toast toast;
    toast.setSize (560, 26);
    // Eight repeats make 216 characters, too long for the pill.
    toast.show (juce::String::repeatedString ("Could not save preferences ", 8), true);
    const auto background = juce::Colours::magenta;
    const auto image = test::paintImage (560, 26, background, [&] (juce::Graphics& g) { toast.paint (g); });
    // Text only between the pill's 12 px insets, in the error colour.
    EXPECT_EQ (test::countNear (image, { 0, 0, 12, 26 }, palette().accentRed, 40), 0);
    EXPECT_EQ (test::countNear (image, { 548, 0, 12, 26 }, palette().accentRed, 40), 0);
    // The middle must contain error-coloured pixels, otherwise a blank toast would pass the two
    // checks above.
    EXPECT_GT (test::countNear (image, { 12, 0, 536, 26 }, palette().accentRed, 40), 0);
}

} // namespace
} // namespace quorvel::ui
