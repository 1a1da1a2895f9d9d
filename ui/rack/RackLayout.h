#pragma once

#include "engine/dsp/ModuleOrder.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

namespace quorvel::ui
{

/** The rack's items: the two EQ tiles at its ends and the four column slots between them. */
struct RackLayout
{
    juce::Rectangle<int> leftTile, rightTile;
    /** The display positions from left to right. */
    std::array<juce::Rectangle<int>, 4> slots;
};

/** Tiles of at most 104 px at both ends, the rest shared by four slots of a quarter each, the last one
    taking the remainder. */
RackLayout layoutRack (int w, int h);

/** The display position (0..3) for a dragged column whose centre is at x: the number of slots 1..3
    whose left edge lies at or left of it. */
int dragTargetPosition (const std::array<juce::Rectangle<int>, 4>& slots, float centreX);

/** order with module taken out and put back at position. */
ModuleOrder previewOrder (const ModuleOrder& order, int module, int position);

/** The dragged column's left edge, kept between the first slot's left edge and the last slot's right edge. */
float clampDragX (const std::array<juce::Rectangle<int>, 4>& slots, float x, int columnWidth);

/** A horizontal span [start, end) of a column as it is drawn. */
struct Span
{
    float start, end;
};

/** The gaps of at least 1 px between left, the spans sorted by start, and right: where the rack shows
    holes while a column floats. */
std::vector<Span> rackHoles (std::array<Span, 4> spans, float left, float right);

} // namespace quorvel::ui
