/*
 * Computes one gain per sample from the undelayed input and multiplies it onto the delayed signal,
 * so that a gain begins to move before the peak that caused it is heard. The loudest channel
 * drives the follower, whose fast-to-slow ratio feeds the detector; an onset starts the envelope.
 * Attack and tail decibels are then summed, smoothed and converted to a factor shared by the
 * processed channels. prepare must run before process, because it sizes the delay and sets every
 * rate-dependent value.
 */
#include "engine/dsp/TransientModule.h"

#include "engine/dsp/OnePole.h"
#include "engine/dsp/TransientGain.h"
#include "engine/dsp/TransientLevels.h"

#include <algorithm>
#include <cmath>

namespace quorvel
{
namespace
{
    constexpr int chunkLength = 16; // gains computed ahead of the delay, on the stack
    constexpr float decibelsPerLn = 8.68588963806503655f; // 20 / ln 10
} // namespace

void TransientModule::setTargets() noexcept
{
    // Attack 50 at intensity 50 gives 0.25, which nextGain turns into at most 6 dB of attack gain.
    const float scale = intensity / 100.0f;
    attackAmount.setTargetValue (settings.attack / 100.0f * scale);
    releaseAmount.setTargetValue (settings.release / 100.0f * scale);
}

void TransientModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    // Rounded half to even, as the default floating-point rounding does.
    lookahead = std::max (1, (int) std::nearbyint (sampleRate * 0.0005));
    delay.prepare ((int) spec.numChannels, lookahead);
    delay.setDelay (lookahead);
    follower.prepare (sampleRate);
    detector.prepare (sampleRate);
    envelope.prepare (sampleRate);
    gainCoefficient = onePole (sampleRate, 0.00025);

    const int rampSteps = (int) std::floor (0.02 * sampleRate);
    attackAmount.reset (rampSteps);
    releaseAmount.reset (rampSteps);
    // Follows the ramp lengths, so that playback starts at the current settings instead of gliding
    // to them over 20 ms.
    snapToTargets();

    reset();
}

void TransientModule::snapToTargets()
{
    setTargets();
    attackAmount.setCurrentAndTargetValue (attackAmount.getTargetValue());
    releaseAmount.setCurrentAndTargetValue (releaseAmount.getTargetValue());
}

void TransientModule::reset()
{
    delay.reset();
    follower.reset();
    detector.reset();
    envelope.reset();
    smoothedGainDb = 0.0f;
}

void TransientModule::process (juce::AudioBuffer<float>& buffer)
{
    const juce::ScopedNoDenormals noDenormals;

    setTargets();

    const int channels = std::min (buffer.getNumChannels(), delay.getNumChannels());
    const int numSamples = buffer.getNumSamples();
    if (numSamples == 0)
        return;

    float* const* data = buffer.getArrayOfWritePointers();

    for (int start = 0; start < numSamples; start += chunkLength)
    {
        const int n = std::min (chunkLength, numSamples - start);
        float gains[chunkLength];
        // All gains of the chunk come before the delay, which overwrites the input they are read
        // from. A block of 40 samples runs as 16, 16 and 8.
        for (int k = 0; k < n; ++k)
            gains[k] = nextGain (data, channels, start + k);

        // The detector has read the chunk undelayed; the output is the look-ahead delay under the gains.
        for (int c = 0; c < channels; ++c)
        {
            float* samples = data[c] + start;
            delay.process (c, samples, n);
            for (int k = 0; k < n; ++k)
                samples[k] *= gains[k];
        }
    }
}

// Call once per sample and in order: the ramps, follower, detector, envelope and smoothing all
// advance here.
float TransientModule::nextGain (const float* const* data, int channels, int i) noexcept
{
    float x = 0.0f;
    for (int c = 0; c < channels; ++c)
        x = std::max (x, std::abs (data[c][i]));

    const float release = releaseAmount.getNextValue();
    const float attack = attackAmount.getNextValue();

    follower.process (x);
    const float fast = follower.fast;
    // Below the floor the ratio is 1, meaning no rise; the 1e-6 minimum keeps the division finite
    // while the slow envelope is zero.
    const float jump = fast > transientLevels::floor ? fast / std::max (follower.slow, 1.0e-6f) : 1.0f;

    // The detector sees the envelope's state from the previous sample; starting the hit before
    // envelope.process lets the rise take its first step on the onset sample itself.
    if (detector.process (fast, jump, envelope.isInAttack()))
        envelope.startHit();
    envelope.process (jump, detector.getDecayFactor());

    const float hitPeak = detector.getHitPeak();
    // Without a hit the level is 0, for which tailDb returns no gain.
    const float level = hitPeak > transientLevels::floor ? fast / hitPeak : 0.0f;
    const float weight = transientGain::tailWeight (detector.getSinceJump(), detector.getDecayTime(),
                                                    envelope.getAttackSamples(), envelope.getHoldSamples());

    const float gainDb = attack * 24.0f * envelope.getAttackWeight() * envelope.getLevel()
                         + transientGain::tailDb (release, level, weight);
    // The coefficient is the share of the old distance that remains: at 0.9 the gain moves a tenth
    // of the way.
    smoothedGainDb = gainDb + (smoothedGainDb - gainDb) * gainCoefficient;
    return smoothedGainDb == 0.0f ? 1.0f : std::exp (smoothedGainDb / decibelsPerLn);
}
} // namespace quorvel
