/*
 * Covers the two steps from a pair of level traces to the area to repaint. changedColumnRuns
 * compares the traces column by column and returns half-open runs of changed columns, merging runs
 * that lie close together. columnDamage then turns one run of columns into a rectangle of whole
 * pixels.
 */
#include "ui/scopes/TraceDamage.h"

#include <gtest/gtest.h>

namespace quorvel::ui
{
namespace
{
LevelTrace traceOf (std::vector<float> inputs)
{
    // Each input value goes into a column's first two fields and the added part stays 0, so traces
    // built here differ just where their inputs do.
    LevelTrace t;
    for (const float v : inputs)
        t.columns.push_back ({ v, v, 0.0f });
    t.start = 34.0f;
    t.step = 1.0f;
    return t;
}

std::vector<juce::Range<int>> runs (const LevelTrace& a, const LevelTrace& b, int gap)
{
    return changedColumnRuns (a, b, gap);
}

TEST (TraceDamage, ChangedColumnsFormRunsJoinedAcrossSmallGaps)
{
    const auto before = traceOf ({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 });
    struct Case
    {
        const char* name;
        std::vector<float> after;
        // Counted in unchanged columns between two changes, and a run joins the next when fewer
        // than this lie between. With 2, changes at 1 and 3 leave one between and form { 1, 4 },
        // while changes at 0 and 3 leave two and stay apart.
        int gap;
        std::vector<juce::Range<int>> expected;
    } cases[] = {
        { "nothing changed", { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, 2, {} },
        { "one column", { 0, 0, 0, 1, 0, 0, 0, 0, 0, 0 }, 2, { { 3, 4 } } },
        { "neighbours", { 0, 0, 1, 1, 1, 0, 0, 0, 0, 0 }, 2, { { 2, 5 } } },
        { "a gap below the limit joins", { 0, 1, 0, 1, 0, 0, 0, 0, 0, 0 }, 2, { { 1, 4 } } },
        { "a gap at the limit splits", { 1, 0, 0, 1, 0, 0, 0, 0, 0, 0 }, 2, { { 0, 1 }, { 3, 4 } } },
        { "both ends", { 1, 0, 0, 0, 0, 0, 0, 0, 0, 1 }, 4, { { 0, 1 }, { 9, 10 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (runs (before, traceOf (c.after), c.gap), c.expected);
    }

    // Only the added signal moved: still a change.
    auto added = before;
    added.columns[5].delta = 0.5f;
    EXPECT_EQ (runs (before, added, 2), (std::vector<juce::Range<int>> { { 5, 6 } }));
}

TEST (TraceDamage, AnotherGeometryChangesEveryColumn)
{
    const auto before = traceOf ({ 0, 0, 0, 0 });
    auto moved = before;
    // The values stay equal, but a shifted start moves each column on screen, so all of them count
    // as changed.
    moved.start = 35.0f;
    auto wider = traceOf ({ 0, 0, 0, 0, 0 });
    EXPECT_EQ (runs (before, moved, 2), (std::vector<juce::Range<int>> { { 0, 4 } }));
    // The run covers the longer trace: 4 columns against 5 give 0 to 5, although the first four
    // are equal.
    EXPECT_EQ (runs (before, wider, 2), (std::vector<juce::Range<int>> { { 0, 5 } }));
    EXPECT_TRUE (runs (traceOf ({}), traceOf ({}), 2).empty());
}

TEST (TraceDamage, DamageSpansTheMarginColumnsAndTheTraceHeight)
{
    auto t = traceOf (std::vector<float> (100, 0.0f));
    t.step = 0.5f;
    // The height is widened as well: 32.5 to 232.5 rounds outwards to 32 to 233, and the expected
    // rectangle goes one pixel further each way, from 31 to 234.
    const auto r = columnDamage (t, { 10, 12 }, 4, { 34.0f, 32.5f, 50.0f, 200.0f });
    EXPECT_EQ (r, juce::Rectangle<int> (37, 31, 5, 203)); // columns 6 to 15: x 37 to 41.5, pixels 37 to 41
}

} // namespace
} // namespace quorvel::ui
