#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quorvel::ui
{

/** One toggleable legend entry of a plot. */
struct LegendChip
{
    /** Text of the chip. */
    juce::String label;
    /** Colour of the chip's swatch and of its trace. */
    juce::Colour colour;
    /** The trace is shown; a click on the chip flips it. */
    bool on = true;
    /** Where the chip was last drawn (empty until drawn), for hit-testing. */
    juce::Rectangle<float> bounds;
};

} // namespace quorvel::ui
