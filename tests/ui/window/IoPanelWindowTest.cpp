/*
 * Drives the input/output panel with real mouse events in a real window and reads the results back
 * from the processor's parameters. Each test builds its own PanelWindow, sets parameters in their
 * own units, acts on the panel, then compares what the Out fader shows with what was stored. With
 * the link on, the shown value is outGain minus inGain, and edits add inGain back before storing.
 * The reveal test replaces real time with a fake clock but still pumps messages so that frames
 * run.
 */
#include "RealWindow.h"
#include "TemporaryHome.h"
#include "UiTestSupport.h"

#include "engine/QuorvelProcessor.h"
#include "ui/look/ComponentProperties.h"
#include "ui/controls/FaderGeometry.h"
#include "ui/window/IoPanel.h"
#include "ui/window/IoPanelLayout.h"
#include "ui/look/LookAndFeel.h"

#include <gtest/gtest.h>

namespace quorvel::ui
{
namespace
{
constexpr int panelW = 116, panelH = 476;

/** The plug-in's processor with an input/output panel at its editor size in a real window. */
struct PanelWindow
{
    PanelWindow()
    {
        root.setLookAndFeel (&lf);
        root.setSize (panelW, panelH);
        // Marks the root as the place for popups, set before the panel is added and the window
        // opens.
        root.getProperties().set (property::popupHost, true);
        panel.setBounds (0, 0, panelW, panelH);
        root.addAndMakeVisible (panel);
        window = std::make_unique<test::RealWindow> (root);
        test::RealWindow::pump (40);
    }

    ~PanelWindow()
    {
        // Menus are closed and their pending messages run while the panel and window still exist;
        // the window then goes before the root it shows, and the root lets go of the look-and-feel
        // before that is destroyed.
        juce::PopupMenu::dismissAllActiveMenus();
        test::pumpMessages();
        window.reset();
        root.setLookAndFeel (nullptr);
    }

