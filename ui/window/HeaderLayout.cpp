/*
 * Places the header's texts by plain arithmetic, with the byline following the measured title and
 * the intensity texts following their bar.
 */
#include "ui/window/HeaderLayout.h"

#include <algorithm>

namespace quorvel::ui
{
HeaderTexts layoutHeaderTexts (int width, int height, float titleWidth, juce::Rectangle<float> intensityBar) noexcept
{
    const float h = (float) std::min (height, 44);
    const float textWidth = (float) std::max (width - 32, 0);
    // Capped at textWidth so that a long title leaves the byline a width of 0, not a negative one.
    const float a = std::min (textWidth, titleWidth + 4.0f);
    const auto& bar = intensityBar;

    HeaderTexts t;
    t.title = { 16.0f, 4.0f, textWidth, h };
    t.byline = { 16.0f + a, 5.5f, textWidth - a, h };
    t.intensityCaption = { bar.getX() - 8.0f - 70.0f, bar.getY(), 70.0f, bar.getHeight() };
    t.intensityValue = { bar.getRight() + 8.0f, bar.getY(), 44.0f, bar.getHeight() };
    return t;
}
} // namespace quorvel::ui
