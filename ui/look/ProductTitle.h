#pragma once

#include <juce_core/juce_core.h>

namespace quorvel::ui
{
/** The product's name as the header and the about card write it. */
inline juce::String productTitle() { return juce::String ("Quorvel").toUpperCase(); }

/** "by " and the maker's name, beside the title. */
inline juce::String makerByline() { return "by " + juce::String ("DRENIK").toUpperCase(); }
} // namespace quorvel::ui
