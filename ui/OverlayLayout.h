#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quorvel::ui
{

/** Where the about card draws, for an overlay W x H. */
struct AboutCardLayout
{
    juce::Rectangle<float> card, title, version, divider, footer;
};

/** The 300 x 133 card centred in W x H, and its rows inside a 24 px margin: the 24 px title row, the
    14 px version row, a 1 px divider and the 14 px footer row, with gaps of 4, 16 and 12. */
AboutCardLayout layoutAboutCard (float w, float h) noexcept;

/** The alpha byte of an opacity: 0 at or below 0, 255 at or above 1, else the rounded multiple of 255. */
juce::uint8 alphaByte (float a) noexcept;

} // namespace quorvel::ui
