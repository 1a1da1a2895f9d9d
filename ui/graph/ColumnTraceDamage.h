#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace quorvel::ui
{

/** Where a trace drawn through one height per pixel column (column i at x0 + i) can change its pixels
    when its heights go from before to after. Per strip of columns: the strip's width, and the span of
    both frames' heights over the strip and its neighbouring columns, widened by margin (what a stroke,
    its mitres and the edge smoothing reach beyond the points), clipped to limit. A trace that was not
    drawn before, or had another number of columns, may have changed anywhere in limit. */
void addColumnTraceDamage (juce::RectangleList<int>& damage, const std::vector<float>& before, const std::vector<float>& after,
                     float x0, juce::Rectangle<int> limit, int stripWidth = 32, int margin = 5);

} // namespace quorvel::ui
