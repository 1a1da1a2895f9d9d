/*
 * Keeps a freehand stroke as one dB value per pixel column and converts it for fitting and for
 * drawing. Mouse segments enter through addSketchSegment; sketchPoints passes the raw columns on
 * to the fit, while sketchPath smooths a copy for display.
 */
#include "ui/graph/SketchStroke.h"

#include <cmath>

namespace quorvel::ui
{

void addSketchSegment (std::vector<float>& columns, const GraphGeometry& geometry, juce::Point<float> a, juce::Point<float> b)
{
    const auto& plot = geometry.plot;
    columns.resize ((size_t) juce::roundToInt (plot.getWidth()) + 1, std::numeric_limits<float>::quiet_NaN());

    const int c = juce::roundToInt (a.x - plot.getX()), d = juce::roundToInt (b.x - plot.getX());
    for (int i = juce::jmax (juce::jmin (c, d), 0); i <= juce::jmin (juce::jmax (c, d), (int) columns.size() - 1); ++i)
    {
        // The loop is clipped to the plot but c and d are not, so a segment entering from outside
        // keeps its slope. From column 10 at y 100 to column 14 at y 120, column 12 gets 110. A
        // vertical segment takes its end point, avoiding a division by zero.
        const float y = c == d ? b.y : a.y + (b.y - a.y) * (float) (i - c) / (float) (d - c);
        // The floor is reachable whatever the zoom.
        columns[(size_t) i] = y >= geometry.plotBottom() - 4.0f ? -18.0f : juce::jlimit (-18.0f, 18.0f, geometry.dbAt (y));
    }
}

std::vector<SketchPoint> sketchPoints (const std::vector<float>& columns, const GraphGeometry& geometry)
{
    std::vector<SketchPoint> points;
    for (size_t c = 0; c < columns.size(); ++c)
        if (! std::isnan (columns[c]))
            points.push_back ({ geometry.frequencyAt (geometry.plot.getX() + (float) c), columns[c] });
    return points;
}

std::vector<float> smoothSketchColumns (const std::vector<float>& columns)
{
    const int n = (int) columns.size();
    std::vector<float> out (columns.size(), std::numeric_limits<float>::quiet_NaN());
    for (int i = 0; i < n; ++i)
    {
        if (std::isnan (columns[(size_t) i]))
            continue;
        float sum = 0.0f;
        int count = 0;
        // Reads the input and writes to out, so means already computed do not feed later ones.
        // Column i itself is drawn, so count is at least 1.
        for (int k = juce::jmax (0, i - 12); k <= juce::jmin (n - 1, i + 12); ++k)
            if (! std::isnan (columns[(size_t) k]))
            {
                sum += columns[(size_t) k];
                ++count;
            }
        out[(size_t) i] = sum / (float) count;
    }
    return out;
}

juce::Path sketchPath (const std::vector<float>& columns, const GraphGeometry& geometry)
{
    const auto smooth = smoothSketchColumns (smoothSketchColumns (columns));
    juce::Path path;
    bool inPiece = false;
    for (size_t i = 0; i < smooth.size(); ++i)
    {
        if (std::isnan (smooth[i]))
        {
            inPiece = false;
            continue;
        }
        const bool lastOfPiece = i + 1 == smooth.size() || std::isnan (smooth[i + 1]);
        // The first and last columns of a piece are kept whatever their index, so thinning does
        // not shorten the stroke.
        if (inPiece && ! lastOfPiece && i % 4 != 0)
            continue;
        const juce::Point<float> p (geometry.plot.getX() + (float) i, geometry.yFor (smooth[i]));
        if (inPiece)
            path.lineTo (p);
        else
            path.startNewSubPath (p);
        inPiece = true;
    }
    return path.createPathWithRoundedCorners (10.0f);
}

} // namespace quorvel::ui
