/*
 * Compares two traces column by column and turns the stretches that differ into pixel rectangles,
 * so that a scope can repaint those strips alone. changedColumnRuns gives half-open column ranges,
 * and columnDamage widens one such range by a margin and spans the full height of the trace area.
 */
#include "ui/scopes/TraceDamage.h"

#include <cmath>

namespace quorvel::ui
{
namespace
{
bool sameColumn (const LevelColumn& a, const LevelColumn& b) noexcept
{
    return a.in == b.in && a.out == b.out && a.delta == b.delta;
}
} // namespace

std::vector<juce::Range<int>> changedColumnRuns (const LevelTrace& before, const LevelTrace& after, int gap)
{
    const int n = (int) after.columns.size();
    if ((int) before.columns.size() != n || before.start != after.start || before.step != after.step)
        return n > 0 ? std::vector<juce::Range<int>> { { 0, n } } : std::vector<juce::Range<int>> {};

    std::vector<juce::Range<int>> runs;
    for (int k = 0; k < n; ++k)
    {
        if (sameColumn (before.columns[(size_t) k], after.columns[(size_t) k]))
            continue;
        // The distance counts from the end of the last run: with gap 16, changes at columns 10 and
        // 25 join (25 - 11 = 14), while 10 and 27 stay apart (16).
        if (! runs.empty() && k - runs.back().getEnd() < gap)
            runs.back().setEnd (k + 1);
        else
            runs.push_back ({ k, k + 1 });
    }
    return runs;
}

juce::Rectangle<int> columnDamage (const LevelTrace& trace, juce::Range<int> columns, int margin,
                                   juce::Rectangle<float> traceArea)
{
    const float left = trace.start + (float) (columns.getStart() - margin) * trace.step;
    const float right = trace.start + (float) (columns.getEnd() - 1 + margin) * trace.step;
    const int x0 = (int) std::floor (left), x1 = (int) std::ceil (right);
    const int y0 = (int) std::floor (traceArea.getY()) - 1, y1 = (int) std::ceil (traceArea.getBottom()) + 1;
    return { x0, y0, x1 - x0, y1 - y0 };
}

} // namespace quorvel::ui
