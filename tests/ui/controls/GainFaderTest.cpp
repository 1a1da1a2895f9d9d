/*
 * Tests GainFader in three ways. FaderWindow puts it on a real window, sends mouse and wheel input
 * at the thumb and checks the parameter and the log of begin, value and end calls. Other tests
 * build the fader without a window and call its methods directly, for the display transform and
 * the meter. FaderLook paints it at double size under two themes and counts pixels close to a
 * colour in areas computed from FaderGeometry, so painting and geometry have to agree.
 */
#include "RealWindow.h"
#include "TestProcessor.h"
#include "UiTestSupport.h"

#include "ui/look/ComponentProperties.h"
#include "ui/controls/FaderGeometry.h"
#include "ui/controls/GainFader.h"
#include "ui/look/LookAndFeel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvel::ui
{
namespace
{
using test::FakeHostContext;
using test::TestEditor;
using test::TestProcessor;

/** A fader on the test processor's "gain" (-24..+24 dB), in an editor on a real window. */
struct FaderWindow
{
    // The members, window included, exist before this body runs, so another height resizes an
    // editor that is already on its window. The fader fills the editor from (0, 0), which makes
    // window points and fader points the same.
    explicit FaderWindow (int height = 200)
    {
        fader.setBounds (0, 0, 46, height);
        editor.setSize (46, height);
        editor.setLookAndFeel (&lf);
        processor.log.clear();
    }
    // Detaches the look and feel while everything still exists; the window, declared last, is then
    // the first member to go.
    ~FaderWindow() { editor.setLookAndFeel (nullptr); }

    // Relies on the value label being the fader's first child.
    juce::Label& label() { return *dynamic_cast<juce::Label*> (fader.getChildComponent (0)); }

    /** Types into the open entry and commits it as Return does. Straight to the editor, without a pass of
        the message loop in between: other tests' windows on the same display may take the keyboard
        focus, and a focus loss closes the entry. */
    void type (const juce::String& text)
    {
        auto* editor = label().getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        editor->setText (text, true);
        // With false the typed text is kept and committed; true would discard it.
        label().hideEditor (false);
    }

    /** Where the thumb of the shown value sits. */
    juce::Point<float> thumb()
    {
        // The value is read at the time of the call, so ask again after each change. At 0 dB on a
        // 200 px fader the normalised value is 0.5 and the thumb sits at y 99; 2.5 px is half the
        // track's width.
        const FaderGeometry g ((float) fader.getWidth(), (float) fader.getHeight(), fader.meterOnLeft);
        auto& p = processor.parameter ("gain");
        return { g.trackX + 2.5f, g.yForNormalised (p.getValue()) };
    }

    test::FakeClock clock;
    LookAndFeel lf;
    TestProcessor processor;
    PeakMeter meter;
    GainFader fader { "In", processor.parameter ("gain"), meter, juce::Colours::orange };
    TestEditor editor { processor, fader, 46, 200 };
    test::RealWindow window { editor };
};

TEST (GainFader, DragMovesTheRangeOverTheTravelInOneGesture)
{
    // The travel is 146 px for 48 dB. 73 px down is therefore 24 dB, 146 px would reach -48 dB and
    // stops at -24, and 36 px up is about 11.8 dB. Shift scales the movement by 0.15.
    struct Case
    {
        const char* name;
        juce::ModifierKeys keys;
        float pixelsDown, expectedDb;
    } cases[] = {
        { "half the travel", {}, 73.0f, -24.0f },
        { "the whole travel, clamped", {}, 146.0f, -24.0f },
        { "up 36 px", {}, -36.0f, 36.0f / 146.0f * 48.0f },
        { "fine", juce::ModifierKeys::shiftModifier, 146.0f, -7.2f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new window for each case, so that the drags all start from the default 0 dB.
        FaderWindow w;
        ASSERT_TRUE (w.window.isShowing());
        w.window.holdKeys (c.keys);
        const auto from = w.thumb();
        w.window.drag (from, from.translated (0.0f, c.pixelsDown));

        const auto seq = w.processor.log.sequence();
        EXPECT_TRUE (seq.startsWith ("begin value")) << seq;
        EXPECT_TRUE (seq.endsWith ("value end")) << seq;
        // First and last "begin" are the same one, so the moves of a drag share a single gesture.
        EXPECT_EQ (seq.indexOf ("begin"), seq.lastIndexOf ("begin"));
        EXPECT_NEAR (w.processor.value ("gain"), c.expectedDb, 0.011f);
    }
}

TEST (GainFader, FaderWithoutTravelTakesNoDrag)
{
    // 54 px is the height at which the travel just reaches 0; the others are smaller still.
    for (const int height : { 54, 30, 0 })
    {
        SCOPED_TRACE (height);
        FaderWindow w (height);
        ASSERT_TRUE (w.window.isShowing());
        w.window.drag ({ 20.0f, (float) height / 2.0f }, { 20.0f, (float) height / 2.0f + 40.0f });
        // Empty means that not even a begin and end pair without a value was sent.
        EXPECT_EQ (w.processor.log.sequence(), "");
        EXPECT_FLOAT_EQ (w.processor.value ("gain"), 0.0f);
    }
}

TEST (GainFader, CtrlOrAltClickResetsToZeroAsOneGesture)
{
    for (const auto keys : { juce::ModifierKeys::ctrlModifier, juce::ModifierKeys::altModifier })
    {
        FaderWindow w;
        ASSERT_TRUE (w.window.isShowing());
        w.processor.setValue ("gain", 6.0f);
        w.window.holdKeys (keys);
        // The thumb is looked up after the value was set, so the click lands at y 80.75, where 6
        // dB sits.
        w.window.click (w.thumb());
        EXPECT_EQ (w.processor.log.sequence(), "begin value end");
        EXPECT_FLOAT_EQ (w.processor.value ("gain"), 0.0f);

        // Already at 0 dB: nothing reaches the host.
        w.processor.log.clear();
        w.window.click (w.thumb());
        EXPECT_EQ (w.processor.log.sequence(), "");
    }
}

TEST (GainFader, TypedValueIsOneGestureAndRetypingAfterAMoveCommitsAgain)
{
    FaderWindow w;
    ASSERT_TRUE (w.window.isShowing());

    w.window.doubleClick (w.thumb());
    auto* editor = w.label().getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getText(), "0.0 dB");
    // All six characters of "0.0 dB" are selected, so typing replaces them.
    EXPECT_EQ (editor->getHighlightedRegion().getLength(), 6);
    w.processor.log.clear(); // the double-click's own presses wrote nothing but may have opened gestures

    w.type ("-6,5");
    EXPECT_FALSE (w.label().isVisible());
    EXPECT_EQ (w.processor.log.sequence(), "begin value end");
    EXPECT_FLOAT_EQ (w.processor.value ("gain"), -6.5f);

    // The fader moves away, then the same text is typed again.
    w.processor.setValue ("gain", 3.0f);
    w.window.doubleClick (w.thumb());
    ASSERT_NE (w.label().getCurrentTextEditor(), nullptr);
    EXPECT_EQ (w.label().getCurrentTextEditor()->getText(), "+3.0 dB");
    w.processor.log.clear();
    // The same text as in the first entry, but the value has moved to 3 dB since, so it must be
    // written again and not be taken for a repeat.
    w.type ("-6,5");
    EXPECT_EQ (w.processor.log.sequence(), "begin value end");
    EXPECT_FLOAT_EQ (w.processor.value ("gain"), -6.5f);

    // Letters only read as 0 dB; a number past the range is clamped to it.
    w.window.doubleClick (w.thumb());
    // Text without a number is still a commit: it moves the fader from -6.5 dB to 0 dB and does
    // not cancel the entry.
    w.type ("abc");
    EXPECT_FLOAT_EQ (w.processor.value ("gain"), 0.0f);
    w.window.doubleClick (w.thumb());
    w.type ("40");
    EXPECT_FLOAT_EQ (w.processor.value ("gain"), 24.0f);
}

TEST (GainFader, RightClickOpensTheHostMenuOrElseTheTextEntry)
{
    FaderWindow w;
    ASSERT_TRUE (w.window.isShowing());

    w.window.rightClick (w.thumb());
    EXPECT_TRUE (w.label().isVisible());
    EXPECT_NE (w.label().getCurrentTextEditor(), nullptr);
    // With true the entry closes without a commit, which the empty log at the end also covers.
    w.label().hideEditor (true);
    EXPECT_FALSE (w.label().isVisible());

    FakeHostContext host ({ "Show automation" });
    w.editor.setHostContext (&host);
    w.window.rightClick (w.thumb());
    EXPECT_EQ (host.shown, 1);
    EXPECT_EQ (host.shownFor, "gain");
    EXPECT_FALSE (w.label().isVisible());
    EXPECT_EQ (w.processor.log.sequence(), "");
    // The host is declared after w and destroyed before it, so the editor must not keep pointing
    // to it.
    w.editor.setHostContext (nullptr);
}

TEST (GainFader, WheelStepsSixDbPerUnitAsOneGesture)
{
    FaderWindow w;
    ASSERT_TRUE (w.window.isShowing());

    w.window.wheel (w.thumb(), test::wheelBy (0.25f));
    EXPECT_EQ (w.processor.log.sequence(), "begin value end");
    EXPECT_FLOAT_EQ (w.processor.value ("gain"), 1.5f);

    // Rounded to 0.1 dB after the step.
    w.processor.setValue ("gain", 1.04f);
    w.window.wheel (w.thumb(), test::wheelBy (0.25f));
    EXPECT_FLOAT_EQ (w.processor.value ("gain"), 2.5f);

    // Sideways movement and non-numbers write nothing.
    w.processor.log.clear();
    // No vertical part at all, so a fader that read deltaX would show up here.
    auto sideways = test::wheelBy (0.0f);
    sideways.deltaX = 0.5f;
    w.window.wheel (w.thumb(), sideways);
    w.window.wheel (w.thumb(), test::wheelBy (std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ (w.processor.log.sequence(), "");
}

TEST (GainFader, TheWheelDuringADragOpensNoGestureOfItsOwnAndLeavesTheValueToTheDrag)
{
    FaderWindow w;
    w.processor.setValue ("gain", 0.0f);
    w.processor.log.clear();
    const auto from = w.thumb();

    w.window.press (from);
    w.window.moveTo (from.translated (0.0f, 20.0f));
    // A wheel step with its own gesture would put a second "begin" inside the drag, which the
    // checks on first and last position would catch.
    w.window.wheel (from.translated (0.0f, 20.0f), test::wheelBy (1.0f));
    w.window.moveTo (from.translated (0.0f, 36.0f));
    // No further movement follows that could cover up a step: 6 dB less here would leave about
    // -17.8 dB instead of -11.8 dB.
    w.window.wheel (from.translated (0.0f, 36.0f), test::wheelBy (-1.0f));
    w.window.release (from.translated (0.0f, 36.0f));

    const auto sequence = w.processor.log.sequence();
    EXPECT_TRUE (sequence.startsWith ("begin value")) << sequence;
    EXPECT_TRUE (sequence.endsWith ("value end")) << sequence;
    EXPECT_EQ (sequence.indexOf ("begin"), sequence.lastIndexOf ("begin")) << sequence;
    EXPECT_EQ (sequence.indexOf ("end"), sequence.lastIndexOf ("end")) << sequence;
    // 36 px of the 146 px travel down, over the 48 dB range, to the parameter's 0.01 dB step.
    EXPECT_NEAR (w.processor.value ("gain"), -36.0f / 146.0f * 48.0f, 0.006f);

    // Once the drag is over the wheel steps again.
    w.processor.log.clear();
    w.window.wheel (w.thumb(), test::wheelBy (0.25f));
    EXPECT_EQ (w.processor.log.sequence(), "begin value end");
}

TEST (GainFader, GoingAwayInTheMiddleOfADragClosesTheGesture)
{
    TestProcessor processor;
    PeakMeter meter;
    juce::Component holder;
    holder.setSize (46, 200);
    // Held by a pointer so that the fader can be destroyed while its parent and the window stay.
    auto fader = std::make_unique<GainFader> ("In", processor.parameter ("gain"), meter, juce::Colours::orange);
    fader->setBounds (holder.getLocalBounds());
    holder.addAndMakeVisible (*fader);
    test::RealWindow window (holder);
    ASSERT_TRUE (window.isShowing());
    processor.log.clear();

    window.press ({ 20.0f, 99.0f });
    window.moveTo ({ 20.0f, 120.0f });
    // Destruction has to send the missing "end", or the host would be left with an open gesture.
    fader.reset();
    EXPECT_EQ (processor.log.sequence(), "begin value end");
    // The button comes up when no fader is left to receive it, so the log must stay as it was.
    window.release ({ 20.0f, 130.0f });
    EXPECT_EQ (processor.log.sequence(), "begin value end");
}

TEST (GainFader, DisplayTransformShowsAndWritesTheEffectiveGain)
{
    // Link on with inGain +6: the Out fader shows outGain - 6 and writes shown + 6.
    TestProcessor processor;
    PeakMeter meter;
    float offset = 6.0f;
    GainFader fader ("Out", processor.parameter ("gain"), meter, juce::Colours::orange);
    // Both functions capture offset by reference, so the later change to 24 takes effect without
    // setting them again.
    fader.toDisplay = [&] (float db) { return db - offset; };
    fader.fromDisplay = [&] (float db) { return db + offset; };

    EXPECT_FLOAT_EQ (fader.getShownDb(), -6.0f);
    fader.setShownDb (-3.0f, false);
    EXPECT_FLOAT_EQ (processor.value ("gain"), 3.0f);

    // inGain +24: +6 shown would be +30, clamped to +24, which then shows 0.
    offset = 24.0f;
    fader.setShownDb (6.0f, false);
    EXPECT_FLOAT_EQ (processor.value ("gain"), 24.0f);
    EXPECT_FLOAT_EQ (fader.getShownDb(), 0.0f);

    // A transform that gives no number writes nothing.
    processor.log.clear();
    // NaN has to be caught after the transform and before the write. The parameter keeps its 24 dB
    // and no gesture opens.
    fader.fromDisplay = [] (float) { return std::numeric_limits<float>::quiet_NaN(); };
    fader.setShownDb (0.0f, false);
    EXPECT_EQ (processor.log.sequence(), "");
    EXPECT_FLOAT_EQ (processor.value ("gain"), 24.0f);
}

TEST (GainFader, MeterTicksTakeThePeakFromTheMeter)
{
    TestProcessor processor;
    PeakMeter meter;
    GainFader fader ("In", processor.parameter ("gain"), meter, juce::Colours::orange);

    // The meter holds the highest level since it was last taken: of 0.5 and 1.0 the tick sees 1.0,
    // which is 0 dB, and leaves 0 behind.
    meter.raise (0.5f);
    meter.raise (1.0f);
    fader.tickMeter();
    EXPECT_FLOAT_EQ (meter.peek(), 0.0f);
    EXPECT_NEAR (fader.getBallistics().meterDb, 0.0f, 1.0e-5f);
    EXPECT_NEAR (fader.getBallistics().peakDb, 0.0f, 1.0e-5f);

    fader.tickMeter();
    // With no new peak the level falls by 0.7 dB per tick.
    EXPECT_NEAR (fader.getBallistics().meterDb, -0.7f, 1.0e-5f);

    // Infinity is not taken as a peak, so the level falls by another 0.7 dB, to -1.4 dB.
    meter.raise (std::numeric_limits<float>::infinity());
    fader.tickMeter();
    EXPECT_NEAR (fader.getBallistics().meterDb, -1.4f, 1.0e-5f);
    EXPECT_TRUE (std::isfinite (fader.getBallistics().peakDb));
}

struct FaderLook : ::testing::TestWithParam<int>
{
    // Declared first because the fader's colour is read from the palette during construction, when
    // the theme must already be in place.
    test::ThemeScope theme { GetParam() };
    LookAndFeel lf;
    TestProcessor processor;
    PeakMeter meter;
    GainFader fader { "In", processor.parameter ("gain"), meter, palette().controlOn };

    FaderLook() { fader.setSize (46, 200); }

    juce::Image paint() { return test::paintMagnified (fader, lf, 2.0f, palette().windowBackground); }
    /** The well of the meter, in image pixels. */
    juce::Rectangle<int> well()
    {
        // The well reaches 2 px past the track at both ends, from y 24 to y 174, and is doubled to
        // match the magnified image.
        const FaderGeometry g (46.0f, 200.0f, fader.meterOnLeft);
        return (juce::Rectangle<float> (g.meterX, 24.0f, 7.0f, g.travel + 4.0f) * 2.0f).toNearestInt();
    }
};

TEST_P (FaderLook, HoldLineTurnsRedOnlyAboveZeroDb)
{
    const auto red = palette().accentRed;

    meter.raise (1.0f);
    fader.tickMeter();
    EXPECT_EQ (test::countNear (paint(), well(), red, 20), 0);

    // 1.5 is about +3.5 dB. The level of 1.0 before it is exactly 0 dB and must stay without red,
    // so the limit itself does not count as above.
    meter.raise (1.5f);
    fader.tickMeter();
    EXPECT_GT (test::countNear (paint(), well(), red, 20), 4);
}

TEST_P (FaderLook, FillRunsFromZeroDbToTheValue)
{
    const FaderGeometry g (46.0f, 200.0f, false);
    const auto track = (juce::Rectangle<float> (g.trackX, 26.0f, 5.0f, g.travel) * 2.0f).toNearestInt();
    const auto fill = palette().controlOn.withMultipliedAlpha (0.85f);
    const auto fillOn = [&] (const juce::Image& image, float fromY, float toY)
    {
        // The top is moved first and the bottom set after it. The other way round, withY would
        // shift the bottom too, since it keeps the height.
        return test::countNear (image, track.withY ((int) (fromY * 2)).withBottom ((int) (toY * 2)), 
                                palette().windowBackground.overlaidWith (fill), 14);
    };

    processor.setValue ("gain", 12.0f); // y 62.5 on the 200 px fader, 0 dB at y 99
    auto image = paint();
    // The strip from 66 to 90 stays clear of the thumb at y 62.5 and of the 0 dB point at y 99.
    EXPECT_GT (fillOn (image, 66.0f, 90.0f), 100);
    EXPECT_EQ (fillOn (image, 104.0f, 170.0f), 0);

    processor.setValue ("gain", -12.0f);
    image = paint();
    EXPECT_EQ (fillOn (image, 28.0f, 94.0f), 0);
    // At -12 dB the thumb is at y 135.5, so the fill now lies between y 99 and there, below the 0
    // dB point.
    EXPECT_GT (fillOn (image, 108.0f, 130.0f), 100);
}

TEST_P (FaderLook, ReadoutHidesWhileTheTextEntryIsOpen)
{
    const auto readout = juce::Rectangle<int> (0, 180 * 2, 46 * 2, 20 * 2);
    const auto text = palette().textPrimary;
    EXPECT_GT (test::countNear (paint(), readout, text, 40), 10);

    // The label alone, without its editor (which needs a window): the readout is left to it.
    auto& label = *dynamic_cast<juce::Label*> (fader.getChildComponent (0));
    label.setVisible (true);
    // An empty label draws no text of its own, so text pixels found here could come only from the
    // fader's readout.
    label.setText ({}, juce::dontSendNotification);
    EXPECT_EQ (test::countNear (paint(), readout, text, 40), 0);
}

// GoogleTest allows only letters, digits and underscores in these names and wants them unique,
// which theme names must respect.
INSTANTIATE_TEST_SUITE_P (Themes, FaderLook, ::testing::Values (0, 1),
                          [] (const auto& info) { return themeName (info.param).toStdString(); });

} // namespace
} // namespace quorvel::ui
