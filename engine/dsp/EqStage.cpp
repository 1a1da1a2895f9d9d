#include "engine/dsp/EqStage.h"

#include "engine/ParameterLayout.h"

#include <algorithm>
#include <cmath>

namespace quorvel
{
namespace
{
    constexpr float minimumFrequency = 10.0f;

    std::atomic<float>* rawValue (juce::AudioProcessorValueTreeState& parameters, const juce::String& id)
    {
        auto* value = parameters.getRawParameterValue (id);
        jassert (value != nullptr);
        return value;
    }

    float read (const std::atomic<float>* value) noexcept { return value->load (std::memory_order_relaxed); }
} // namespace

EqStage::EqStage (juce::AudioProcessorValueTreeState& parameters, const char* prefix)
    : eqOn (rawValue (parameters, eqOnParamId (prefix)))
{
    for (int i = 0; i < numBands; ++i)
    {
        auto& band = bands[(size_t) i];
        band.on = rawValue (parameters, makeBandParamId (prefix, i, "On"));
        band.bypass = rawValue (parameters, makeBandParamId (prefix, i, "Byp"));
        band.type = rawValue (parameters, makeBandParamId (prefix, i, "Type"));
        band.frequency = rawValue (parameters, makeBandParamId (prefix, i, "Freq"));
        band.gain = rawValue (parameters, makeBandParamId (prefix, i, "Gain"));
        band.q = rawValue (parameters, makeBandParamId (prefix, i, "Q"));
        band.slope = rawValue (parameters, makeBandParamId (prefix, i, "Slope"));
    }
}

void EqStage::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    maxFrequency = (float) (0.45 * sampleRate);
    numChannels = (int) spec.numChannels;
    numPairs = (numChannels + 1) / 2;

    const int glideSteps = (int) std::floor (0.05 * sampleRate);
    const int fadeSteps = (int) std::floor (0.03 * sampleRate);

    for (auto& band : bands)
    {
        band.state.assign ((size_t) (8 * numPairs), PairMemory {});

        band.frequencySmoother.reset (glideSteps);
        band.gainSmoother.reset (glideSteps);
        band.qSmoother.reset (glideSteps);
        band.mix.reset (fadeSteps);

        readTargets (band);
        band.frequencySmoother.setCurrentAndTargetValue (band.frequencySmoother.getTargetValue());
        band.gainSmoother.setCurrentAndTargetValue (band.gainSmoother.getTargetValue());
        band.qSmoother.setCurrentAndTargetValue (band.qSmoother.getTargetValue());
        band.mix.setCurrentAndTargetValue (band.mix.getTargetValue());

        band.settings = { band.targetType, band.frequencySmoother.getCurrentValue(), band.gainSmoother.getCurrentValue(),
                          band.qSmoother.getCurrentValue(), band.targetSlope };
        redesign (band);
    }
}

void EqStage::reset()
{
    for (auto& band : bands)
        clearState (band);
}

void EqStage::readTargets (Band& band) noexcept
{
    band.targetType = juce::jlimit (0, 5, juce::roundToInt (read (band.type)));
    band.targetSlope = juce::roundToInt (read (band.slope));

    const float frequency = read (band.frequency);
    band.frequencySmoother.setTargetValue (frequency < minimumFrequency ? minimumFrequency
                                                                        : juce::jmin (frequency, maxFrequency));
    band.gainSmoother.setTargetValue (read (band.gain));
    band.qSmoother.setTargetValue (read (band.q));

    const bool audible = read (band.on) >= 0.5f && read (band.bypass) < 0.5f && read (eqOn) >= 0.5f;
    band.mix.setTargetValue (audible ? 1.0f : 0.0f);
}

void EqStage::redesign (Band& band) noexcept
{
    band.sectionCount = designEqBand (band.settings, sampleRate, band.sections);
    for (int k = 0; k < band.sectionCount; ++k)
    {
        const auto& c = band.sections[k];
        band.laneSections[k] = { Lanes::expand (c.b0), Lanes::expand (c.b1), Lanes::expand (c.b2),
                                 Lanes::expand (c.a1), Lanes::expand (c.a2) };
    }
    band.designPending = false;
}

void EqStage::clearState (Band& band) noexcept
{
    std::fill (band.state.begin(), band.state.end(), PairMemory {});
}

void EqStage::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const int channels = juce::jmin (buffer.getNumChannels(), numChannels);
    const int numSamples = buffer.getNumSamples();

    for (auto& band : bands)
    {
        readTargets (band);

        if (band.targetType != band.settings.type || band.targetSlope != band.settings.slope)
        {
            // A new shape shares nothing with the old one's memory: switch at once from silence.
            clearState (band);
            band.settings = { band.targetType, band.frequencySmoother.getCurrentValue(),
                              band.gainSmoother.getCurrentValue(), band.qSmoother.getCurrentValue(),
                              band.targetSlope };
            redesign (band);
        }
    }

    // With nothing gliding or fading the chunks only bound the work on the stack, and longer ones spend
    // less on filling and draining the sections' wavefront.
    bool atRest = true;
    for (const auto& band : bands)
        atRest = atRest && ! (band.frequencySmoother.isSmoothing() || band.gainSmoother.isSmoothing()
                              || band.qSmoother.isSmoothing() || band.mix.isSmoothing());
    const int span = atRest ? restingChunkLength : chunkLength;

    for (int start = 0; start < numSamples; start += span)
    {
        const int length = juce::jmin (span, numSamples - start);

        for (auto& band : bands)
        {
            if (band.frequencySmoother.isSmoothing() || band.gainSmoother.isSmoothing() || band.qSmoother.isSmoothing())
            {
                band.settings.frequency = band.frequencySmoother.skip (length);
                band.settings.gainDb = band.gainSmoother.skip (length);
                band.settings.q = band.qSmoother.skip (length);
                band.designPending = true;
            }

            if (band.mix.isSmoothing() || band.mix.getTargetValue() >= 1.0f)
            {
                // A silent band glides without designing; its sections catch up before they are heard.
                if (band.designPending)
                    redesign (band);
                filterChunk (band, buffer, channels, start, length);
            }
        }
    }
}

