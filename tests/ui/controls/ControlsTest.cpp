/*
 * Drives knobs, parameter sliders and value fields with mouse, wheel and key input on a real
 * window, then checks the parameter's value and the log of begin, value and end calls that form a
 * host gesture. ControlWindow ties one control to a test processor and an editor, and at() turns
 * the control's pixels into the editor's for the input calls. Where opening an editor or an
 * earlier step may have logged something, a test clears the log before the action it judges. The
 * reveal tests advance a fake clock and then call timerCallback themselves, so those two steps
 * belong together.
 */
#include "RealWindow.h"
#include "TestProcessor.h"
#include "UiTestSupport.h"

#include "ui/look/ComponentProperties.h"
#include "ui/controls/Knob.h"
#include "ui/look/LookAndFeel.h"
#include "ui/controls/ParamSlider.h"
#include "ui/controls/ValueField.h"

#include <gtest/gtest.h>

namespace quorvel::ui
{
namespace
{
using test::FakeHostContext;
using test::TestEditor;
using test::TestProcessor;

/** A control in an editor on a real window, with the look and feel and a clock the test drives. */
template <typename Control>
struct ControlWindow
{
    // The control receives the processor's tree first and then args, so args start with the
    // parameter's ID.
    template <typename... Args>
    ControlWindow (int w, int h, Args&&... args)
        : control (processor.tree(), std::forward<Args> (args)...), editor (processor, control, w + 20, h + 20)
    {
        editor.setLookAndFeel (&lf);
        // Placed at (10, 10) in an editor 20 px larger, the control keeps a 10 px margin on all
        // sides. Tests click there to hit the editor instead of the control.
        control.setBounds (10, 10, w, h);
        window = std::make_unique<test::RealWindow> (editor);
        processor.log.clear();
    }

    ~ControlWindow()
    {
        // The window was built on the editor, so it goes first, while the editor still has its
        // look and feel. After this body the members die in reverse order: editor, control,
        // processor, then lf.
        window.reset();
        editor.setLookAndFeel (nullptr);
    }

    /** A point in the editor, given in the control's own pixels. */
    juce::Point<float> at (float x, float y) const { return { 10.0f + x, 10.0f + y }; }

