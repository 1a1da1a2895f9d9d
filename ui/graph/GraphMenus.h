#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quorvel::ui
{

class FilterGraph;

/** The context menu of a band's handle at a point of the graph: bypass, shape, copy, delete. */
void showBandMenu (FilterGraph& graph, int band, juce::Point<float> at);

/** The context menu of the graph's background at a point: paste, select all, reset zoom. */
void showBackgroundMenu (FilterGraph& graph, juce::Point<float> at);

} // namespace quorvel::ui