void EqStage::filterChunk (Band& band, juce::AudioBuffer<float>& buffer, int channels, int start, int length) noexcept
{
    jassert (length <= restingChunkLength);

    float mixes[restingChunkLength];
    for (int n = 0; n < length; ++n)
        mixes[n] = band.mix.getNextValue();

    for (int first = 0; first < channels; first += 2)
    {
        float* a = buffer.getWritePointer (first, start);
        float* b = first + 1 < channels ? buffer.getWritePointer (first + 1, start) : nullptr;
        auto* memory = band.state.data() + first / 2;

        switch (band.sectionCount)
        {
            case 1: filterPair<1> (band.laneSections, memory, numPairs, a, b, mixes, length); break;
            case 2: filterPair<2> (band.laneSections, memory, numPairs, a, b, mixes, length); break;
            case 3: filterPair<3> (band.laneSections, memory, numPairs, a, b, mixes, length); break;
            case 4: filterPair<4> (band.laneSections, memory, numPairs, a, b, mixes, length); break;
            case 5: filterPair<5> (band.laneSections, memory, numPairs, a, b, mixes, length); break;
            case 6: filterPair<6> (band.laneSections, memory, numPairs, a, b, mixes, length); break;
            case 7: filterPair<7> (band.laneSections, memory, numPairs, a, b, mixes, length); break;
            case 8: filterPair<8> (band.laneSections, memory, numPairs, a, b, mixes, length); break;
            default: break;
        }
    }
}

// Two channels side by side in the lanes of one register (second null for a lone last channel). The
// sections run as a wavefront: in step n section k takes sample n - k, which section k - 1 finished in
// the step before, so no section waits for another within a step and all their recursions overlap.
// Per lane the arithmetic is that of one channel through the sections one after another.
template <int sectionCount>
void EqStage::filterPair (const LaneSection* sections, PairMemory* memory, int stride, float* first, float* second,
                          const float* mixes, int length) noexcept
{
    length = std::min (length, restingChunkLength);
    constexpr size_t laneCount = Lanes::SIMDNumElements;
    alignas (Lanes::SIMDRegisterSize) float lanes[restingChunkLength][laneCount];
    if constexpr (laneCount > 2)
        for (auto& row : lanes)
            std::fill (std::begin (row) + 2, std::end (row), 0.0f);
    for (int n = 0; n < length; ++n)
    {
        lanes[n][0] = first[n];
        lanes[n][1] = second != nullptr ? second[n] : 0.0f;
    }

    Lanes s1[sectionCount], s2[sectionCount], pipe[sectionCount] {};
    for (int k = 0; k < sectionCount; ++k)
    {
        s1[k] = memory[k * stride].s1;
        s2[k] = memory[k * stride].s2;
    }

    const auto step = [&] (int k, int m) noexcept
    {
        const auto& c = sections[k];
        const auto x = k == 0 ? Lanes::fromRawArray (lanes[m]) : pipe[k];
        const auto y = c.b0 * x + s1[k];
        s1[k] = c.b1 * x - c.a1 * y + s2[k];
        s2[k] = c.b2 * x - c.a2 * y;
        if (k == sectionCount - 1)
            y.copyToRawArray (lanes[m]);
        else
            pipe[k + 1] = y;
    };

    // From the last section back in each step, so that each takes its input before the one ahead
    // replaces it. Filling and draining the wavefront skip the sections without a sample.
    const auto partialStep = [&] (int n) noexcept
    {
        for (int k = sectionCount - 1; k >= 0; --k)
            if (n - k >= 0 && n - k < length)
                step (k, n - k);
    };

    const int full = sectionCount - 1;
    for (int n = 0; n < full; ++n)
        partialStep (n);
    for (int n = full; n < length; ++n)
        for (int k = sectionCount - 1; k >= 0; --k)
            step (k, n - k);
    for (int n = std::max (length, full); n < length + full; ++n)
        partialStep (n);

    for (int k = 0; k < sectionCount; ++k)
        memory[k * stride] = { s1[k], s2[k] };

    // The mix runs at full mix too: skipping it would move the output by its rounding, which the
    // low-frequency sections' recursions amplify.
    float* const outputs[2] = { first, second };
    for (int lane = 0; lane < 2; ++lane)
        if (float* samples = outputs[lane])
            for (int n = 0; n < length; ++n)
                samples[n] += (lanes[n][lane] - samples[n]) * mixes[n];
}
} // namespace quorvel
