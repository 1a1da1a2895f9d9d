#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quorvel::ui
{

/** Where the root paints the header's texts, in root coordinates. */
struct HeaderTexts
{
    juce::Rectangle<float> title, byline, intensityCaption, intensityValue;
};

/** For a root width x height, with h = min(height, 44) and t = max(width - 32, 0): the title in
    (16, 4, t, h); with a = min(t, titleWidth + 4) the byline in (16 + a, 5.5, t - a, h); the
    "INTENSITY" caption 70 wide, ending 8 left of the intensity bar, and its value 44 wide, from 8 right
    of the bar, both in the bar's rows. */
HeaderTexts layoutHeaderTexts (int width, int height, float titleWidth, juce::Rectangle<float> intensityBar) noexcept;

} // namespace quorvel::ui
