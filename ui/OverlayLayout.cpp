/*
 * Computes the about card's rectangles and converts opacities to bytes, without any state. Rows
 * are cut from the top in turn, so the order of the take calls is the layout; together they use 85
 * px, exactly 133 less two margins.
 */
#include "ui/OverlayLayout.h"

namespace quorvel::ui
{

AboutCardLayout layoutAboutCard (float w, float h) noexcept
{
    AboutCardLayout l;
    l.card = { (w - 300.0f) / 2.0f, (h - 133.0f) / 2.0f, 300.0f, 133.0f };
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

juce::uint8 alphaByte (float a) noexcept
{
    if (a <= 0.0f)
        return 0;
    if (a >= 1.0f)
        return 255;
    return (juce::uint8) juce::roundToInt (a * 255.0f);
}

} // namespace quorvel::ui
