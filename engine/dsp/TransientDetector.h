#pragma once

#include "engine/dsp/TransientLevels.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace quorvel
{
/** Finds the onsets of single hits in the rise of a fast envelope over a slow one, keeps each hit's
    peak and the time since its last steep rise, and measures how long hits take to fall 20 dB. */
class TransientDetector
{
public:
    /** Sets the shortest gap between onsets (15 ms) for the rate. */
    void prepare (double sampleRate) noexcept;
    /** Re-arms and forgets the hits heard; the decay time returns to 100 ms. */
    void reset() noexcept;

    /** One sample of the fast envelope and its rise over the slow one (1 below the floor); inAttack
        while the attack envelope rises or holds. True at an onset. */
    bool process (float fast, float jump, bool inAttack) noexcept;

    /** Peak of the hit in progress (of its first 15 ms). */
    float getHitPeak() const noexcept { return hitPeak; }
    /** Samples since the last steep rise (6 dB), which restarts the tail. */
    float getSinceJump() const noexcept { return sinceJump; }
    /** The measured decay time in samples, and the per-sample factor of the envelope's decay from it. */
    float getDecayTime() const noexcept { return decayTime; }
    float getDecayFactor() const noexcept { return decayFactor; }

private:
    void setDecayTime (float samples) noexcept;

    double sampleRate = 44100.0;
    float rate = 44100.0f;
    float minGap = 661.5f;

    bool armed = true;
    bool decayMeasured = false;
    /** Fast over slow envelope at the previous sample (1 when below the floor). */
    float previousJump = 1.0f;
    float sinceOnset = 1.0e9f, sinceJump = 1.0e9f;
    float hitPeak = 0.0f, attackPeak = 0.0f;
    /** A re-arm that happened inside a tail: a new onset must rise above twice this level. */
    float rearmLevel = 0.0f;
    float decayTime = 4410.0f;
    float decayFactor = 0.0f;
};
// Per sample and on the audio thread: defined here so that the module's loop inlines it.
inline bool TransientDetector::process (float fast, float jump, bool inAttack) noexcept
{
    sinceOnset += 1.0f;
    sinceJump += 1.0f;
    if (inAttack)
        attackPeak = std::max (attackPeak, fast);

    bool onset = false;
    if (! armed)
    {
        if (jump > transientLevels::ratio4dB && fast > 2.0f * attackPeak)
        {
            onset = true;
        }
        else if (sinceOnset > minGap)
        {
            // Both envelopes release at the same rate after a hit shorter than the slow attack, so they
            // never meet: re-arm as well once the hit has fallen 20 dB, and ask the next onset to rise
            // 6 dB above the tail's lowest point from there on.
            if (jump < transientLevels::ratio1_5dB)
            {
                armed = true;
                rearmLevel = 0.0f;
            }
            else if (fast < 0.1f * hitPeak)
            {
                armed = true;
                rearmLevel = fast;
            }
        }
    }
    else
    {
        onset = jump > transientLevels::ratio4dB && fast > transientLevels::floor && fast > 2.0f * rearmLevel;
        rearmLevel = std::min (rearmLevel, fast);
    }

    if (onset)
    {
        attackPeak = hitPeak = fast;
        armed = false;
        decayMeasured = false;
        sinceOnset = sinceJump = 0.0f;
    }

    // A new steep rise, also inside a hit, restarts the tail weight.
    if (jump > transientLevels::ratio6dB && previousJump <= transientLevels::ratio6dB && fast > transientLevels::floor)
        sinceJump = 0.0f;
    previousJump = jump;

    if (sinceOnset >= minGap)
    {
        if (! decayMeasured && fast < 0.1f * hitPeak)
        {
            decayMeasured = true;
            setDecayTime (juce::jlimit (rate * 0.015f, rate, (sinceOnset + decayTime) * 0.5f));
        }
    }
    else
    {
        hitPeak = std::max (hitPeak, fast);
    }

    return onset;
}
} // namespace quorvel
