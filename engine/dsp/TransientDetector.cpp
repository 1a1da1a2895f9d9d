/*
 * Sets the detector's rate-dependent lengths and its cleared state; the rate is stored before
 * reset, which derives the default decay from it.
 */
#include "engine/dsp/TransientDetector.h"

namespace quorvel
{
void TransientDetector::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    rate = (float) sampleRate;
    minGap = (float) (sampleRate * 0.015);
    reset();
}

void TransientDetector::reset() noexcept
{
    armed = true;
    decayMeasured = false;
    sinceOnset = sinceJump = 1.0e9f;
    previousJump = 1.0f;
    rearmLevel = 0.0f;
    hitPeak = attackPeak = 0.0f;
    setDecayTime ((float) (sampleRate * 0.1));
}

void TransientDetector::setDecayTime (float samples) noexcept
{
    decayTime = samples;
    // At 44.1 kHz the default 4410 samples give 661.5, inside the limits 264.6 and 1102.5.
    const float tau = juce::jlimit (rate * 0.006f, rate * 0.025f, 0.15f * decayTime);
    decayFactor = std::exp (-1.0f / tau);
}
} // namespace quorvel
