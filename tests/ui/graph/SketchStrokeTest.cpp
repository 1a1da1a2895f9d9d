#include "ui/graph/SketchStroke.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvel::ui
{
namespace
{
const ViewRange fullView { -18.0f, 18.0f, 6.0f, -36.0f, 36.0f, 20.0f, 20000.0f, -18.0f, 18.0f };

// A 200 x 180 plot: columns 0..200, 5 px per dB, the plot's bottom at y 212.
const GraphGeometry plot200 (212.0f, 236.0f, fullView);

TEST (SketchStroke, ASegmentFillsEveryColumnItCrossesWithItsInterpolatedLevel)
{
    std::vector<float> columns;
    addSketchSegment (columns, plot200, { 16.0f, plot200.yFor (10.0f) }, { 26.0f, plot200.yFor (0.0f) });
    ASSERT_EQ (columns.size(), 201u);
    for (int c = 0; c < 201; ++c)
    {
        SCOPED_TRACE (c);
        if (c < 10 || c > 20)
            EXPECT_TRUE (std::isnan (columns[(size_t) c]));
        else
            EXPECT_NEAR (columns[(size_t) c], 10.0f - (float) (c - 10), 1.0e-4f);
    }

    // Drawn backwards over part of it: the newer segment wins where they meet.
    addSketchSegment (columns, plot200, { 21.0f, plot200.yFor (-6.0f) }, { 16.0f, plot200.yFor (-6.0f) });
    EXPECT_NEAR (columns[10], -6.0f, 1.0e-4f);
    EXPECT_NEAR (columns[15], -6.0f, 1.0e-4f);
    EXPECT_NEAR (columns[16], 4.0f, 1.0e-4f); // beyond the second segment, as the first left it
}

TEST (SketchStroke, LevelsAreClampedAndTheLowestFourPixelsGiveTheFloorAtAnyZoom)
{
    auto zoomed = fullView;
    zoomed.bottomDb = -6.0f;
    zoomed.topDb = 6.0f;
    const GraphGeometry zoomedPlot (212.0f, 236.0f, zoomed);
    const struct
    {
        const char* name;
        const GraphGeometry& geometry;
        float y, expected;
    } cases[] = {
        { "above the plot", plot200, 0.0f, 18.0f },
        { "far below the plot", plot200, 400.0f, -18.0f },
        { "4 px above the bottom", plot200, 208.0f, -18.0f },
        { "5 px above the bottom", plot200, 207.0f, plot200.dbAt (207.0f) },
        { "zoomed, near the bottom", zoomedPlot, 209.0f, -18.0f },
        { "zoomed, just above the floor zone", zoomedPlot, 207.0f, zoomedPlot.dbAt (207.0f) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<float> columns;
        addSketchSegment (columns, c.geometry, { 50.0f, c.y }, { 50.0f, c.y });
        EXPECT_NEAR (columns[44], c.expected, 1.0e-4f);
    }
}

TEST (SketchStroke, ColumnsOutsideThePlotAreIgnored)
{
    std::vector<float> columns;
    addSketchSegment (columns, plot200, { -100.0f, 100.0f }, { 400.0f, 100.0f });
    for (const float v : columns)
        EXPECT_FALSE (std::isnan (v));
    EXPECT_EQ (columns.size(), 201u);
}

TEST (SketchStroke, SmoothingAveragesTheDrawnColumnsWithinTwelveAndKeepsGaps)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> v (40, nan);
    for (int i = 0; i < 20; ++i)
        v[(size_t) i] = (float) i;
    v[30] = 5.0f;

    const auto s = smoothSketchColumns (v);
    ASSERT_EQ (s.size(), v.size());
    EXPECT_FLOAT_EQ (s[0], 6.0f);         // mean of 0..12
    EXPECT_FLOAT_EQ (s[10], 9.5f);        // mean of 0..19: the gap does not count
    EXPECT_FLOAT_EQ (s[19], (169.0f + 5.0f) / 14.0f); // 7..19 and column 30
    EXPECT_TRUE (std::isnan (s[20]));
    EXPECT_FLOAT_EQ (s[30], (18.0f + 19.0f + 5.0f) / 3.0f);
}

TEST (SketchStroke, PointsCoverOnlyTheFrequenciesVisibleWhileDrawing)
{
    auto zoomed = fullView;
    zoomed.freqLoHz = 200.0f;
    zoomed.freqHiHz = 2000.0f;
    const GraphGeometry zoomedPlot (212.0f, 236.0f, zoomed);
    std::vector<float> columns;
    addSketchSegment (columns, zoomedPlot, { 6.0f, 100.0f }, { 206.0f, 100.0f });

    const auto points = sketchPoints (columns, zoomedPlot);
    ASSERT_EQ (points.size(), 201u);
    EXPECT_FLOAT_EQ (points.front().hz, 200.0f);
    EXPECT_NEAR (points.back().hz, 2000.0f, 0.01f);
    EXPECT_NEAR (points[100].hz, 200.0f * std::sqrt (10.0f), 0.01f);
    for (size_t i = 1; i < points.size(); ++i)
        EXPECT_LT (points[i - 1].hz, points[i].hz);
}

TEST (SketchStroke, ThePathHasOnePieceForEachRunOfDrawnColumns)
{
    std::vector<float> columns;
    addSketchSegment (columns, plot200, { 10.0f, 50.0f }, { 60.0f, 50.0f });
    addSketchSegment (columns, plot200, { 100.0f, 150.0f }, { 150.0f, 150.0f });
    const auto path = sketchPath (columns, plot200);

    int pieces = 0;
    for (juce::Path::Iterator it (path); it.next();)
        if (it.elementType == juce::Path::Iterator::startNewSubPath)
            ++pieces;
    EXPECT_EQ (pieces, 2);
    const auto bounds = path.getBounds();
    EXPECT_NEAR (bounds.getX(), 10.0f, 0.5f);
    EXPECT_NEAR (bounds.getRight(), 150.0f, 0.5f);
    EXPECT_NEAR (bounds.getY(), 50.0f, 0.5f);
    EXPECT_NEAR (bounds.getBottom(), 150.0f, 0.5f);
}

} // namespace
} // namespace quorvel::ui
