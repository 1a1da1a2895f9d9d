#pragma once

#include <juce_core/juce_core.h>

namespace quorvel::ui
{

/** A trace in device pixels: point i at (x0 + i * step, y[i]), count points, step > 0. */
struct EvenPolyline
{
    float x0 = 0.0f, step = 1.0f;
    const float* y = nullptr;
    int count = 0;

    float lastX() const noexcept { return x0 + step * (float) (count - 1); }
};

/** Adds to coverage[r - rowStart], for the rows r of [rowStart, rowEnd) in pixel column `column`, the
    part of each pixel that lies below the polyline, between its first and last x and above bottom:
    the exact area, as a box filter sees it. */
void addCoverageBelow (const EvenPolyline& line, float bottom, int column, int rowStart, int rowEnd, float* coverage);

/** Adds the part of each pixel covered by the polyline stroked halfWidth to either side with round
    joints and ends, exact down each row and sampled at four points across the column. */
void addStrokeCoverage (const EvenPolyline& line, float halfWidth, int column, int rowStart, int rowEnd, float* coverage);

/** The lowest and highest y of the polyline over [column - margin, column + 1 + margin]; empty when the
    polyline does not reach that far. */
juce::Range<float> columnSpan (const EvenPolyline& line, int column, float margin);

/** The 0 ... 256 weight the renderer blends a pixel of this coverage with; 256 and more mean fully. */
inline int coverageLevel (float coverage) noexcept
{
    return juce::jlimit (0, 256, (int) (coverage * 256.0f + 0.5f));
}

} // namespace quorvel::ui
