/*
 * Converts gains to text and back.
 */
#include "ui/controls/DecibelText.h"

#include <cmath>

namespace quorvel::ui
{

juce::String formatDb (float db)
{
    auto rounded = std::round (db * 10.0f) / 10.0f;
    // Rounding -0.04 gives a negative zero, whose sign could otherwise reach the text.
    if (std::abs (rounded) < 0.05f)
        rounded = 0.0f;

    return (rounded > 0.0f ? "+" : "") + juce::String (rounded, 1) + " dB";
}

float parseTypedDb (const juce::String& text)
{
    // "+3,5 dB" becomes "+3.5" here.
    const auto number = text.retainCharacters ("+-.,0123456789").replaceCharacter (',', '.');
    const auto value = (float) number.getDoubleValue();
    return std::isfinite (value) ? value : 0.0f;
}

} // namespace quorvel::ui
