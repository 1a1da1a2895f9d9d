/*
 * Pure geometry for choice controls, free of components, so that painting and hit-testing can
 * share the same numbers.
 */
#include "ui/controls/ChoiceLayout.h"

namespace quorvel::ui
{
namespace
{
constexpr float segmentPadding = 18.0f;
constexpr float pillInset = 6.0f;
// The chevron and its gap after the text.
constexpr float chevronSpace = 12.0f;
} // namespace

int SegmentRow::segmentAt (float x) const noexcept
{
    // Spans are half-open, so an x on a shared edge belongs to the right-hand segment.
    for (size_t i = 0; i < segments.size(); ++i)
        if (segments[i].contains (x))
            return (int) i;

    return -1;
}

SegmentRow layoutSegments (const std::vector<float>& textWidths, float width)
{
    float total = 0.0f;
    for (auto w : textWidths)
        total += w + segmentPadding;

    SegmentRow row;
    // Text widths 20 and 30 in a width of 100 total 86, so the row starts at 7 with spans 7 to 45
    // and 45 to 93.
    float x = (width - total) / 2.0f;
    for (auto w : textWidths)
    {
        row.segments.push_back (juce::Range<float>::withStartAndLength (x, w + segmentPadding));
        x += w + segmentPadding;
    }
    return row;
}

float pillBlockLeft (float width, float textWidth, juce::Justification justification) noexcept
{
    const float block = textWidth + chevronSpace;
    if (justification.testFlags (juce::Justification::left))
        return pillInset;
    if (justification.testFlags (juce::Justification::right))
        return width - pillInset - block;
    return width / 2.0f - block / 2.0f;
}

int steppedIndex (int index, int step, int count) noexcept
{
    // The inner jmax keeps the limits valid for an empty list, which yields 0.
    return juce::jlimit (0, juce::jmax (count - 1, 0), index + step);
}

} // namespace quorvel::ui
