/*
 * Maps elapsed time to an eased reveal amount and back, and derives opacity and offset from that
 * amount.
 */
#include "ui/window/PanelReveal.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace quorvel::ui
{

float panelRevealAmount (double elapsedMs) noexcept
{
    const double t = juce::jlimit (0.0, 1.0, elapsedMs / panelRevealMs);
    return (float) (1.0 - std::pow (1.0 - t, 3.0));
}

double panelRevealElapsedFor (float amount) noexcept
{
    const double a = juce::jlimit (0.0, 1.0, (double) amount);
    // Inverts panelRevealAmount: 110 ms gives 0.875, and 0.875 gives 110 ms again.
    return (1.0 - std::cbrt (1.0 - a)) * panelRevealMs;
}

float panelRevealOpacity (float amount) noexcept
{
    return 0.25f + 0.75f * amount;
}

float panelRevealOffsetX (float amount) noexcept
{
    return -(1.0f - amount) * 16.0f;
}

} // namespace quorvel::ui
