/*
 * Works out where the tiles and slots stand, which order a drag would give and which gaps it
 * leaves open. The functions keep no state; those for dragging expect slots ordered from left to
 * right, as layoutRack() returns them.
 */
#include "ui/rack/RackLayout.h"

#include <algorithm>

namespace quorvel::ui
{
namespace
{
constexpr int tileWidth = 104;
} // namespace

RackLayout layoutRack (int w, int h)
{
    RackLayout layout;
    w = juce::jmax (0, w);
    h = juce::jmax (0, h);
    const int leftW = juce::jmin (w, tileWidth);
    const int rightW = juce::jmin (w - leftW, tileWidth);
    layout.leftTile = { 0, 0, leftW, h };
    layout.rightTile = { w - rightW, 0, rightW, h };

    const int shared = w - leftW - rightW;
    int x = leftW, remaining = shared;
    for (size_t k = 0; k < 4; ++k)
    {
        // At w = 1003 the slots share 795 px: three of 198 and a last one of 201, so no gap is
        // left before the right tile.
        const int sw = k == 3 ? remaining : juce::jmin (remaining, shared / 4);
        layout.slots[k] = { x, 0, sw, h };
        x += sw;
        remaining -= sw;
    }
    return layout;
}

int dragTargetPosition (const std::array<juce::Rectangle<int>, 4>& slots, float centreX)
{
    int position = 0;
    for (size_t k = 1; k < 4; ++k)
        if ((float) slots[k].getX() <= centreX)
            ++position;
    return position;
}

ModuleOrder previewOrder (const ModuleOrder& order, int module, int position)
{
    std::vector<int> rest;
    for (const int m : order)
        if (m != module)
            rest.push_back (m);
    // True unless module occurs exactly once in order.
    if (rest.size() != 3)
        return order;
    rest.insert (rest.begin() + juce::jlimit (0, 3, position), module);
    return { rest[0], rest[1], rest[2], rest[3] };
}

float clampDragX (const std::array<juce::Rectangle<int>, 4>& slots, float x, int columnWidth)
{
    const float lo = (float) slots[0].getX();
    const float hi = (float) (slots[3].getRight() - columnWidth);
    // lo wins when the column is wider than all the slots together.
    return juce::jmax (lo, juce::jmin (x, hi));
}

std::vector<Span> rackHoles (std::array<Span, 4> spans, float left, float right)
{
    std::sort (spans.begin(), spans.end(), [] (const Span& a, const Span& b) { return a.start < b.start; });
    std::vector<Span> holes;
    float edge = left;
    for (const auto& s : spans)
    {
        if (s.start - edge >= 1.0f)
            holes.push_back ({ edge, s.start });
        // Spans may overlap, so the edge never moves back: after [0, 100), a span [20, 50) leaves
        // it at 100.
        edge = juce::jmax (edge, s.end);
    }
    if (right - edge >= 1.0f)
        holes.push_back ({ edge, right });
    return holes;
}

} // namespace quorvel::ui
