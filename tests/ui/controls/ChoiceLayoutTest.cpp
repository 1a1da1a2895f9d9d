/*
 * Checks the pixel geometry and index arithmetic of a choice control with plain numbers and no
 * window. The expected values rest on 18 px of padding per segment, and on a pill block 12 px
 * wider than its text that keeps 6 px from the pill's edge.
 */
#include "ui/controls/ChoiceLayout.h"

#include <gtest/gtest.h>

namespace quorvel::ui
{
namespace
{

TEST (ChoiceLayout, SegmentsAreTextWidthsPlusPaddingCentredWithoutGaps)
{
    // Two texts of 24 and 30 px make a row of 24 + 30 + 36 = 90 px, centred in 200: from 55 to 145.
    const auto row = layoutSegments ({ 24.0f, 30.0f }, 200.0f);
    ASSERT_EQ (row.segments.size(), 2u);
    EXPECT_FLOAT_EQ (row.segments[0].getStart(), 55.0f);
    EXPECT_FLOAT_EQ (row.segments[0].getLength(), 42.0f);
    EXPECT_FLOAT_EQ (row.segments[1].getStart(), 97.0f);
    EXPECT_FLOAT_EQ (row.segments[1].getEnd(), 145.0f);
}

TEST (ChoiceLayout, SegmentAtFindsHalfOpenSpans)
{
    // The segments run from 55 to 97 and from 97 to 145. A shared edge belongs to the segment on
    // its right, so 97 gives 1, while the row's own end at 145 gives -1.
    const auto row = layoutSegments ({ 24.0f, 30.0f }, 200.0f);
    struct Case
    {
        float x;
        int index;
    } cases[] = { { 0.0f, -1 }, { 54.9f, -1 }, { 55.0f, 0 }, { 96.9f, 0 }, { 97.0f, 1 },
                  { 144.9f, 1 }, { 145.0f, -1 }, { 199.0f, -1 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.x);
        EXPECT_EQ (row.segmentAt (c.x), c.index);
    }
}

TEST (ChoiceLayout, RowWiderThanTheSelectorOverhangsBothSides)
{
    // Each segment is 40 + 18 = 58 px, so the row of 116 px starts at (60 - 116) / 2 = -28 and the
    // segments meet at 30.
    const auto row = layoutSegments ({ 40.0f, 40.0f }, 60.0f);
    EXPECT_FLOAT_EQ (row.segments[0].getStart(), -28.0f);
    EXPECT_FLOAT_EQ (row.segments[1].getEnd(), 88.0f);
    EXPECT_EQ (row.segmentAt (30.0f), 1);

    EXPECT_TRUE (layoutSegments ({}, 100.0f).segments.empty());
    EXPECT_EQ (layoutSegments ({}, 100.0f).segmentAt (50.0f), -1);
}

TEST (ChoiceLayout, PillBlockFollowsTheJustification)
{
    // Text 40 px wide: a block of 52 px in a pill 100 px wide.
    EXPECT_FLOAT_EQ (pillBlockLeft (100.0f, 40.0f, juce::Justification::centredRight), 42.0f);
    EXPECT_FLOAT_EQ (pillBlockLeft (100.0f, 40.0f, juce::Justification::centredLeft), 6.0f);
    EXPECT_FLOAT_EQ (pillBlockLeft (100.0f, 40.0f, juce::Justification::centred), 24.0f);
}

TEST (ChoiceLayout, SteppedIndexStaysWithinTheEntries)
{
    EXPECT_EQ (steppedIndex (0, 1, 4), 1);
    EXPECT_EQ (steppedIndex (3, 1, 4), 3);
    EXPECT_EQ (steppedIndex (0, -1, 4), 0);
    EXPECT_EQ (steppedIndex (2, -1, 4), 1);
    // With no entries the result is 0, not -1.
    EXPECT_EQ (steppedIndex (0, 1, 0), 0);
}

} // namespace
} // namespace quorvel::ui
