#pragma once

#include "ui/scopes/LevelAnalysis.h"

#include <vector>

namespace quorvel::ui
{

/** The runs of columns whose values differ between two traces of one geometry, as half-open ranges;
    runs closer than gap columns are joined. Traces of different lengths or positions differ everywhere. */
std::vector<juce::Range<int>> changedColumnRuns (const LevelTrace& before, const LevelTrace& after, int gap);

/** The pixels that columns first to last (inclusive) of a trace can touch, with margin columns on each
    side for the joints, caps and line breaks of neighbouring columns. */
juce::Rectangle<int> columnDamage (const LevelTrace& trace, juce::Range<int> columns, int margin,
                                   juce::Rectangle<float> traceArea);

} // namespace quorvel::ui
