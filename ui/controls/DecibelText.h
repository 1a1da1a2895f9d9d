#pragma once

#include <juce_core/juce_core.h>

namespace quorvel::ui
{

/** A gain as the faders show it: rounded to 0.1 dB, one decimal, "+" before positive values, then
    " dB"; magnitudes below 0.05 read "0.0 dB". */
juce::String formatDb (float db);

/** A typed gain: only "+-.,0123456789" are read, a comma is a decimal point; text with nothing
    readable, or a number too large to hold, gives 0. */
float parseTypedDb (const juce::String& text);

} // namespace quorvel::ui
