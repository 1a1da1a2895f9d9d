#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel::ui
{

/** What each wheel-driven control keeps between wheel events. */
struct WheelState
{
    /** Clock time of the last counted event, in milliseconds; 0 at start. */
    double lastEventMs = 0.0;
    /** Trackpad movement summed since the last step. */
    float accumulated = 0.0f;
};

/** Turns one mouse-wheel or trackpad event into a whole step: +1 for a downward (negative) movement,
    -1 for an upward one, 0 while trackpad movement is still adding up. Inertial events give 0. */
int wheelStep (WheelState& state, const juce::MouseWheelDetails& wheel);

/** The wheel's vertical movement, or its horizontal one when there is no vertical movement. */
float wheelDelta (const juce::MouseWheelDetails& wheel) noexcept;

} // namespace quorvel::ui