    // The order of declaration is the order of construction: the control needs the processor's
    // tree, and the editor needs both.
    test::FakeClock clock;
    LookAndFeel lf;
    TestProcessor processor;
    Control control;
    TestEditor editor;
    std::unique_ptr<test::RealWindow> window;
};

using KnobWindow = ControlWindow<Knob>;

/** Types text into the focused editor, key by key, as the user does. */
void typeKeys (test::RealWindow& window, const juce::String& text)
{
    // The character goes in as key code and as text character. The text editor inserts the latter,
    // so signs, spaces and "%" arrive as written.
    for (const auto c : text)
        window.key (juce::KeyPress ((int) c, {}, c));
}

/** The ways an open value editor closes and keeps what was typed. */
enum class Closing { returnKey, clickAway, focusLoss };

// The point away is used for clickAway alone and has to lie outside the control. Focus loss is
// reported straight to the window's peer, as if the system had activated another window.
void closeEditor (test::RealWindow& window, Closing closing, juce::Point<float> away)
{
    if (closing == Closing::returnKey)
        window.key (juce::KeyPress (juce::KeyPress::returnKey));
    else if (closing == Closing::clickAway)
        window.click (away);
    else
        window.peer().handleFocusLoss();
    test::RealWindow::pump (20);
}

/** Opens the control's value editor by a double-click and closes it each way, first untouched, then
    after typing: only the typed text is committed, as one gesture. */
template <typename Control>
void checkValueEditorClosings (ControlWindow<Control>& w, const juce::String& parameterId, float shown,
                               const juce::String& typed, float typedValue)
{
    // The height comes from the slider's own bounds because the slider need not fill the control:
    // on the 100 x 120 knob, y 112 lies outside it.
    const auto dial = w.at ((float) w.control.getWidth() / 2.0f, (float) w.control.slider.getBounds().getCentreY());
    const auto away = w.at (-8.0f, -8.0f);
    for (const auto closing : { Closing::returnKey, Closing::clickAway, Closing::focusLoss })
    {
        SCOPED_TRACE ((int) closing);
        // Set afresh in each round, since the typed half of the round before left typedValue
        // behind.
        w.processor.setValue (parameterId, shown);
        const auto labelText = w.control.label.getText();
        w.window->doubleClick (dial);
        ASSERT_TRUE (w.control.label.isBeingEdited());
        // The double-click's own presses open and close a drag's gesture.
        w.processor.log.clear();
        closeEditor (*w.window, closing, away);
        EXPECT_FALSE (w.control.label.isBeingEdited());
        EXPECT_FLOAT_EQ (w.processor.value (parameterId), shown) << "untouched";
        // Stricter than the value check above: a gesture that writes the same number again would
        // also fail here.
        EXPECT_EQ (w.processor.log.sequence(), "") << "untouched";
        EXPECT_EQ (w.control.label.getText(), labelText);

        w.window->doubleClick (dial);
        ASSERT_TRUE (w.control.label.isBeingEdited());
        w.processor.log.clear();
        // The editor opens with its whole text selected, so the first key replaces it and the
        // others append.
        typeKeys (*w.window, typed);
        closeEditor (*w.window, closing, away);
        EXPECT_FALSE (w.control.label.isBeingEdited());
        EXPECT_FLOAT_EQ (w.processor.value (parameterId), typedValue) << "typed";
        EXPECT_EQ (w.processor.log.sequence(), "begin value end") << "typed";
    }
}

// Upward and rightward movement add up: 125 px + 125 px = 250 px, at 48 dB / 250 px = 0.192 dB per
// pixel. From -24 dB the drag therefore ends at +24 dB.
TEST (Knob, DragOf250PxUpAndRightCoversTheWholeRange)
{
    KnobWindow w (100, 120, "gain", "Gain", juce::Colours::orange);
    ASSERT_TRUE (w.window->isShowing());
    w.processor.setValue ("gain", -24.0f);

    const auto centre = w.at (50, 52);
    w.window->drag (centre, centre + juce::Point<float> (125.0f, -125.0f), 25);
    EXPECT_FLOAT_EQ (w.processor.value ("gain"), 24.0f);
    EXPECT_TRUE (w.processor.log.sequence().startsWith ("begin value"));
    EXPECT_TRUE (w.processor.log.sequence().endsWith ("value end"));
    // The first "end" is also the last word, so the 25 moves share one gesture.
    EXPECT_EQ (w.processor.log.sequence().indexOf ("end"), w.processor.log.sequence().length() - 3);

    // Shift: the same movement covers an eighth of the range, 6 dB.
    w.window->holdKeys (juce::ModifierKeys::shiftModifier);
    w.window->drag (centre, centre + juce::Point<float> (-125.0f, 125.0f), 25);
    w.window->holdKeys ({});
    EXPECT_NEAR (w.processor.value ("gain"), 18.0f, 0.011f);
}

TEST (Knob, ReversalAfterPushingPastTheEndMovesAtOnce)
{
    KnobWindow w (100, 120, "gain", "Gain", juce::Colours::orange);
    w.processor.setValue ("gain", 20.0f);
    const auto centre = w.at (50, 52);

    w.window->press (centre);
    w.window->moveTo (centre + juce::Point<float> (0, -200)); // far past the top
    EXPECT_FLOAT_EQ (w.processor.value ("gain"), 24.0f);
    // The 200 px asked for 38.4 dB, which from 20 dB would be 58.4 dB. Were that excess
    // remembered, 10 px back would leave 56.48 dB and the knob would stay stuck at 24 dB.
    w.window->moveTo (centre + juce::Point<float> (0, -190)); // 10 px back: 4 % of 48 dB
    EXPECT_NEAR (w.processor.value ("gain"), 24.0f - 1.92f, 0.011f);
    w.window->release (centre + juce::Point<float> (0, -190));
}

TEST (Knob, AltClickAndCtrlClickResetAsOneGesture)
{
    KnobWindow w (100, 120, "gain", "Gain", juce::Colours::orange);
    for (const auto mods : { juce::ModifierKeys::altModifier, juce::ModifierKeys::ctrlModifier })
    {
        // A value away from the 0 dB default gives the reset something to write. The click's own
        // press and release must add no second gesture.
        w.processor.setValue ("gain", 7.5f);
        w.window->holdKeys (mods);
        w.window->click (w.at (50, 52));
        w.window->holdKeys ({});
        EXPECT_FLOAT_EQ (w.processor.value ("gain"), 0.0f);
        EXPECT_EQ (w.processor.log.sequence(), "begin value end");
    }
}

TEST (Knob, DoubleClickTypesAValueThroughTheParametersParser)
{
    KnobWindow w (100, 120, "gain", "Gain", juce::Colours::orange);
    w.processor.setValue ("gain", 3.0f);

    w.window->doubleClick (w.at (50, 52));
    auto* editor = w.control.label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (w.control.label.isVisible());
    EXPECT_EQ (editor->getText(), "+3.0 dB");
    EXPECT_EQ (editor->getHighlightedRegion().getLength(), editor->getText().length());
    ASSERT_TRUE (editor->hasKeyboardFocus (true));

    w.processor.log.clear();
    editor->setText ("-6.5", true);
    w.window->key (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_FLOAT_EQ (w.processor.value ("gain"), -6.5f);
    EXPECT_EQ (w.processor.log.sequence(), "begin value end");
    EXPECT_FALSE (w.control.label.isVisible());
    EXPECT_EQ (w.control.label.getText(), "-6.5 dB");
}

TEST (Knob, TypingTheShownTextAgainCommitsIt)
{
    // 50.3 % shows as "50 %": typing "50 %" must still set 50.
    KnobWindow w (100, 120, "amount", "Amount", juce::Colours::orange);
    w.processor.setValue ("amount", 50.3f);
    EXPECT_EQ (w.control.label.getText(), "50 %");

    w.window->doubleClick (w.at (50, 52));
    auto* editor = w.control.label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    // Typed key by key because the text ends up equal to the label's. Comparing the two texts
    // cannot tell this from an untouched editor; that keys were typed is what counts.
    typeKeys (*w.window, "50 %");
    EXPECT_EQ (editor->getText(), "50 %");
    w.window->key (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_FLOAT_EQ (w.processor.value ("amount"), 50.0f);
    EXPECT_EQ (w.control.label.getText(), "50 %");
}

// Both values carry more digits than their text, so committing an untouched text would show as a
// move, from -14.31 to -14.3 or from 87.4 to 87.
TEST (Knob, ClosingAnUntouchedValueEditorCommitsNothing)
{
    {
        SCOPED_TRACE ("-14.31 dB, shown as -14.3 dB");
        KnobWindow w (100, 120, "gain", "Gain", juce::Colours::orange);
        checkValueEditorClosings (w, "gain", -14.31f, "-6.5", -6.5f);
    }
    {
        SCOPED_TRACE ("87.4 %, shown as 87 %");
        KnobWindow w (100, 120, "amount", "Amount", juce::Colours::orange);
        checkValueEditorClosings (w, "amount", 87.4f, "40", 40.0f);
    }
}

TEST (ValueField, ClosingAnUntouchedValueEditorCommitsNothing)
{
    // The typed "3" has neither sign nor unit and must still read as 3 dB.
    ControlWindow<ValueField> w (60, 22, "gain", "Gain", "G ", juce::Colours::grey);
    checkValueEditorClosings (w, "gain", -14.31f, "3", 3.0f);
}

TEST (Knob, RightClickOpensTheHostMenuOrElseTheValueEditor)
{
    KnobWindow w (100, 120, "gain", "Gain", juce::Colours::orange);
    FakeHostContext host ({ "Show automation" });
    w.editor.setHostContext (&host);
    w.window->rightClick (w.at (50, 52));
    EXPECT_EQ (host.shown, 1);
    EXPECT_EQ (host.shownFor, "gain");
    EXPECT_FALSE (w.control.label.isVisible());

    // Without a host context there is no menu to open, so the same click falls back to the value
    // editor. The host is also declared after w and dies before it, so the editor must let go of
    // it here.
    w.editor.setHostContext (nullptr);
    w.window->rightClick (w.at (50, 52));
    EXPECT_TRUE (w.control.label.isBeingEdited());
    EXPECT_EQ (w.processor.log.sequence(), "");
}

TEST (Knob, KeyStepsAndHomeAreEachOneGesture)
{
    KnobWindow w (100, 120, "gain", "Gain", juce::Colours::orange);
    w.processor.setValue ("gain", 0.0f);
    // Focus by Tab from a neighbour shows the ring.
    juce::TextButton before ("before");
    // The button fits into the 10 px margin and covers no part of the knob.
    before.setBounds (0, 0, 8, 8);
    before.setWantsKeyboardFocus (true);
    w.editor.addAndMakeVisible (before);
    before.grabKeyboardFocus();
    w.window->key (juce::KeyPress (juce::KeyPress::tabKey));
    ASSERT_TRUE (w.control.slider.hasKeyboardFocus (false));
    EXPECT_TRUE (property::isSet (w.control.slider, property::focusRing));

    // The cases run in order, each from the value the one before left: 0 + 4.8 = 4.8, then a
    // hundredth of 48 dB gives 5.28, then Shift makes the step a tenth of that, 0.048, which gives
    // 5.23 after rounding. Page Down starts from the 0 dB that Home set.
    struct Case
    {
        const char* name;
        juce::KeyPress key;
        float gain;
    } cases[] = {
        { "Page Up: a tenth of 48 dB", juce::KeyPress (juce::KeyPress::pageUpKey), 4.8f },
        { "Up", juce::KeyPress (juce::KeyPress::upKey), 5.28f },
        { "Shift Left", juce::KeyPress (juce::KeyPress::leftKey, juce::ModifierKeys::shiftModifier, 0), 5.23f },
        { "Home resets", juce::KeyPress (juce::KeyPress::homeKey), 0.0f },
        { "Page Down", juce::KeyPress (juce::KeyPress::pageDownKey), -4.8f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        w.processor.log.clear();
        EXPECT_TRUE (w.window->key (c.key));
        EXPECT_NEAR (w.processor.value ("gain"), c.gain, 0.006f);
        EXPECT_EQ (w.processor.log.sequence(), "begin value end");
    }
    EXPECT_FALSE (w.window->key (juce::KeyPress ('x')));

    // A click does not take the focus, so it shows no ring.
    before.grabKeyboardFocus();
    w.window->click (w.at (50, 52));
    EXPECT_FALSE (w.control.slider.hasKeyboardFocus (false));
    EXPECT_FALSE (property::isSet (w.control.slider, property::focusRing));
    w.editor.removeChildComponent (&before);
}

// At 24 dB the key cannot change the value, so the reveal has to come from the key press itself
// and not from a value change.
TEST (Knob, PageUpAtTheTopStillRevealsTheValueFor700Ms)
{
    KnobWindow w (100, 120, "gain", "Gain", juce::Colours::orange);
    w.processor.setValue ("gain", 24.0f);
    w.control.slider.grabKeyboardFocus();

    EXPECT_TRUE (w.window->key (juce::KeyPress (juce::KeyPress::pageUpKey)));
    EXPECT_FLOAT_EQ (w.processor.value ("gain"), 24.0f);
    auto& reveal = w.control.adjustReveal;
    EXPECT_EQ (reveal.reveal.target, 1.0f);

    // The two advances, 0.69 s and then 0.71 s in total, lie on either side of the 0.7 s limit.
    w.clock.advance (0.69);
    reveal.timerCallback();
    EXPECT_EQ (reveal.reveal.target, 1.0f);
    w.clock.advance (0.02);
    reveal.timerCallback();
    EXPECT_EQ (reveal.reveal.target, 0.0f);
    EXPECT_FALSE (reveal.isTimerRunning());
}

TEST (Knob, ValueStaysRevealedWhileTheMouseIsHeld)
{
    KnobWindow w (100, 120, "gain", "Gain", juce::Colours::orange);
    const auto centre = w.at (50, 52);
    w.window->press (centre);
    w.window->moveTo (centre + juce::Point<float> (10, 0));
    auto& reveal = w.control.adjustReveal;
    EXPECT_EQ (reveal.reveal.target, 1.0f);
    // Far past the 0.7 s that end a reveal after a key press, so it is the held button that keeps
    // the value shown.
    w.clock.advance (5.0);
    reveal.timerCallback();
    EXPECT_EQ (reveal.reveal.target, 1.0f);

    w.window->release (centre + juce::Point<float> (10, 0));
    w.clock.advance (0.71);
    reveal.timerCallback();
    EXPECT_EQ (reveal.reveal.target, 0.0f);
}

TEST (Knob, WheelMovesAFixedShareAsOneGesture)
{
    KnobWindow w (100, 120, "gain", "Gain", juce::Colours::orange);
    w.processor.setValue ("gain", 0.0f);
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.2f; // 0.15 x 0.2 of 48 dB
    w.window->wheel (w.at (50, 52), wheel);
    EXPECT_NEAR (w.processor.value ("gain"), 1.44f, 0.006f);
    EXPECT_EQ (w.processor.log.sequence(), "begin value end");

    w.processor.log.clear();
    // NaN fails every ordering comparison and can slip through a clamp built on them, so it has to
    // be dropped before a gesture opens.
    wheel.deltaY = std::numeric_limits<float>::quiet_NaN();
    w.window->wheel (w.at (50, 52), wheel);
    EXPECT_EQ (w.processor.log.sequence(), "");
}

TEST (Knob, ClicksBesideTheDialReachTheComponentBehind)
{
    KnobWindow w (100, 120, "gain", "Gain", juce::Colours::orange);
    EXPECT_EQ (w.editor.getComponentAt (w.at (50, 52).toInt()), &w.control.slider);
    // This point is inside the knob's 100 x 120 bounds but 36 px right of the dial's middle.
    // Getting the editor back shows that both the slider and the knob around it refuse the point.
    EXPECT_EQ (w.editor.getComponentAt (w.at (86, 52).toInt()), &w.editor);
    EXPECT_EQ (w.editor.getComponentAt (w.at (2, 2).toInt()), &w.editor);
    EXPECT_EQ (w.editor.getComponentAt (w.at (50, 112).toInt()), &w.control);
}

using SliderWindow = ControlWindow<ParamSlider>;

TEST (ParamSlider, FollowsHorizontalMovementOverItsWidth)
{
    SliderWindow w (120, 32, "amount", "Amount", juce::Colours::green, false, "", "");
    w.processor.setValue ("amount", 0.0f);
    // 60 px over the 120 px width is half the range. The movement counts and not the position: a
    // slider that jumped to the mouse would end at 70 / 120, about 58 %.
    w.window->drag (w.at (10, 26), w.at (70, 26));
    EXPECT_NEAR (w.processor.value ("amount"), 50.0f, 0.051f);
    w.window->drag (w.at (70, 26), w.at (70, 0));
    EXPECT_NEAR (w.processor.value ("amount"), 50.0f, 0.051f);

    // A bar narrowed to nothing during a drag writes no NaN: 1 px of movement counts over 1 px.
    w.window->press (w.at (10, 26));
    w.control.setSize (0, 32);
    // JUCE keeps sending the drag to the component that was pressed, even when its bounds are
    // empty. One whole range on top of 50 is then clamped to 100.
    w.window->moveTo (w.at (11, 26));
    w.window->release (w.at (11, 26));
    EXPECT_FLOAT_EQ (w.processor.value ("amount"), 100.0f);
}

TEST (ParamSlider, EndTextsNameTheSliderAndItShowsTheNumberOnly)
{
    SliderWindow w (120, 32, "balance", "", juce::Colours::purple, true, "Rate", "Bits");
    EXPECT_EQ (w.control.slider.getTitle(), "Rate / Bits");
    EXPECT_TRUE (property::isSet (w.control.slider, property::bipolar));
    // The label shows the parameter's own text, in which -0.4 becomes a side and a size instead of
    // a signed number.
    EXPECT_EQ (w.control.label.getText(), "Both");
    w.processor.setValue ("balance", -0.4f);
    EXPECT_EQ (w.control.label.getText(), "Left 0.40");
}

TEST (ValueField, ShowsItsPrefixAndEditsTheBareValue)
{
    ControlWindow<ValueField> w (60, 22, "gain", "Gain", "G ", juce::Colours::grey);
    w.processor.setValue ("gain", -12.0f);
    EXPECT_TRUE (property::isSet (w.control.slider, property::valueField));

    // Up and down change it, as a knob.
    w.window->drag (w.at (30, 11), w.at (30, -14));
    EXPECT_NEAR (w.processor.value ("gain"), -7.2f, 0.011f);

    w.window->doubleClick (w.at (30, 11));
    auto* editor = w.control.label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getText(), "-7.2 dB");
    // The 16 px label sits in the middle of the 22 px field, with 3 px above and below.
    EXPECT_EQ (w.control.label.getBounds(), juce::Rectangle<int> (0, 3, 60, 16));
    w.window->key (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_FALSE (w.control.label.isVisible());
}

} // namespace
} // namespace quorvel::ui
