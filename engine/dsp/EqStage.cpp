#include "engine/dsp/EqStage.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace quorvel
{
namespace
{
    constexpr float minimumFrequency = 10.0f;
} // namespace

void EqStage::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    numChannels = (int) spec.numChannels;
    numPairs = (numChannels + 1) / 2;

    const int glideSteps = (int) std::floor (0.05 * sampleRate);
    const int fadeSteps = (int) std::floor (0.03 * sampleRate);

    for (size_t i = 0; i < bands.size(); ++i)
    {
        auto& band = bands[i];
        band.state.assign ((size_t) (8 * numPairs), PairMemory {});

        band.frequencySmoother.reset (glideSteps);
        band.gainSmoother.reset (glideSteps);
        band.qSmoother.reset (glideSteps);
        band.mix.reset (fadeSteps);

        readTargets (band, settings.bands[i]);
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

EqBandSettings EqStage::bandSettings (const BandControls& controls, double rate) noexcept
{
    const float frequency = controls.frequency;
    const float maxFrequency = (float) (0.45 * rate);
    return { juce::jlimit (0, 5, juce::roundToInt (controls.type)),
             frequency < minimumFrequency ? minimumFrequency : juce::jmin (frequency, maxFrequency), controls.gain,
             controls.q, juce::jlimit (0, 8, juce::roundToInt (controls.slope)) };
}

void EqStage::readTargets (Band& band, const BandControls& controls) noexcept
{
    const auto target = bandSettings (controls, sampleRate);
    band.targetType = target.type;
    band.targetSlope = target.slope;
    band.frequencySmoother.setTargetValue (target.frequency);
    band.gainSmoother.setTargetValue (target.gainDb);
    band.qSmoother.setTargetValue (target.q);

    band.mix.setTargetValue (controls.sounds() && settings.eqOn ? 1.0f : 0.0f);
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

    for (size_t i = 0; i < bands.size(); ++i)
    {
        auto& band = bands[i];
        readTargets (band, settings.bands[i]);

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
        Band* audible[numBands];
        int audibleCount = 0;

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
                audible[audibleCount++] = &band;
            }
        }

        if (audibleCount > 0)
            filterChunk (audible, audibleCount, buffer, channels, start, length);
    }
}

namespace
{
    constexpr int maxChainSections = EqStage::numBands * 8;

    /** A section of the stage's chain for one channel pair: its coefficients and memory. */
    struct ChainSection
    {
        EqStage::LaneSection c;
        EqStage::Lanes s1, s2;
    };

    /** The audible bands' sections one after another, and where each band begins and ends in it. */
    struct Chain
    {
        ChainSection sections[maxChainSections];
        int firsts[EqStage::numBands], lasts[EqStage::numBands];
        float mixes[EqStage::numBands][EqStage::restingChunkLength];
        int bandCount = 0, sectionCount = 0;
    };

