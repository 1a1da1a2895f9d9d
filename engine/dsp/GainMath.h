#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace quorvel
{
/** dB to a linear factor; at or below -100 dB exactly 0. */
inline float gainFromDecibels (float decibels) noexcept
{
    return juce::Decibels::decibelsToGain (decibels, -100.0f);
}

/** A linear factor to dB; 0 and below give -100 dB. */
inline float decibelsFromGain (float gain) noexcept
{
    return juce::Decibels::gainToDecibels (gain, -100.0f);
}

/** The output gain: with Link on it also undoes the input gain, so the two cancel. */
inline float outputGainFactor (float outGainDb, float inGainDb, bool linked) noexcept
{
    return gainFromDecibels (outGainDb - (linked ? inGainDb : 0.0f));
}
} // namespace quorvel
