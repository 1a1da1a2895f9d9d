#include "engine/dsp/CrusherModule.h"

#include "engine/dsp/Smoothstep.h"

#include <algorithm>
#include <cmath>

namespace quorvel
{
namespace
{
    constexpr int chunkLength = 16;
    constexpr double crossoverFrequency = 300.0;

    // Values read from float parameters come back the same block after block; only a real change
    // restarts a glide.
    template <typename Smoothed>
    void glideTo (Smoothed& smoothed, float target, bool snap) noexcept
    {
        if (snap)
            smoothed.setCurrentAndTargetValue (target);
        else if (! juce::approximatelyEqual (target, smoothed.getTargetValue()))
            smoothed.setTargetValue (target);
    }
} // namespace

CrusherModule::CrusherModule (juce::AudioProcessorValueTreeState& parameters)
    : Module (parameters, "crushOn"),
      amount (parameters.getRawParameterValue ("crushAmount")),
      balance (parameters.getRawParameterValue ("crushBalance")),
      filter (parameters.getRawParameterValue ("crushFilter"))
{
    jassert (amount != nullptr && balance != nullptr && filter != nullptr);
    lowPass.setType (juce::dsp::FirstOrderTPTFilterType::lowpass);
    highPass.setType (juce::dsp::FirstOrderTPTFilterType::highpass);
}

void CrusherModule::setTargets (bool snap) noexcept
{
    const float a = intensity->load (std::memory_order_relaxed) / 100.0f * amount->load (std::memory_order_relaxed) / 100.0f;
    const float b = balance->load (std::memory_order_relaxed) / 100.0f;
    const float f = filter->load (std::memory_order_relaxed) / 100.0f;

    glideTo (bits, 16.0f - 13.0f * std::min (2.0f * b, 1.0f) * a, snap);
    glideTo (rate, 48000.0f * std::pow (0.03125f, std::min (2.0f * (1.0f - b), 1.0f) * a), snap);
    glideTo (lowPassCutoff, std::min (maxFrequency, f < 0.0f ? 20000.0f * std::pow (0.025f, -f) : 20000.0f), snap);
    glideTo (highPassCutoff, std::min (maxFrequency, f > 0.0f ? 20.0f * std::pow (400.0f, f) : 20.0f), snap);
    glideTo (wetFade, smoothstep (a / 0.02f), snap);
    glideTo (active, a > 0.0f ? 1.0f : 0.0f, snap);
    glideTo (lowPassFade, smoothstep (-f / 0.02f), snap);
    glideTo (highPassFade, smoothstep (f / 0.02f), snap);
}

void CrusherModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    maxFrequency = (float) (0.45 * sampleRate);

    const auto channels = (size_t) spec.numChannels;
    held.assign (channels, 0.0f);
    crossovers.assign (channels, Crossover {});
    for (auto& crossover : crossovers)
        crossover.setCorner (crossoverFrequency, sampleRate);

    auto filterSpec = spec;
    filterSpec.numChannels = std::max (1u, spec.numChannels);
    lowPass.prepare (filterSpec);
    highPass.prepare (filterSpec);

    const int rampSteps = (int) std::floor (0.03 * sampleRate);
    for (auto* smoothed : { &bits, &rate, &lowPassCutoff, &highPassCutoff })
        smoothed->reset (rampSteps);
    for (auto* smoothed : { &wetFade, &active, &lowPassFade, &highPassFade })
        smoothed->reset (rampSteps);
    snapToTargets();
    reset();
}

void CrusherModule::snapToTargets()
{
    setTargets (true);
    lowPass.setCutoffFrequency (lowPassCutoff.getCurrentValue());
    highPass.setCutoffFrequency (highPassCutoff.getCurrentValue());
}

void CrusherModule::reset()
{
    holdPhase = 1.0f;
    std::fill (held.begin(), held.end(), 0.0f);
    for (auto& crossover : crossovers)
        crossover.clear();
    lowPass.reset();
    highPass.reset();
}

void CrusherModule::process (juce::AudioBuffer<float>& buffer)
{
    const juce::ScopedNoDenormals noDenormals;

    setTargets (false);

    const int channels = std::min (buffer.getNumChannels(), (int) held.size());
    const int numSamples = buffer.getNumSamples();
    float* const* data = buffer.getArrayOfWritePointers();
    const float hostRate = (float) sampleRate;
    float lastBits = -1.0f, q = 1.0f, lastRate = -1.0f, step = 0.0f;

    // The shared values of a chunk first, then each channel's filters in loops of their own, so that
    // every filter state stays in registers.
    float steps[chunkLength], wet[chunkLength], on[chunkLength], lowMix[chunkLength], highMix[chunkLength];
    bool take[chunkLength];
    float u[chunkLength];

    for (int start = 0; start < numSamples; start += chunkLength)
    {
        const int length = std::min (chunkLength, numSamples - start);

        if (lowPassCutoff.isSmoothing())
            lowPass.setCutoffFrequency (lowPassCutoff.skip (length));
        if (highPassCutoff.isSmoothing())
            highPass.setCutoffFrequency (highPassCutoff.skip (length));

        for (int i = 0; i < length; ++i)
        {
            const float b = bits.getNextValue();
            wet[i] = wetFade.getNextValue();
            on[i] = active.getNextValue();
            lowMix[i] = lowPassFade.getNextValue();
            highMix[i] = highPassFade.getNextValue();
            const float r = rate.getNextValue();

            // Recomputed only while gliding.
            if (b != lastBits)
            {
                lastBits = b;
                q = std::exp2 (b - 1.0f);
            }
            if (r != lastRate)
            {
                lastRate = r;
                step = std::min (r / hostRate, 1.0f);
            }
            steps[i] = q;
            holdPhase += step;
            take[i] = holdPhase >= 1.0f;
            if (take[i])
                holdPhase -= 1.0f;
        }

        for (int c = 0; c < channels; ++c)
        {
            float* samples = data[c] + start;
            Crossover split = crossovers[(size_t) c];
            float h = held[(size_t) c];

            for (int i = 0; i < length; ++i)
            {
                const float x = samples[i];
                if (take[i])
                    h = std::round (x * steps[i]) / steps[i];

                const float crushed = x + wet[i] * (h - x);
                const float high = split.highPass (crushed);
                const float low = split.lowPass (x);
                u[i] = x + on[i] * ((high + low) - x);
            }

            crossovers[(size_t) c] = split;
            held[(size_t) c] = h;

            for (int i = 0; i < length; ++i)
            {
                const float v = u[i] + lowMix[i] * (lowPass.processSample (c, u[i]) - u[i]);
                samples[i] = v + highMix[i] * (highPass.processSample (c, v) - v);
            }
        }
    }
}
} // namespace quorvel
