#include "engine/dsp/TransientModule.h"

#include "engine/dsp/OnePole.h"
#include "engine/dsp/Smoothstep.h"

#include <algorithm>
#include <cmath>

namespace quorvel
{
namespace
{
    constexpr int chunkLength = 16; // gains computed ahead of the delay, on the stack

    constexpr float floorLevel = 0.0001f; // -80 dBFS: below it there is no hit to follow

    // The rise of the fast envelope over the slow one is compared as a ratio, so that the logarithm
    // is only taken where its value is used.
    constexpr float ratio1_5dB = 1.18850223f, ratio4dB = 1.58489319f, ratio6dB = 1.99526231f;
    constexpr float ratio15dB = 5.62341325f;
    constexpr float gateFullRatio = 0.00398107171f; // -48 dB
    constexpr float decibelsPerLn = 8.68588963806503655f; // 20 / ln 10

    // tanh for x >= 0 through one exponential, within float rounding of the library's and cheaper.
    float positiveTanh (float x) noexcept
    {
        const float e = std::exp (-2.0f * x);
        return (1.0f - e) / (1.0f + e);
    }
} // namespace

TransientModule::TransientModule (juce::AudioProcessorValueTreeState& parameters)
    : Module (parameters, "trOn"),
      attack (parameters.getRawParameterValue ("trAttack")),
      release (parameters.getRawParameterValue ("trRelease"))
{
    jassert (attack != nullptr && release != nullptr);
}

void TransientModule::setTargets() noexcept
{
    const float scale = intensity->load (std::memory_order_relaxed) / 100.0f;
    attackAmount.setTargetValue (attack->load (std::memory_order_relaxed) / 100.0f * scale);
    releaseAmount.setTargetValue (release->load (std::memory_order_relaxed) / 100.0f * scale);
}

void TransientModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    // Rounded half to even, as the default floating-point rounding does.
    lookahead = std::max (1, (int) std::nearbyint (sampleRate * 0.0005));
    delay.prepare ((int) spec.numChannels, lookahead);
    delay.setDelay (lookahead);
    follower.prepare (sampleRate);

    attackSamples = (float) (sampleRate * 0.0003);
    holdSamples = (float) (sampleRate * 0.003);
    minGap = (float) (sampleRate * 0.015);
    gainCoefficient = onePole (sampleRate, 0.00025);

    const int rampSteps = (int) std::floor (0.02 * sampleRate);
    attackAmount.reset (rampSteps);
    releaseAmount.reset (rampSteps);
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
    armed = true;
    decayMeasured = false;
    sinceOnset = sinceJump = 1.0e9f;
    previousJump = 1.0f;
    rearmLevel = 0.0f;
    state = idle;
    stateCount = 0.0f;
    envelope = envelopeStart = attackWeight = hitPeak = attackPeak = smoothedGainDb = 0.0f;
    decayTime = (float) (sampleRate * 0.1);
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
    const float rate = (float) sampleRate;
    const float pi = juce::MathConstants<float>::pi;

    auto decayFactorFor = [&] (float time) noexcept
    {
        const float tau = juce::jlimit (rate * 0.006f, rate * 0.025f, 0.15f * time);
        return std::exp (-1.0f / tau);
    };
    float decayFactor = decayFactorFor (decayTime);

