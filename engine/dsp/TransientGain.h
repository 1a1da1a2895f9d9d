#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace quorvel::transientGain
{
/** The tail's weight in decay times after the attack and hold: a quadratic start joining a line, from
    the samples since the last steep rise. */
inline float tailWeight (float sinceJump, float decayTime, float attackSamples, float holdSamples) noexcept
{
    const float s = std::max (std::min (sinceJump, 8.0f * decayTime) - attackSamples - holdSamples, 0.0f) / decayTime;
    return s < 0.15f ? s * s / 0.3f : s - 0.075f;
}

/** tanh for x >= 0 through one exponential, within float rounding of the library's and cheaper. */
inline float positiveTanh (float x) noexcept
{
    const float e = std::exp (-2.0f * x);
    return (1.0f - e) / (1.0f + e);
}

/** The tail gain in dB for a release amount (-1..1), the level relative to the hit's peak and the tail
    weight, faded by a gate that is full down to 48 dB under the peak and shut below 60 dB. Without a
    release amount, a hit or a level there is none to compute. */
inline float tailDb (float release, float level, float weight) noexcept
{
    constexpr float gateFullRatio = 0.00398107171f; // -48 dB

    if (! (release != 0.0f && level > 0.0f && weight > 0.0f))
        return 0.0f;

    const bool needsLevel = release > 0.0f || level < gateFullRatio;
    const float levelDb = needsLevel ? std::max (20.0f * std::log10 (level), -100.0f) : 0.0f;
    const float gate = juce::jlimit (0.0f, 1.0f, (levelDb + 60.0f) / 12.0f);
    if (! (gate > 0.0f))
        return 0.0f;

    // A lift never takes the tail above 3 dB under the peak.
    const float db = release > 0.0f ? std::min ({ release * 12.0f * weight, std::max (-levelDb - 3.0f, 0.0f), 24.0f })
                                    : -48.0f * positiveTanh (-release * 28.0f * weight / 48.0f);
    return db * gate;
}
} // namespace quorvel::transientGain
