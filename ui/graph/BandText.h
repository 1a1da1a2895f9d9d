#pragma once

#include <juce_core/juce_core.h>

namespace quorvel::ui
{

/** "440 Hz" below 1 kHz; "1.50 kHz" below 10 kHz; "12.0 kHz" from 10 kHz. */
juce::String formatFrequency (float hz);

/** The nearest equal-tempered note, as "A4" for 440 Hz; empty for a frequency that is not positive. */
juce::String noteName (float hz);

/** A handle's value label: the frequency, and for a non-cut band two spaces and the gain ("1.50 kHz  +3.5 dB"). */
juce::String bandLabelText (float hz, float gainDb, bool cut);

/** The crosshair readout: frequency, note and level, three spaces apart ("440 Hz   A4   +3.0 dB"). */
juce::String crosshairText (float hz, float db);

} // namespace quorvel::ui