    void set (const char* id, float value)
    {
        auto* p = processor.getParameterTree().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    float get (const char* id)
    {
        auto* p = processor.getParameterTree().getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    }

    /** The Out fader's thumb, where its shown value puts it. */
    juce::Point<float> outThumb()
    {
        auto& fader = panel.getOutFader();
        const FaderGeometry g ((float) fader.getWidth(), (float) fader.getHeight(), false);
        auto* p = processor.getParameterTree().getParameter ("outGain");
        // The shown dB is normalised over outGain's range, so with the link on the point follows
        // the displayed difference rather than the stored gain.
        const float y = g.yForNormalised (p->convertTo0to1 (fader.getShownDb()));
        // The fader's top left is relative to the panel, which sits at 0, 0 in the root, so the
        // sum is also a valid point for the window's mouse calls.
        return fader.getBounds().toFloat().getTopLeft() + juce::Point<float> (g.trackX + 2.5f, y);
    }

    juce::Point<float> centreOf (juce::Rectangle<int> r) { return r.toFloat().getCentre(); }

    // Member order matters: the panel is built from the processor's tree and meters, so the
    // processor must come earlier and outlive it.
    const TemporaryHome home;
    test::FakeClock clock;
    QuorvelProcessor processor;
    LookAndFeel lf;
    juce::Component root;
    IoPanel panel { processor.getParameterTree(), processor.getInputMeter(), processor.getOutputMeter() };
    std::unique_ptr<test::RealWindow> window;
};

TEST (IoPanelWindow, LinkedOutFaderShowsAndSetsTheGainAfterTheLink)
{
    PanelWindow w;
    w.set ("inGain", 6.0f);
    w.set ("outGain", 0.0f);
    EXPECT_NEAR (w.panel.getOutFader().getShownDb(), 0.0f, 1e-4f);

    // Link switched on by a click on its button.
    w.window->click (w.centreOf (layoutIoPanel (panelW, panelH).link));
    // An assertion rather than an expectation, since the remaining numbers make sense only with
    // the link on. Linking alone changes the display: 0 - 6 = -6.
    ASSERT_GE (w.get ("ioLink"), 0.5f);
    EXPECT_NEAR (w.panel.getOutFader().getShownDb(), -6.0f, 1e-4f);

    // 51 px up on a 306 px travel over 48 dB is +8 dB shown: -6 becomes +2, outGain 2 + 6.
    const auto from = w.outThumb();
    w.window->drag (from, from - juce::Point<float> (0.0f, 51.0f));
    EXPECT_NEAR (w.panel.getOutFader().getShownDb(), 2.0f, 0.01f);
    EXPECT_NEAR (w.get ("outGain"), 8.0f, 0.01f);
    EXPECT_NEAR (w.get ("inGain"), 6.0f, 1e-4f);
}

TEST (IoPanelWindow, LinkedOutFaderClampsWrittenGainToTheRange)
{
    PanelWindow w;
    w.set ("ioLink", 1.0f);
    w.set ("inGain", 24.0f);
    // Asks for 6 + 24 = 30 dB, which is held at the 24 dB limit; the fader then shows 24 - 24 = 0
    // instead of the requested 6.
    w.panel.getOutFader().setShownDb (6.0f, false);
    EXPECT_NEAR (w.get ("outGain"), 24.0f, 1e-4f);
    EXPECT_NEAR (w.panel.getOutFader().getShownDb(), 0.0f, 1e-4f);
}

TEST (IoPanelWindow, CtrlClickOnLinkedOutFaderMakesOutGainEqualInGain)
{
    PanelWindow w;
    w.set ("ioLink", 1.0f);
    w.set ("inGain", -7.5f);
    w.set ("outGain", 3.0f);
    // The modifier stays held until it is cleared below, so it covers the whole click. The reset
    // sets the shown value to 0, which stores outGain = inGain = -7.5 rather than 0.
    w.window->holdKeys (juce::ModifierKeys::ctrlModifier);
    w.window->click (w.centreOf (layoutIoPanel (panelW, panelH).outFader));
    w.window->holdKeys ({});
    EXPECT_NEAR (w.get ("outGain"), -7.5f, 0.01f);
    EXPECT_NEAR (w.panel.getOutFader().getShownDb(), 0.0f, 0.01f);
}

TEST (IoPanelWindow, UnlinkedOutFaderShowsOutGainAsItStands)
{
    PanelWindow w;
    // A non-zero inGain makes the check meaningful: if it were still subtracted, the fader would
    // show -8.
    w.set ("inGain", 6.0f);
    w.set ("outGain", -2.0f);
    EXPECT_NEAR (w.panel.getOutFader().getShownDb(), -2.0f, 1e-4f);
    w.panel.getOutFader().setShownDb (4.0f, false);
    EXPECT_NEAR (w.get ("outGain"), 4.0f, 1e-4f);
}

TEST (IoPanelWindow, ButtonsToggleTheirParametersAndRightClickDoesNot)
{
    PanelWindow w;
    const auto l = layoutIoPanel (panelW, panelH);
    const std::pair<juce::Rectangle<int>, const char*> buttons[] = { { l.delta, "delta" }, { l.link, "ioLink" }, { l.autoGain, "autoGain" } };
    for (const auto& [bounds, id] : buttons)
    {
        SCOPED_TRACE (id);
        const float before = w.get (id);
        w.window->rightClick (w.centreOf (bounds));
        // A menu left open by the right click could take the left click that follows, so it is
        // closed and its messages are run first.
        juce::PopupMenu::dismissAllActiveMenus();
        test::pumpMessages();
        EXPECT_EQ (w.get (id), before);
        w.window->click (w.centreOf (bounds));
        // Compares on/off states around 0.5, so the check passes from either starting state.
        EXPECT_NE (w.get (id) >= 0.5f, before >= 0.5f);
    }
}

TEST (IoPanelWindow, RevealSlidesInAndHidingMidwayResetsIt)
{
    PanelWindow w;
    // The panel is already visible from the constructor, so it has to be hidden first for showing
    // it to start a reveal.
    w.panel.setVisible (false);
    w.panel.setVisible (true);
    EXPECT_TRUE (w.panel.isRevealing());
    // JUCE stores component alpha in 8 bits, so 0.25 can't be held exactly and one step of 1/255
    // is allowed.
    EXPECT_NEAR (w.panel.getAlpha(), 0.25f, 1.0f / 255.0f);
    EXPECT_FLOAT_EQ (w.panel.getTransform().getTranslationX(), -16.0f);

    // The clock counts in seconds: 0.110 is half of the 220 ms reveal, giving 0.875. Pumping lets
    // a frame pick up the new time without adding to it.
    w.clock.advance (0.110);
    test::RealWindow::pump (60);
    EXPECT_NEAR (w.panel.getRevealAmount(), 0.875f, 1e-4f);
    EXPECT_NEAR (w.panel.getAlpha(), 0.25f + 0.75f * 0.875f, 1e-3f);

    // Hiding must restore full opacity and the identity transform at once; no messages are pumped
    // before the checks.
    w.panel.setVisible (false);
    EXPECT_FALSE (w.panel.isRevealing());
    EXPECT_FLOAT_EQ (w.panel.getAlpha(), 1.0f);
    EXPECT_TRUE (w.panel.getTransform().isIdentity());

    // Shown again: a fresh reveal from 0, not a resumed one.
    w.panel.setVisible (true);
    EXPECT_NEAR (w.panel.getAlpha(), 0.25f, 1.0f / 255.0f);
    w.clock.advance (0.300);
    test::RealWindow::pump (60);
    EXPECT_FALSE (w.panel.isRevealing());
    EXPECT_FLOAT_EQ (w.panel.getAlpha(), 1.0f);
    EXPECT_TRUE (w.panel.getTransform().isIdentity());
    // The frame clock may be released later than the reveal ends, so this waits up to 500 ms for
    // it.
    EXPECT_TRUE (test::pumpUntil ([&] { return ! w.panel.hasFrameClock(); }, 500));
}

} // namespace
} // namespace quorvel::ui
