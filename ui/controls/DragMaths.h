#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace quorvel::ui
{

/** Design pixels of dx - dy that move a knob or value field over its whole range. */
inline constexpr double dragSensitivity = 250.0;
/** A Shift drag moves this many times more finely. */
inline constexpr double fineDragFactor = 8.0;

/** The normalised drag position after one mouse movement (dx, dy): bars follow dx over their width in
    pixels, other styles follow dx - dy (right and up increase) over the sensitivity; fine makes the
    span 8 times larger. The result is clamped to 0..1, so a reversal leaves an end at once. A width or
    sensitivity below 1 px counts as 1 px, and a non-finite movement leaves the position as it is. */
double dragProportion (double proportion, juce::Point<float> movement, bool followsWidth, int width,
                       double sensitivity, bool fine) noexcept;

/** The normalised step of a step key: Page Up/Down 0.1, arrows 0.01 (0.001 with Shift; Up and Right
    increase). Nothing for other keys. */
std::optional<double> keyStep (const juce::KeyPress& key) noexcept;

/** The proportion after a step, clamped to 0..1. */
double steppedProportion (double proportion, double step) noexcept;

} // namespace quorvel::ui
