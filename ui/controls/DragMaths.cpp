/*
 * Turns mouse movements and keys into normalised positions. The functions hold no state, so the
 * caller keeps the position between movements.
 */
#include "ui/controls/DragMaths.h"

#include <cmath>

namespace quorvel::ui
{

double dragProportion (double proportion, juce::Point<float> movement, bool followsWidth, int width,
                       double sensitivity, bool fine) noexcept
{
    // Screen y grows downwards, hence the minus. A movement of (10, -15) gives 25, which over 250
    // px is 0.1, or 0.0125 when fine.
    const double delta = followsWidth ? (double) movement.x : (double) movement.x - (double) movement.y;
    double span = juce::jmax (1.0, followsWidth ? (double) width : sensitivity);
    if (fine)
        span *= fineDragFactor;

    const double next = proportion + delta / span;
    // This comes before the clamp, which would let a NaN through.
    if (! std::isfinite (next))
        return proportion;
    return juce::jlimit (0.0, 1.0, next);
}

// Shift affects the arrows alone; the page keys return the same step with or without it.
std::optional<double> keyStep (const juce::KeyPress& key) noexcept
{
    const int code = key.getKeyCode();
    const double arrow = key.getModifiers().isShiftDown() ? 0.001 : 0.01;

    if (code == juce::KeyPress::pageUpKey)
        return 0.1;
    if (code == juce::KeyPress::pageDownKey)
        return -0.1;
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey)
        return arrow;
    if (code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey)
        return -arrow;
    return std::nullopt;
}

double steppedProportion (double proportion, double step) noexcept
{
    return juce::jlimit (0.0, 1.0, proportion + step);
}

} // namespace quorvel::ui
