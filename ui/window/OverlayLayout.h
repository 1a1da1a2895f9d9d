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

/** Where the update card draws, for an overlay W x H. */
struct UpdateCardLayout
{
    juce::Rectangle<float> card, content, notesBox;
    juce::Rectangle<int> laterButton, skipButton, downloadButton, notesLink;
};

/** The 480-wide card centred in W x H: 137 tall, plus notesHeight + 12 with notes (notesHeight 0:
    none) and 28 with the "What's new" link, but never taller than the overlay less a 16 px margin
    above and below: the notes' box gives up what does not fit, so that the buttons stay on the card.
    Inside the card's 32 x 16 margin: the notes' box 72 below the content's top, the link 120 x 24
    centred at its bottom and the three buttons, 28 tall and 8 apart, in a row above the link. */
UpdateCardLayout layoutUpdateCard (float w, float h, float notesHeight, bool withLink) noexcept;

/** The alpha byte of an opacity: 0 at or below 0, 255 at or above 1, else the rounded multiple of 255. */
juce::uint8 alphaByte (float a) noexcept;

} // namespace quorvel::ui