    // Two channels side by side in the lanes of one register (second null for a lone last channel). All
    // the bands' sections run as one wavefront: in step n section g takes sample n - g, which section g - 1
    // finished in the step before, so no section waits for another within a step and all the recursions
    // overlap. A band's mix takes its input as it enters the band's first section and meets it again where
    // its last section hands on. Per lane the arithmetic is that of one channel through the bands one after
    // another.
    void filterPair (Chain& chain, float* first, float* second, int length) noexcept
    {
        using Lanes = EqStage::Lanes;
        constexpr size_t laneCount = Lanes::SIMDNumElements;
        alignas (Lanes::SIMDRegisterSize) float lanes[EqStage::restingChunkLength][laneCount];
        if constexpr (laneCount > 2)
            for (int n = 0; n < length; ++n)
                std::fill (std::begin (lanes[n]) + 2, std::end (lanes[n]), 0.0f);
        for (int n = 0; n < length; ++n)
        {
            lanes[n][0] = first[n];
            lanes[n][1] = second != nullptr ? second[n] : 0.0f;
        }

        Lanes pipe[maxChainSections + 1] {}, dry[EqStage::numBands][EqStage::restingChunkLength];
        const int total = chain.sectionCount;

        // Steps in which every section has a sample skip the bounds; filling and draining the wavefront
        // leave out the sections without one.
        const auto step = [&] (int n, auto edge) noexcept
        {
            constexpr bool bounded = decltype (edge)::value;
            if (! bounded || n < length)
                pipe[0] = Lanes::fromRawArray (lanes[n]);

            for (int b = 0; b < chain.bandCount; ++b)
                if (const int m = n - chain.firsts[b]; ! bounded || (m >= 0 && m < length))
                    dry[b][m] = pipe[chain.firsts[b]];

            // From the last section back, so that each takes its input before the one ahead replaces it.
            const int low = bounded ? std::max (0, n - length + 1) : 0;
            for (int g = bounded ? std::min (total - 1, n) : total - 1; g >= low; --g)
            {
                auto& s = chain.sections[g];
                const auto x = pipe[g];
                const auto y = s.c.b0 * x + s.s1;
                s.s1 = s.c.b1 * x - s.c.a1 * y + s.s2;
                s.s2 = s.c.b2 * x - s.c.a2 * y;
                pipe[g + 1] = y;
            }

            // The mix runs at full mix too: skipping it would move the output by its rounding, which the
            // low-frequency sections' recursions amplify.
            for (int b = 0; b < chain.bandCount; ++b)
            {
                if (const int m = n - chain.lasts[b]; ! bounded || (m >= 0 && m < length))
                {
                    auto& y = pipe[chain.lasts[b] + 1];
                    y = (y - dry[b][m]) * Lanes::expand (chain.mixes[b][m]) + dry[b][m];
                }
            }

            if (! bounded || n >= total - 1)
                pipe[total].copyToRawArray (lanes[n - total + 1]);
        };

        using Bounded = std::true_type;
        using Unbounded = std::false_type;
        const int fullFrom = total - 1, fullTo = std::max (length, fullFrom);
        for (int n = 0; n < fullFrom; ++n)
            step (n, Bounded {});
        for (int n = fullFrom; n < length; ++n)
            step (n, Unbounded {});
        for (int n = fullTo; n < length + total - 1; ++n)
            step (n, Bounded {});

        float* const outputs[2] = { first, second };
        for (int lane = 0; lane < 2; ++lane)
            if (float* samples = outputs[lane])
                for (int n = 0; n < length; ++n)
                    samples[n] = lanes[n][lane];
    }
} // namespace

void EqStage::filterChunk (Band* const* audible, int count, juce::AudioBuffer<float>& buffer, int channels, int start,
                           int length) noexcept
{
    jassert (length <= restingChunkLength);
    length = juce::jmin (length, restingChunkLength);

    Chain chain;
    for (int i = 0; i < count; ++i)
    {
        auto& band = *audible[i];
        auto* mixes = chain.mixes[chain.bandCount];
        for (int n = 0; n < length; ++n)
            mixes[n] = band.mix.getNextValue();

        if (band.sectionCount > 0)
        {
            chain.firsts[chain.bandCount] = chain.sectionCount;
            chain.sectionCount += band.sectionCount;
            chain.lasts[chain.bandCount] = chain.sectionCount - 1;
            ++chain.bandCount;
        }
    }

    if (chain.bandCount == 0)
        return;

    for (int first = 0; first < channels; first += 2)
    {
        const int pair = first / 2;
        const auto gather = [&] (auto&& visit)
        {
            int g = 0;
            for (int i = 0; i < count; ++i)
                for (int k = 0; k < audible[i]->sectionCount; ++k, ++g)
                    visit (*audible[i], k, audible[i]->state[(size_t) (k * numPairs + pair)], chain.sections[g]);
        };

        gather ([] (const Band& band, int k, const PairMemory& memory, ChainSection& section)
                { section = { band.laneSections[k], memory.s1, memory.s2 }; });

        float* a = buffer.getWritePointer (first, start);
        float* b = first + 1 < channels ? buffer.getWritePointer (first + 1, start) : nullptr;
        filterPair (chain, a, b, length);

        gather ([] (const Band&, int, PairMemory& memory, const ChainSection& section)
                { memory = { section.s1, section.s2 }; });
    }
}
} // namespace quorvel
