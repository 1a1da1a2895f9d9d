/*
 * Checks column coverage against shares worked out by hand: the area below a trace, a round-ended
 * stroke, the span a trace takes within a column, and the integer level made from a share. Traces
 * are evenly spaced points, given by a start x, a step and their y values. Rows count downwards,
 * so the area below a trace lies at larger row numbers. The coverage functions write into the
 * caller's buffer, which is zeroed before each call.
 */
#include "ui/scopes/ColumnCoverage.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvel::ui
{
namespace
{
std::vector<float> coverageBelow (const std::vector<float>& ys, float x0, float step, float bottom, int column, int rows)
{
    // Starting from zero makes the result the contribution of this one call.
    std::vector<float> cover ((size_t) rows, 0.0f);
    addCoverageBelow ({ x0, step, ys.data(), (int) ys.size() }, bottom, column, 0, rows, cover.data());
    return cover;
}

TEST (ColumnCoverage, TheAreaBelowATraceCoversEachPixelByItsExactShare)
{
    // A pixel's share is the part of its square between the trace and bottom. In the first case
    // the area runs from y = 10.25 to 14.5, so row 10 gets 0.75 and row 14 gets 0.5. In the fourth
    // the trace begins at x = 3.5, so column 3 is filled over half its width.
    struct Case
    {
        const char* name;
        std::vector<float> ys;
        float x0, step, bottom;
        int column;
        std::vector<float> expected; // rows 8 to 15
    } cases[] = {
        { "flat edge a quarter into row 10, bottom half into row 14", { 10.25f, 10.25f, 10.25f }, 0.0f, 4.0f, 14.5f, 3,
          { 0, 0, 0.75f, 1, 1, 1, 0.5f, 0 } },
        // y = 10 + 2 (x - 3): row 10 keeps a triangle of 1/4, row 11 all but one of 1/4.
        { "edge falling two rows across the column", { 10.0f, 12.0f }, 3.0f, 1.0f, 16.0f, 3, { 0, 0, 0.25f, 0.75f, 1, 1, 1, 1 } },
        { "two pieces in one column, down and up again", { 10.0f, 12.0f, 10.0f }, 3.0f, 0.5f, 16.0f, 3,
          { 0, 0, 0.25f, 0.75f, 1, 1, 1, 1 } },
        { "trace starting half way into the column", { 9.0f, 9.0f }, 3.5f, 2.0f, 16.0f, 3, { 0, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f } },
        { "column right of the trace", { 9.0f, 9.0f }, 0.0f, 2.0f, 16.0f, 2, { 0, 0, 0, 0, 0, 0, 0, 0 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto cover = coverageBelow (c.ys, c.x0, c.step, c.bottom, c.column, 16);
        // The expected list starts at row 8, hence the offset of 8 in its index.
        for (int r = 8; r < 16; ++r)
            EXPECT_NEAR (cover[(size_t) r], c.expected[(size_t) r - 8], 1.0e-5f) << "row " << r;
        for (int r = 0; r < 8; ++r)
            EXPECT_EQ (cover[(size_t) r], 0.0f) << "row " << r;
    }
}

TEST (ColumnCoverage, AStrokeCoversItsWidthAcrossEachRowAndEndsRound)
{
    // With 0.8 px to either side, the stroke around y = 10.5 fills 9.7 to 11.3: 0.3 of row 9, all
    // of row 10 and 0.3 of row 11.
    const std::vector<float> flat { 10.5f, 10.5f, 10.5f, 10.5f };
    const EvenPolyline line { 0.0f, 1.1f, flat.data(), 4 };
    std::vector<float> cover (16, 0.0f);
    addStrokeCoverage (line, 0.8f, 1, 0, 16, cover.data());
    EXPECT_NEAR (cover[9], 0.3f, 1.0e-5f);
    EXPECT_NEAR (cover[10], 1.0f, 1.0e-5f);
    EXPECT_NEAR (cover[11], 0.3f, 1.0e-5f);
    EXPECT_EQ (cover[8] + cover[12], 0.0f);

    // A vertical run of the trace is as wide as the stroke: every row it passes is covered about 1.6 px / 1 px.
    const std::vector<float> cliff { 4.0f, 4.0f, 14.0f, 14.0f };
    // A step of 0.01 puts all four points within the first 0.03 px of column 0, so the rise from 4
    // to 14 is nearly vertical. Row 8 is far from both of its ends.
    const EvenPolyline steep { 0.0f, 0.01f, cliff.data(), 4 };
    std::fill (cover.begin(), cover.end(), 0.0f);
    addStrokeCoverage (steep, 0.8f, 0, 0, 16, cover.data());
    EXPECT_NEAR (cover[8], 0.75f, 1.0e-5f) << "three of the column's four samples lie within 0.8 px of the cliff";

    // The round end at x = 3 reaches 0.8 px further: three of column 3's samples, none of column 4's.
    const EvenPolyline ending { 0.0f, 1.0f, flat.data(), 4 };
    std::fill (cover.begin(), cover.end(), 0.0f);
    addStrokeCoverage (ending, 0.8f, 3, 0, 16, cover.data());
    EXPECT_NEAR (cover[10], 0.75f, 1.0e-3f);
    std::fill (cover.begin(), cover.end(), 0.0f);
    // The stroke ends at x = 3 + 0.8 = 3.8, short of column 4's left edge.
    addStrokeCoverage (ending, 0.8f, 4, 0, 16, cover.data());
    for (const float c : cover)
        EXPECT_EQ (c, 0.0f);
}

TEST (ColumnCoverage, SpansAndLevels)
{
    // The points are (0, 10), (2, 20) and (4, 5). Column 0 covers x = 0 to 1, where the trace
    // climbs from 10 to 15. A margin of 1 widens column 2 to x = 1 to 4, which takes in the peak
    // of 20 and the end at 5. Column 9 lies past the last point even with its margin, so its span
    // is empty.
    const std::vector<float> ys { 10.0f, 20.0f, 5.0f };
    const EvenPolyline line { 0.0f, 2.0f, ys.data(), 3 };
    EXPECT_EQ (columnSpan (line, 0, 0.0f), juce::Range<float> (10.0f, 15.0f));
    EXPECT_EQ (columnSpan (line, 1, 0.0f), juce::Range<float> (15.0f, 20.0f));
    EXPECT_EQ (columnSpan (line, 2, 1.0f), juce::Range<float> (5.0f, 20.0f));
    EXPECT_TRUE (columnSpan (line, 9, 1.0f).isEmpty());

    // Shares map to 0 to 256, not 255: 0.5 * 256 = 128. Shares outside 0 to 1 are clamped first.
    EXPECT_EQ (coverageLevel (0.0f), 0);
    EXPECT_EQ (coverageLevel (0.5f), 128);
    EXPECT_EQ (coverageLevel (1.0f), 256);
    EXPECT_EQ (coverageLevel (1.7f), 256);
    EXPECT_EQ (coverageLevel (-0.2f), 0);
}

} // namespace
} // namespace quorvel::ui
