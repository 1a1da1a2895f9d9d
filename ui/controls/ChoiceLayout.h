#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace quorvel::ui
{

/** Horizontal spans of the segments of a segmented choice row. */
struct SegmentRow
{
    std::vector<juce::Range<float>> segments;

    /** The segment whose span [start, end) holds x, or -1. */
    int segmentAt (float x) const noexcept;
};

/** Segments as wide as their texts + 18 px, side by side without gaps, the row centred in width. */
SegmentRow layoutSegments (const std::vector<float>& textWidths, float width);

/** Left edge of a pill's text-and-chevron block, textWidth + 12 px wide, in a pill of the given width:
    6 px in from the side the justification names, else centred. */
float pillBlockLeft (float width, float textWidth, juce::Justification justification) noexcept;

/** index + step, kept within 0..count - 1. */
int steppedIndex (int index, int step, int count) noexcept;

} // namespace quorvel::ui
