/*
 * Checks when the host's parameter menu is offered from a component and that values written by the
 * UI reach the host as whole gestures. A fake host context counts the menus shown and keeps the
 * last parameter asked for, while the processor's log keeps begin, value and end in order. The
 * button tests send real clicks through a window, so press handling, host menu and parameter
 * attachment are exercised together. A fake context must outlive its use by the editor, so the
 * tests detach it before it goes out of scope.
 */
#include "RealWindow.h"
#include "TestProcessor.h"
#include "UiTestSupport.h"

#include "ui/controls/HostMenu.h"
#include "ui/controls/HostMenuButton.h"
#include "ui/controls/IconButton.h"
#include "ui/controls/ParameterGesture.h"

#include <gtest/gtest.h>

#include <limits>

namespace quorvel::ui
{
namespace
{
using test::FakeHostContext;
using test::TestEditor;
using test::TestProcessor;

TEST (HostMenu, IsShownOnlyWhereTheHostOffersAMenuWithItems)
{
    TestProcessor processor;
    juce::Component inside, outside;
    TestEditor editor (processor, inside, 200, 100);

    // Nothing ties this component to the editor, so there is no host to ask from it.
    EXPECT_FALSE (showHostMenu (outside, "gain"));
    EXPECT_FALSE (showHostMenu (inside, "gain")); // the host gives no context

    FakeHostContext empty ({}), separatorsOnly ({ "-", "-" }), host ({ "Show automation", "-", "Clear" });
    editor.setHostContext (&empty);
    EXPECT_FALSE (showHostMenu (inside, "gain"));
    editor.setHostContext (&separatorsOnly);
    EXPECT_FALSE (showHostMenu (inside, "gain"));
    // A menu of nothing but separators counts as empty and must be refused before the host is told
    // to show it.
    EXPECT_EQ (separatorsOnly.shown, 0);

    editor.setHostContext (&host);
    EXPECT_FALSE (showHostMenu (inside, "noSuchParameter"));
    EXPECT_EQ (host.shown, 0);
    EXPECT_TRUE (showHostMenu (inside, "gain"));
    EXPECT_TRUE (showHostMenu (editor, "amount"));
    EXPECT_EQ (host.shown, 2);
    // The unknown parameter left the count at 0, so the calls from the child and from the editor
    // itself make 2, and the later one is remembered.
    EXPECT_EQ (host.shownFor, "amount");
    // The contexts are declared after the editor and so destroyed before it; without this the
    // editor would be left holding a dead pointer.
    editor.setHostContext (nullptr);
}

TEST (ParameterGesture, WritesOneCompleteGestureAndNothingNonFinite)
{
    TestProcessor processor;
    juce::Slider slider;
    juce::AudioProcessorValueTreeState::SliderAttachment attachment (processor.tree(), "gain", slider);
    processor.log.clear();

    EXPECT_TRUE (setValueAsGesture (slider, 6.0));
    EXPECT_EQ (processor.log.sequence(), "begin value end");
    EXPECT_FLOAT_EQ (processor.value ("gain"), 6.0f);

    processor.log.clear();
    juce::ParameterAttachment direct (processor.parameter ("gain"), [] (float) {});
    for (const float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity() })
    {
        EXPECT_FALSE (setValueAsGesture (slider, (double) bad));
        EXPECT_FALSE (setValueAsGesture (direct, bad));
        // setValueInGesture leaves begin and end to its caller, so the gesture is opened and
        // closed around it here.
        direct.beginGesture();
        EXPECT_FALSE (setValueInGesture (direct, bad));
        direct.endGesture();
    }
    // The loop opens gestures of its own, so only the values are counted, not the whole sequence.
    EXPECT_EQ (processor.log.values().size(), 0u);
    EXPECT_FLOAT_EQ (processor.value ("gain"), 6.0f);

    processor.log.clear();
    EXPECT_TRUE (setValueAsGesture (direct, -3.0f));
    EXPECT_EQ (processor.log.sequence(), "begin value end");
    EXPECT_FLOAT_EQ (processor.value ("gain"), -3.0f);
}

/** A host-menu button bound to the "power" parameter, in an editor on a real window. */
template <typename Button>
struct HostMenuButtonWindow
{
    template <typename... Args>
    explicit HostMenuButtonWindow (Args&&... args) : button (std::forward<Args> (args)...)
    {
        button.setBounds (10, 10, 80, 24);
        button.setClickingTogglesState (true);
        button.parameterId = "power";
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (processor.tree(), "power", button);
        // The attachment brings the button to the parameter's state as it is built; clearing
        // afterwards leaves only what the clicks cause.
        processor.log.clear();
    }

    // The order matters: window, editor and attachment are destroyed before the button and the
    // processor they refer to.
    TestProcessor processor;
    HostMenuButton<Button> button;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> attachment;
    TestEditor editor { processor, button, 100, 44 };
    test::RealWindow window { editor };
    // The middle of the button in the editor: 10 + 80 / 2 = 50 and 10 + 24 / 2 = 22.
    const juce::Point<float> centre { 50.0f, 22.0f };
};

TEST (HostMenuButton, RightClickNeverTogglesTheButton)
{
    HostMenuButtonWindow<juce::TextButton> w ("Delta");
    ASSERT_TRUE (w.window.isShowing());
    ASSERT_TRUE (w.button.getToggleState());

    // No host menu: nothing at all.
    w.window.rightClick (w.centre);
    EXPECT_TRUE (w.button.getToggleState());
    EXPECT_EQ (w.processor.log.sequence(), "");

    // A host menu: shown once, and still no toggle.
    FakeHostContext host ({ "Show automation" });
    w.editor.setHostContext (&host);
    w.window.rightClick (w.centre);
    EXPECT_EQ (host.shown, 1);
    EXPECT_EQ (host.shownFor, "power");
    EXPECT_TRUE (w.button.getToggleState());
    EXPECT_EQ (w.processor.log.sequence(), "");

    // With no parameter a right-click does nothing, not even ask the host.
    w.button.parameterId = {};
    w.window.rightClick (w.centre);
    EXPECT_EQ (host.shown, 1);

    // A left click still clicks.
    w.window.click (w.centre);
    EXPECT_FALSE (w.button.getToggleState());
    EXPECT_EQ (w.processor.log.sequence(), "begin value end");
    // The toggle was still on after the right-clicks, so one left click writes 0.
    EXPECT_FLOAT_EQ (w.processor.value ("power"), 0.0f);
    w.editor.setHostContext (nullptr);
}

TEST (HostMenuButton, PowerButtonTakesTheSameRoute)
{
    HostMenuButtonWindow<PowerButton> w ("Bypass", juce::Colours::red);
    ASSERT_TRUE (w.window.isShowing());
    w.window.rightClick (w.centre);
    EXPECT_TRUE (w.button.getToggleState());
    w.window.click (w.centre);
    EXPECT_FALSE (w.button.getToggleState());
}

} // namespace
} // namespace quorvel::ui
