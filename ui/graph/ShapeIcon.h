#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quorvel::ui
{

/** The line icon of a band type (0 Low Cut .. 5 High Cut) inside r; empty for any other type. */
juce::Path makeShapeIcon (int type, juce::Rectangle<float> r);

} // namespace quorvel::ui
