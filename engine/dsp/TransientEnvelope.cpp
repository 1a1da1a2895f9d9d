/*
 * Prepares and clears the attack envelope and starts its rise at a hit.
 */
#include "engine/dsp/TransientEnvelope.h"

namespace quorvel
{
void TransientEnvelope::prepare (double sampleRate) noexcept
{
    attackSamples = (float) (sampleRate * 0.0003);
    holdSamples = (float) (sampleRate * 0.003);
    reset();
}

void TransientEnvelope::reset() noexcept
{
    state = idle;
    stateCount = 0.0f;
    envelope = envelopeStart = attackWeight = 0.0f;
}

void TransientEnvelope::startHit() noexcept
{
    // A hit during a decay continues without a step: from 0.4 the rise covers the remaining 0.6.
    envelopeStart = envelope;
    attackWeight = 0.0f;
    state = attacking;
    stateCount = 0.0f;
}
} // namespace quorvel
