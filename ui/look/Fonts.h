#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quorvel::ui
{

/** The embedded typefaces by style: 0 Regular (body text, values, menus), 1 SemiExpanded Medium
    (captions, buttons, headers), 2 Expanded Medium (the product name); any other style gives Regular.
    All three are created together on the first call and live until the library is unloaded. */
juce::Typeface::Ptr getTypeface (int style);

/** A font on the typeface of a style, with its height in pixels and an extra kerning factor (a
    proportion of the height). Fonts are kept once made, so painting with them allocates nothing.
    Message thread. */
juce::Font makeFont (float height, int style, float kerning);

/** Upper-case labels, button text and menu section headers: makeFont (8.5, 1, 0.14). */
juce::Font makeCaptionFont();

/** Item text of choice selectors: makeFont (11, 0, 0). */
juce::Font makeTextFont();

} // namespace quorvel::ui
