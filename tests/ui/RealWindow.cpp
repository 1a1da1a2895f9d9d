/*
 * Turns scripted gestures into raw peer events for a component on the desktop. The mouse gestures
 * all go through send, which merges held keys and buttons, stamps the event and delivers what it
 * posted. The stamps come from a counter that starts at the current time and is then advanced by
 * fixed steps, so click spacing does not depend on how fast the test runs.
 */
#include "RealWindow.h"

#include "UiTestSupport.h"

namespace quorvel::ui::test
{
namespace
{
// Well past the framework's double-click timeout, so that separate clicks stay single clicks.
constexpr juce::int64 clickGapMs = 2000;
// Added before every mouse event, so the stamps strictly rise.
constexpr juce::int64 eventGapMs = 10;
} // namespace

// Only a reference is kept, so the component must outlive this object.
RealWindow::RealWindow (juce::Component& c) : content (c), time (juce::Time::currentTimeMillis())
{
    content.setTopLeftPosition (40, 40);
    content.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    content.setVisible (true);
    pump (50);
    content.toFront (true);
    pump (50);
}

RealWindow::~RealWindow()
{
    // The modifier state is global to the process; a key or button left held here would carry over
    // into the next test.
    juce::ModifierKeys::currentModifiers = {};
    if (content.isOnDesktop())
        content.removeFromDesktop();
    pump (10);
}

bool RealWindow::isShowing() const { return content.getPeer() != nullptr && content.isShowing(); }

juce::ComponentPeer& RealWindow::peer() const
{
    jassert (content.getPeer() != nullptr);
    return *content.getPeer();
}

void RealWindow::holdKeys (juce::ModifierKeys keys)
{
    // Keys and buttons are stored apart, so that changing one leaves the other as it was. No event
    // is sent here.
    keysHeld = keys.withoutMouseButtons();
    juce::ModifierKeys::currentModifiers = keysHeld.withFlags (buttonsDown.getRawFlags());
}

juce::Point<float> RealWindow::toPeer (juce::Point<float> p) const
{
    return peer().globalToLocal (content.localPointToGlobal (p));
}

void RealWindow::send (juce::Point<float> p, juce::ModifierKeys buttons)
{
    // Press, move and release are the same peer call; the framework tells them apart by the change
    // in buttons since the last event.
    buttonsDown = buttons.withOnlyMouseButtons();
    // The framework takes keyboard modifiers from its global state, mouse buttons from the event.
    juce::ModifierKeys::currentModifiers = keysHeld.withFlags (buttonsDown.getRawFlags());
    time += eventGapMs;
    peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, toPeer (p), buttonsDown,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
    pump (0);
}

void RealWindow::press (juce::Point<float> p, juce::ModifierKeys button)
{
    // A move without buttons comes first, so that the pointer is already at p when the button goes
    // down.
    send (p, {});
    send (p, button);
}

// Passing on the held buttons makes this a drag after press and a hover otherwise.
void RealWindow::moveTo (juce::Point<float> p) { send (p, buttonsDown); }

void RealWindow::release (juce::Point<float> p) { send (p, {}); }

void RealWindow::click (juce::Point<float> p, juce::ModifierKeys button)
{
    time += clickGapMs;
    press (p, button);
    release (p);
}

void RealWindow::doubleClick (juce::Point<float> p)
{
    // The gap precedes only the first press. The second follows 30 ms later: release, move and
    // press add 10 ms each.
    time += clickGapMs;
    press (p);
    release (p);
    press (p);
    release (p);
}

void RealWindow::drag (juce::Point<float> from, juce::Point<float> to, int steps)
{
    time += clickGapMs;
    press (from);
    // The last step lands exactly on the end point: from 400 to 500 in 10 steps gives 410, 420, up
    // to 500.
    for (int i = 1; i <= steps; ++i)
        moveTo (from + (to - from) * ((float) i / (float) steps));
    release (to);
}

void RealWindow::wheel (juce::Point<float> p, const juce::MouseWheelDetails& w)
{
    // Moves the pointer to p and refreshes the global modifiers, as the wheel call takes no
    // modifiers itself.
    send (p, buttonsDown);
    time += eventGapMs;
    peer().handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, toPeer (p), time, w);
    pump (0);
}

bool RealWindow::key (const juce::KeyPress& k)
{
    const bool used = peer().handleKeyPress (k);
    pump (0);
    return used;
}

void RealWindow::pump (int milliseconds)
{
    // Plug-in builds permit no modal loops: step the message queue until the time is up.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    // The test comes last, so that pump (0) still makes one pass.
    do
    {
        pumpMessages();
        if (milliseconds > 0)
            juce::Thread::sleep (1);
    } while (juce::Time::getMillisecondCounter() < end);
}

} // namespace quorvel::ui::test
