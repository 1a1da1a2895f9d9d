#pragma once

#include "ui/graph/GraphGeometry.h"
#include "ui/graph/SketchFit.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace quorvel::ui
{

/** Writes the segment a-b into the stroke's columns (column c at x = plot x + c, NaN where nothing was
    drawn), one dB value per column in -18..+18; the lowest 4 px of the plot and below give -18. */
void addSketchSegment (std::vector<float>& columns, const GraphGeometry& geometry, juce::Point<float> a, juce::Point<float> b);

/** The drawn columns as (frequency, dB) points, in column order. */
std::vector<SketchPoint> sketchPoints (const std::vector<float>& columns, const GraphGeometry& geometry);

/** Each drawn column becomes the mean of the drawn columns within 12 of it; NaN stays NaN. */
std::vector<float> smoothSketchColumns (const std::vector<float>& columns);

/** The stroke as drawn: smoothed twice, a point every 4 columns, corners rounded at radius 10. */
juce::Path sketchPath (const std::vector<float>& columns, const GraphGeometry& geometry);

} // namespace quorvel::ui
