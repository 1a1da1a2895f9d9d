/*
 * Splits a rack column into a pill, a body and one rectangle per control, by integer arithmetic
 * alone. The pill and body are filled in even when there are no controls; the controls then share
 * the body either evenly or as one knob with slider rows to its right.
 */
#include "ui/rack/ColumnLayout.h"

namespace quorvel::ui
{
namespace
{
constexpr int pillHeight = 30, headerHeight = 32, bodyTopGap = 4, bodyBottomGap = 12, bodyX = 8;
constexpr int knobWidth = 80, knobGap = 12, sliderRightGap = 4;
constexpr int rowHeight = 32, sliderHeight = 26;
} // namespace

ColumnLayout layoutColumn (int w, int h, int controlCount, bool allKnobs)
{
    ColumnLayout layout;
    w = juce::jmax (0, w);
    h = juce::jmax (0, h);
    const int header = juce::jmin (h, headerHeight);
    layout.pill = { 5, 0, juce::jmax (0, w - 10), juce::jmin (h, pillHeight) };
    layout.body = { bodyX, header + bodyTopGap, juce::jmax (0, w - 16), juce::jmax (0, h - header - bodyTopGap - bodyBottomGap) };

    const auto& body = layout.body;
    if (controlCount <= 0)
        return layout;

    if (allKnobs)
    {
        // Integer division drops the remainder: three knobs in a body 100 wide get 33 each and 1
        // px stays free at the right.
        const int share = body.getWidth() / controlCount;
        int x = body.getX(), remaining = body.getWidth();
        for (int i = 0; i < controlCount; ++i)
        {
            const int kw = juce::jmin (remaining, share);
            layout.controls.push_back ({ x, body.getY(), kw, body.getHeight() });
            x += kw;
            remaining -= kw;
        }
        return layout;
    }

    const int sliders = controlCount - 1;
    const int kw = sliders == 0 ? body.getWidth() : juce::jmin (knobWidth, body.getWidth());
    layout.controls.push_back ({ body.getX(), body.getY(), kw, body.getHeight() });
    if (sliders == 0)
        return layout;

    const int sliderX = body.getX() + kw + knobGap;
    const int sliderW = juce::jmax (0, body.getRight() - sliderX - sliderRightGap);
    const int row = juce::jmin (body.getHeight() / sliders, rowHeight);
    // Both branches equal sliders * row. Three sliders in a body 150 high get rows of 32, a block
    // of 96 and a top 27 px below the body's; each slider sits 3 px into its row.
    const int block = row == rowHeight ? sliders * rowHeight : body.getHeight() - body.getHeight() % sliders;
    const int top = body.getY() + (body.getHeight() - block) / 2;
    for (int i = 0; i < sliders; ++i)
        layout.controls.push_back ({ sliderX, top + i * row + (row - sliderHeight) / 2, sliderW, sliderHeight });
    return layout;
}

} // namespace quorvel::ui
