#pragma once

#include "engine/dsp/Smoothstep.h"
#include "engine/dsp/TransientLevels.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace quorvel
{
/** The shape the attack gain follows after an onset: a raised-cosine rise over 0.3 ms, a 3 ms hold and a
    decay with the hit's own decay time; and the weight of the attack, from the steepness of the rise. */
class TransientEnvelope
{
public:
    /** Sets the rise and hold lengths for the rate and clears the state. */
    void prepare (double sampleRate) noexcept;
    /** Back to silence. */
    void reset() noexcept;

    /** Starts a hit's rise from the envelope's current level, with no attack weight yet. */
    void startHit() noexcept;
    /** While rising or holding. */
    bool isInAttack() const noexcept { return state == attacking || state == holding; }

    /** One sample: the attack weight grows with the rise (jump, fast over slow envelope) and the
        envelope takes its next step; decayFactor is the per-sample decay. */
    void process (float jump, float decayFactor) noexcept;

    float getLevel() const noexcept { return envelope; }
    float getAttackWeight() const noexcept { return attackWeight; }
    float getAttackSamples() const noexcept { return attackSamples; }
    float getHoldSamples() const noexcept { return holdSamples; }

private:
    enum State
    {
        idle,
        attacking,
        holding,
        decaying
    };

    float attackSamples = 13.23f, holdSamples = 132.3f;
    int state = idle;
    float stateCount = 0.0f;
    float envelope = 0.0f, envelopeStart = 0.0f;
    float attackWeight = 0.0f;
};
// Per sample and on the audio thread: defined here so that the module's loop inlines it.
inline void TransientEnvelope::process (float jump, float decayFactor) noexcept
{
    // The attack weight grows from none at a 4 dB rise to all at 15 dB.
    if (isInAttack() && jump > transientLevels::ratio4dB)
    {
        const float w = jump >= transientLevels::ratio15dB ? 1.0f : (20.0f * std::log10 (jump) - 4.0f) / 11.0f;
        attackWeight = std::max (attackWeight, smoothstep (w));
    }

    stateCount += 1.0f;
    switch (state)
    {
        case attacking:
        {
            const float t = std::min (stateCount / attackSamples, 1.0f);
            envelope = envelopeStart + (1.0f - envelopeStart) * (1.0f - std::cos (juce::MathConstants<float>::pi * t)) * 0.5f;
            if (t >= 1.0f)
            {
                state = holding;
                stateCount = 0.0f;
            }
            break;
        }
        case holding:
            envelope = 1.0f;
            if (stateCount >= holdSamples)
            {
                state = decaying;
                stateCount = 0.0f;
            }
            break;
        case decaying:
            envelope *= decayFactor;
            if (envelope < 0.0001f)
            {
                envelope = 0.0f;
                state = idle;
            }
            break;
        default:
            break;
    }
}
} // namespace quorvel
