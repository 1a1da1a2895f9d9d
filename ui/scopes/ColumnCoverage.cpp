/*
 * Measures, one pixel column at a time, how much of each pixel the area under a trace or the
 * trace's stroke covers. The area is cut at the column's edges and the trace's points, and each
 * straight piece is integrated exactly; the stroke is reduced to one vertical interval at each of
 * four x samples. Both add to the caller's array without clearing it, so it must hold rowEnd -
 * rowStart initialised values. columnSpan() gives the trace's own y range around a column, with no
 * stroke width added.
 */
#include "ui/scopes/ColumnCoverage.h"

#include <cmath>

namespace quorvel::ui
{
namespace
{
/** Integral from -infinity-side origin of the covered height of a row [0, depth) below an edge at t. */
float coveredIntegral (float t, float depth) noexcept
{
    // t runs down from the row's top: a negative t means full cover, one past depth adds nothing.
    // The difference of two integrals over their distance is the mean cover between them: for
    // depth 1 and t from 0 to 2 it is (0.5 - 0) / 2 = 0.25.
    if (t <= 0.0f)
        return depth * t;
    if (t < depth)
        return depth * t - 0.5f * t * t;
    return 0.5f * depth * depth;
}

/** Covered height of a row [0, depth) below an edge at t. */
float coveredHeight (float t, float depth) noexcept
{
    return juce::jlimit (0.0f, depth, depth - t);
}

// Needs at least two points. The index is clamped but t is not, so lastX() yields the last point
// with t = 1, while an x outside the line would extrapolate.
float yAt (const EvenPolyline& line, float x) noexcept
{
    const float u = (x - line.x0) / line.step;
    const int i = juce::jlimit (0, line.count - 2, (int) std::floor (u));
    const float t = u - (float) i;
    return line.y[i] + (line.y[i + 1] - line.y[i]) * t;
}

/** Adds one straight piece, width wide with the edge going from ya to yb, to the rows. */
void addPiece (float width, float ya, float yb, float bottom, int rowStart, int rowEnd, float* coverage)
{
    const float top = juce::jmin (ya, yb), low = juce::jmax (ya, yb);
    const int first = juce::jmax (rowStart, (int) std::floor (top));
    const int end = juce::jmin (rowEnd, (int) std::ceil (bottom));
    for (int r = first; r < end; ++r)
    {
        // bottom may cut the last row: at 10.25, row 10 is only 0.25 deep.
        const float depth = juce::jmin ((float) (r + 1), bottom) - (float) r;
        if (! (depth > 0.0f))
            continue;
        // Rows wholly below the edge are full. A nearly level edge is taken at its mid height,
        // since dividing by a tiny low - top would magnify rounding errors.
        float mean;
        if ((float) r >= low)
            mean = depth;
        else if (low - top < 1.0e-4f)
            mean = coveredHeight (0.5f * (ya + yb) - (float) r, depth);
        else
            mean = (coveredIntegral (low - (float) r, depth) - coveredIntegral (top - (float) r, depth)) / (low - top);
        coverage[r - rowStart] += width * mean;
    }
}

} // namespace

void addCoverageBelow (const EvenPolyline& line, float bottom, int column, int rowStart, int rowEnd, float* coverage)
{
    if (line.count < 2 || rowEnd <= rowStart)
        return;
    const float a = juce::jmax ((float) column, line.x0);
    const float b = juce::jmin ((float) column + 1.0f, line.lastX());
    if (! (b > a))
        return;

    // Starts at the segment that holds a: with x0 = 0 and step 0.4, column 3 starts in segment 7
    // and takes pieces 0.2, 0.4 and 0.4 wide.
    const int first = juce::jlimit (0, line.count - 2, (int) std::floor ((a - line.x0) / line.step));
    for (int i = first; i <= line.count - 2; ++i)
    {
        const float xi = line.x0 + line.step * (float) i;
        const float u = juce::jmax (a, xi), v = juce::jmin (b, xi + line.step);
        if (u >= b)
            break;
        if (v > u)
        {
            const float slope = (line.y[i + 1] - line.y[i]) / line.step;
            addPiece (v - u, line.y[i] + slope * (u - xi), line.y[i] + slope * (v - xi), bottom, rowStart, rowEnd, coverage);
        }
    }
}

void addStrokeCoverage (const EvenPolyline& line, float hw, int column, int rowStart, int rowEnd, float* coverage)
{
    if (line.count < 1 || rowEnd <= rowStart || ! (hw > 0.0f))
        return;

    // The points and segments within reach of the column, measured once for its four samples.
    const int first = juce::jmax (0, (int) std::floor (((float) column - hw - line.x0) / line.step));
    const int last = juce::jmin (line.count - 1, (int) std::ceil (((float) column + 1.0f + hw - line.x0) / line.step));
    constexpr int most = 64;
    struct Segment
    {
        float x, y, slope, half, reach, along, endY;
        bool flat;
    } segments[most];
    int count = 0;
    for (int i = first; i < last && count < most; ++i)
    {
        const float dy = line.y[i + 1] - line.y[i];
        const float length = std::sqrt (line.step * line.step + dy * dy);
        // For step 1, dy 1 and hw 1, the band's vertical half height (half) is 1.41, its corners
        // lean 0.71 past the points (reach) and its end cuts have slope -1 (along).
        segments[count++] = { line.x0 + line.step * (float) i, line.y[i], dy / line.step, hw * length / line.step,
                              hw * std::abs (dy) / length, dy != 0.0f ? -line.step / dy : 0.0f, line.y[i + 1], dy == 0.0f };
    }

    constexpr int samples = 4;
    for (int s = 0; s < samples; ++s)
    {
        const float x = (float) column + ((float) s + 0.5f) / (float) samples;
        bool hit = false;
        float lo = 0.0f, hi = 0.0f;
        // Everything found at one x merges into a single interval, so overlapping joints and
        // segments are not counted twice. The trace has one y per x, which keeps its stroke
        // unbroken along a vertical line.
        const auto take = [&] (float l, float h)
        {
            lo = hit ? juce::jmin (lo, l) : l;
            hi = hit ? juce::jmax (hi, h) : h;
            hit = true;
        };
        for (int i = first; i <= last; ++i)
        {
            const float d = x - (line.x0 + line.step * (float) i);
            if (std::abs (d) <= hw)
            {
                // Half the height of the round joint at distance d: hw 1 and d 0.6 give 0.8.
                const float e = std::sqrt (hw * hw - d * d);
                take (line.y[i] - e, line.y[i] + e);
            }
        }
        for (int k = 0; k < count; ++k)
        {
            // The band around the segment, cut square at its ends by the perpendiculars through its points.
            const auto& g = segments[k];
            const float dx = x - g.x;
            if (dx < -g.reach || dx > line.step + g.reach || (g.flat && (dx < 0.0f || dx > line.step)))
                continue;
            const float centre = g.y + g.slope * dx;
            float l = centre - g.half, h = centre + g.half;
            if (! g.flat)
            {
                // The two end cuts swap places with the sign of the slope, hence the min and max
                // below.
                const float endA = g.y + g.along * dx, endB = g.endY + g.along * (dx - line.step);
                l = juce::jmax (l, juce::jmin (endA, endB));
                h = juce::jmin (h, juce::jmax (endA, endB));
            }
            if (h > l)
                take (l, h);
        }
        if (! hit)
            continue;
        const int r0 = juce::jmax (rowStart, (int) std::floor (lo));
        const int r1 = juce::jmin (rowEnd, (int) std::ceil (hi));
        for (int r = r0; r < r1; ++r)
        {
            const float overlap = juce::jmin (hi, (float) (r + 1)) - juce::jmax (lo, (float) r);
            if (overlap > 0.0f)
                coverage[r - rowStart] += overlap / (float) samples;
        }
    }
}

juce::Range<float> columnSpan (const EvenPolyline& line, int column, float margin)
{
    if (line.count < 1)
        return {};
    const float a = juce::jmax ((float) column - margin, line.x0);
    const float b = juce::jmin ((float) column + 1.0f + margin, line.lastX());
    if (b < a)
        return {};
    if (line.count == 1)
        return { line.y[0], line.y[0] };

    // A straight segment has its extremes at its ends, so the two cut points and the trace points
    // between them are enough.
    float lo = juce::jmin (yAt (line, a), yAt (line, b));
    float hi = juce::jmax (yAt (line, a), yAt (line, b));
    const int i0 = juce::jmax (0, (int) std::ceil ((a - line.x0) / line.step));
    const int i1 = juce::jmin (line.count - 1, (int) std::floor ((b - line.x0) / line.step));
    for (int i = i0; i <= i1; ++i)
    {
        lo = juce::jmin (lo, line.y[i]);
        hi = juce::jmax (hi, line.y[i]);
    }
    return { lo, hi };
}

} // namespace quorvel::ui
