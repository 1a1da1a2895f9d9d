/*
 * Collects the rectangles to repaint when a trace moves, strip by strip, so that a local change
 * does not repaint the whole plot. Each strip finds the highest and lowest point of both frames,
 * is skipped if nothing in reach moved, and is clipped before it is added.
 */
#include "ui/graph/ColumnTraceDamage.h"

#include <algorithm>
#include <cmath>

namespace quorvel::ui
{

void addColumnTraceDamage (juce::RectangleList<int>& damage, const std::vector<float>& before, const std::vector<float>& after,
                     float x0, juce::Rectangle<int> limit, int stripWidth, int margin)
{
    if (before.size() != after.size() || after.empty())
    {
        damage.add (limit);
        return;
    }

    const int n = (int) after.size();
    // A strip width below 1 would keep the loop from advancing.
    const int strip = std::max (stripWidth, 1);
    for (int first = 0; first < n; first += strip)
    {
        // Neighbouring columns count as well, since their line joins and strokes reach into this
        // strip.
        const int lo = std::max (first - margin, 0), hi = std::min (first + strip + margin, n);
        float top = after[(size_t) lo], bottom = top;
        for (int i = lo; i < hi; ++i)
        {
            top = std::min ({ top, before[(size_t) i], after[(size_t) i] });
            bottom = std::max ({ bottom, before[(size_t) i], after[(size_t) i] });
        }
        // A strip of columns that did not move has nothing to repaint.
        bool moved = false;
        for (int i = lo; i < hi && ! moved; ++i)
            moved = before[(size_t) i] != after[(size_t) i];
        if (! moved)
            continue;

        const int left = (int) std::floor (x0) + first;
        // The outer strips stretch to the edges of limit: with 70 columns and strips of 32, the
        // third starts at column 64 and runs to the right edge.
        const int right = first + strip >= n ? limit.getRight() : left + strip;
        const int y0 = (int) std::floor (top) - margin, y1 = (int) std::ceil (bottom) + margin;
        const auto area = juce::Rectangle<int>::leftTopRightBottom (first == 0 ? limit.getX() : left, y0, right, y1)
                              .getIntersection (limit);
        if (! area.isEmpty())
            damage.add (area);
    }
}

} // namespace quorvel::ui
