/*
 * Computes the rectangles of the about and update cards from the overlay's size alone, and
 * converts opacities to alpha bytes. Both cards are centred, and the functions keep no state
 * between calls.
 */
#include "ui/window/OverlayLayout.h"

namespace quorvel::ui
{

AboutCardLayout layoutAboutCard (float w, float h) noexcept
{
    AboutCardLayout l;
    l.card = { (w - 300.0f) / 2.0f, (h - 133.0f) / 2.0f, 300.0f, 133.0f };
    // The margin leaves 85 px of height, which the rows and gaps use up exactly: 24 + 4 + 14 + 16
    // + 1 + 12 + 14.
    auto content = l.card.reduced (24.0f);
    // Each row takes what it asks for, or what is left.
    const auto take = [&content] (float height) { return content.removeFromTop (juce::jmin (height, content.getHeight())); };
    l.title = take (24.0f);
    take (4.0f);
    l.version = take (14.0f);
    take (16.0f);
    l.divider = take (1.0f);
    take (12.0f);
    l.footer = take (14.0f);
    return l;
}

UpdateCardLayout layoutUpdateCard (float w, float h, float notesHeight, bool withLink) noexcept
{
    constexpr float cardWidth = 480.0f, margin = 16.0f;
    // With notes and link this is 177. In an overlay 400 high, 191 remain for the notes, so notes
    // of 300 are cut to 191 and the card is 368 high.
    const auto fixedHeight = 137.0f + (notesHeight > 0.0f ? 12.0f : 0.0f) + (withLink ? 28.0f : 0.0f);
    // Only the notes give way: a reply's notes can be as tall as they like.
    const auto notesShown = juce::jlimit (0.0f, notesHeight, h - 2.0f * margin - fixedHeight);
    const auto cardHeight = fixedHeight + notesShown;

    UpdateCardLayout l;
    l.card = { (w - cardWidth) / 2.0f, (h - cardHeight) / 2.0f, cardWidth, cardHeight };
    l.content = { l.card.getX() + 32.0f, l.card.getY() + 16.0f, juce::jmax (0.0f, cardWidth - 64.0f),
                  juce::jmax (0.0f, cardHeight - 32.0f) };
    const auto& c = l.content;
    // Under the 28 px title, a 12 px gap, the 20 px version row and another 12 px gap.
    if (notesHeight > 0.0f)
        l.notesBox = { c.getX(), c.getY() + 72.0f, c.getWidth(), notesShown };

    auto bottom = c.getHeight();
    if (withLink)
    {
        l.notesLink = { juce::roundToInt (c.getX() + (c.getWidth() - 120.0f) / 2.0f),
                        juce::roundToInt (c.getY() + bottom - 24.0f), 120, 24 };
        // The link's 24 px and a 4 px gap are taken off, so the buttons end above it.
        bottom = juce::jmax (0.0f, bottom - 28.0f);
    }

    const auto buttonHeight = juce::jmin (bottom, 28.0f);
    const auto y = juce::roundToInt (c.getY() + bottom - buttonHeight);
    const auto buttonWidth = (c.getWidth() - 16.0f) / 3.0f;
    auto x = c.getX();
    for (auto* b : { &l.laterButton, &l.skipButton, &l.downloadButton })
    {
        // The last button ends on the content's right edge instead of a summed third, so rounding
        // errors cannot shift it. Widths come from rounded edges, which keeps each right edge on a
        // whole pixel.
        const auto right = b == &l.downloadButton ? c.getRight() : x + buttonWidth;
        const auto left = juce::roundToInt (x);
        *b = { left, y, juce::roundToInt (right) - left, juce::roundToInt (buttonHeight) };
        x = right + 8.0f;
    }
    return l;
}

juce::uint8 alphaByte (float a) noexcept
{
    if (a <= 0.0f)
        return 0;
    if (a >= 1.0f)
        return 255;
    return (juce::uint8) juce::roundToInt (a * 255.0f);
}

} // namespace quorvel::ui