    for (int start = 0; start < numSamples; start += chunkLength)
    {
        const int n = std::min (chunkLength, numSamples - start);
        float gains[chunkLength];

        for (int k = 0; k < n; ++k)
        {
            const int i = start + k;
            float x = 0.0f;
            for (int c = 0; c < channels; ++c)
                x = std::max (x, std::abs (data[c][i]));

            const float rel = releaseAmount.getNextValue();
            const float att = attackAmount.getNextValue();

            follower.process (x);
            const float fast = follower.fast;
            const float slow = follower.slow;
            const float jump = fast > floorLevel ? fast / std::max (slow, 1.0e-6f) : 1.0f;

            sinceOnset += 1.0f;
            sinceJump += 1.0f;
            const bool inAttack = state == attacking || state == holding;
            if (inAttack)
                attackPeak = std::max (attackPeak, fast);

            bool onset = false;
            if (! armed)
            {
                if (jump > ratio4dB && fast > 2.0f * attackPeak)
                {
                    onset = true;
                }
                else if (sinceOnset > minGap)
                {
                    // Both envelopes release at the same rate after a hit shorter than the slow attack,
                    // so they never meet: re-arm as well once the hit has fallen 20 dB, and ask the next
                    // onset to rise 6 dB above the tail's lowest point from there on.
                    if (jump < ratio1_5dB)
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
                onset = jump > ratio4dB && fast > floorLevel && fast > 2.0f * rearmLevel;
                rearmLevel = std::min (rearmLevel, fast);
            }

            if (onset)
            {
                envelopeStart = envelope;
                attackPeak = hitPeak = fast;
                armed = false;
                decayMeasured = false;
                attackWeight = 0.0f;
                sinceOnset = sinceJump = 0.0f;
                state = attacking;
                stateCount = 0.0f;
            }

            // A new steep rise, also inside a hit, restarts the tail weight.
            if (jump > ratio6dB && previousJump <= ratio6dB && fast > floorLevel)
                sinceJump = 0.0f;
            previousJump = jump;

            if (sinceOnset >= minGap)
            {
                if (! decayMeasured && fast < 0.1f * hitPeak)
                {
                    decayMeasured = true;
                    decayTime = juce::jlimit (rate * 0.015f, rate, (sinceOnset + decayTime) * 0.5f);
                    decayFactor = decayFactorFor (decayTime);
                }
            }
            else
            {
                hitPeak = std::max (hitPeak, fast);
            }

            // The attack weight grows from none at a 4 dB rise to all at 15 dB.
            if ((state == attacking || state == holding) && jump > ratio4dB)
            {
                const float w = jump >= ratio15dB ? 1.0f : (20.0f * std::log10 (jump) - 4.0f) / 11.0f;
                attackWeight = std::max (attackWeight, smoothstep (w));
            }

            stateCount += 1.0f;
            switch (state)
            {
                case attacking:
                {
                    const float t = std::min (stateCount / attackSamples, 1.0f);
                    envelope = envelopeStart + (1.0f - envelopeStart) * (1.0f - std::cos (pi * t)) * 0.5f;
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

            // Tail weight in decay times after the attack and hold: a quadratic start joining a line.
            float s = std::max (std::min (sinceJump, 8.0f * decayTime) - attackSamples - holdSamples, 0.0f) / decayTime;
            s = s < 0.15f ? s * s / 0.3f : s - 0.075f;

            // Tail gain, faded by a gate that is full down to 48 dB under the hit's peak and shut below
            // 60 dB. Without a release amount, a hit or a level there is none to compute.
            float tailGain = 0.0f;
            const float r = hitPeak > floorLevel ? fast / hitPeak : 0.0f;
            if (rel != 0.0f && r > 0.0f && s > 0.0f)
            {
                const bool needsLevel = rel > 0.0f || r < gateFullRatio;
                const float rDb = needsLevel ? std::max (20.0f * std::log10 (r), -100.0f) : 0.0f;
                const float gate = juce::jlimit (0.0f, 1.0f, (rDb + 60.0f) / 12.0f);
                if (gate > 0.0f)
                {
                    // A lift never takes the tail above 3 dB under the peak.
                    const float tailDb = rel > 0.0f ? std::min ({ rel * 12.0f * s, std::max (-rDb - 3.0f, 0.0f), 24.0f })
                                                    : -48.0f * positiveTanh (-rel * 28.0f * s / 48.0f);
                    tailGain = tailDb * gate;
                }
            }

            const float gainDb = att * 24.0f * attackWeight * envelope + tailGain;
            smoothedGainDb = gainDb + (smoothedGainDb - gainDb) * gainCoefficient;
            gains[k] = smoothedGainDb == 0.0f ? 1.0f : std::exp (smoothedGainDb / decibelsPerLn);
        }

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
} // namespace quorvel
