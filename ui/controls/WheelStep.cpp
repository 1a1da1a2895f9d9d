#include "ui/controls/WheelStep.h"

#include "ui/look/Clock.h"

namespace quorvel::ui
{
namespace
{
// Trackpad events closer together than this belong to one gesture and add up.
constexpr double gestureGapMs = 120.0;
// Summed trackpad movement that makes one step.
constexpr float stepThreshold = 0.08f;
} // namespace

int wheelStep (WheelState& state, const juce::MouseWheelDetails& wheel)
{
    float d = wheelDelta (wheel);
    if (wheel.isInertial || d == 0.0f)
        return 0;

    const double now = clockSeconds() * 1000.0;
    const double previous = state.lastEventMs;
    state.lastEventMs = now;

    if (wheel.isSmooth && now - previous <= gestureGapMs)
    {
        state.accumulated += d;
        d = state.accumulated;
        if (std::abs (d) < stepThreshold)
            return 0;
    }

    state.accumulated = 0.0f;
    return d < 0.0f ? 1 : -1;
}

float wheelDelta (const juce::MouseWheelDetails& wheel) noexcept
{
    return wheel.deltaY != 0.0f ? wheel.deltaY : wheel.deltaX;
}

} // namespace quorvel::ui
