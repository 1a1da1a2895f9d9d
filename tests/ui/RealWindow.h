#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel::ui::test
{

/** Puts a component in a real top-level window on the display and delivers mouse, wheel and key events
    through the window's peer, so that hit tests, focus, double-click detection and modal states are the
    framework's own. Positions are in the content component's coordinates. Needs a display (the tests
    run under a virtual X server). */
class RealWindow
{
public:
    /** Shows content, at its current size, in a window of its own. */
    explicit RealWindow (juce::Component& content);
    ~RealWindow();

    /** Whether the window has a peer on a display. */
    bool isShowing() const;
    juce::ComponentPeer& peer() const;

    /** Keyboard modifiers held during the following events (Shift, Ctrl, Alt). */
    void holdKeys (juce::ModifierKeys keys);

    void press (juce::Point<float> p, juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier);
    void moveTo (juce::Point<float> p);
    void release (juce::Point<float> p);
    /** A press and release at p, far enough in time from the previous click not to make a double-click. */
    void click (juce::Point<float> p, juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier);
    void rightClick (juce::Point<float> p) { click (p, juce::ModifierKeys::rightButtonModifier); }
    void doubleClick (juce::Point<float> p);
    /** A press at from, a drag through the given number of equal steps to to, and a release there. */
    void drag (juce::Point<float> from, juce::Point<float> to, int steps = 10);
    void wheel (juce::Point<float> p, const juce::MouseWheelDetails& wheel);
    /** A key press delivered to the focused component, as the window's peer gets it. */
    bool key (const juce::KeyPress& key);

    /** Delivers pending messages for the given time. */
    static void pump (int milliseconds = 20);

private:
    void send (juce::Point<float> p, juce::ModifierKeys buttons);
    juce::Point<float> toPeer (juce::Point<float> p) const;

    juce::Component& content;
    juce::ModifierKeys buttonsDown, keysHeld;
    juce::int64 time = 0;
};

} // namespace quorvel::ui::test
