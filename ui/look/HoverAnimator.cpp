/*
 * Moves value to its target along a curve timed by the clock, not by counting refreshes. setTarget
 * records the start and attaches to the display on first use; refresh then recomputes value and
 * does nothing once it equals the target.
 */
#include "ui/look/HoverAnimator.h"

#include "ui/look/Clock.h"

namespace quorvel::ui
{

HoverAnimator::HoverAnimator (juce::Component& ownerIn, double durationSeconds)
    : duration (durationSeconds), owner (ownerIn)
{
}

void HoverAnimator::setTarget (bool on)
{
    const float t = on ? 1.0f : 0.0f;
    if (t == target)
        return;

    target = t;
    // A reversal in mid-move starts from the current amount, so the value does not jump.
    from = value;
    startSeconds = clockSeconds();
    currentDuration = on ? duration : 0.65 * duration;

    if (vblank == nullptr)
        vblank = std::make_unique<juce::VBlankAttachment> (&owner, [this] { refresh(); });
}

void HoverAnimator::refresh()
{
    if (value == target)
        return;

    // A move of no duration (or one whose clock went backwards past its start) ends at once.
    const double p = currentDuration > 0.0 ? (clockSeconds() - startSeconds) / currentDuration : 1.0;

    if (p >= 1.0)
    {
        value = target;
    }
    else
    {
        const double q = juce::jlimit (0.0, 1.0, p);
        // Halfway through a move from 0 to 1, eased is 1 - 0.125 = 0.875.
        const double eased = 1.0 - std::pow (1.0 - q, 3.0);
        value = from + (target - from) * (float) eased;
    }

    owner.repaint();
}

} // namespace quorvel::ui
