/*
 * Turns frequencies, notes and levels into the short texts shown on the graph; the two label
 * functions join the results of the others.
 */
#include "ui/graph/BandText.h"

#include "ui/controls/DecibelText.h"

#include <cmath>

namespace quorvel::ui
{

juce::String formatFrequency (float hz)
{
    if (hz < 1000.0f)
        return juce::String (juce::roundToInt (hz)) + " Hz";
    return juce::String (hz / 1000.0f, hz < 10000.0f ? 2 : 1) + " kHz";
}

juce::String noteName (float hz)
{
    // Written as a negated comparison so that NaN is refused too.
    if (! (hz > 0.0f) || ! std::isfinite (hz))
        return {};

    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    // Semitones counted so that 440 Hz is 69: 69 % 12 = 9 picks "A", and 69 / 12 - 1 gives octave
    // 4.
    const int n = juce::roundToInt (12.0 * std::log2 (hz / 440.0) + 69.0);
    return juce::String (names[((n % 12) + 12) % 12]) + juce::String (n / 12 - 1);
}

juce::String bandLabelText (float hz, float gainDb, bool cut)
{
    // formatDb never prints a negative zero, as the parameter texts do not.
    return cut ? formatFrequency (hz) : formatFrequency (hz) + "  " + formatDb (gainDb);
}

juce::String crosshairText (float hz, float db)
{
    return formatFrequency (hz) + "   " + noteName (hz) + "   " + formatDb (db);
}

} // namespace quorvel::ui
