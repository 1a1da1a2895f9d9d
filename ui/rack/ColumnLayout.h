#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace quorvel::ui
{

/** Where a rack column of w x h puts its pill and its controls. */
struct ColumnLayout
{
    juce::Rectangle<int> pill;
    /** The area under the pill and its accent line that the controls share. */
    juce::Rectangle<int> body;
    /** One rectangle per control, in control order: knobs first-is-knob or all knobs, then sliders. */
    std::vector<juce::Rectangle<int>> controls;
};

/** The layout of a column with controlCount controls: side-by-side knobs when allKnobs, else one knob
    beside a centred stack of slider rows. Lengths are clamped at 0. */
ColumnLayout layoutColumn (int w, int h, int controlCount, bool allKnobs);

} // namespace quorvel::ui
