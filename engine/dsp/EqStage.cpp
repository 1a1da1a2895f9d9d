#include "engine/dsp/EqStage.h"

#include <cmath>

namespace quorvel
{
namespace
{
    constexpr float minimumFrequency = 10.0f;
} // namespace

void EqStage::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    maxFrequency = (float) (0.45 * sampleRate);
    numChannels = (int) spec.numChannels;

    const int glideSteps = (int) std::floor (0.05 * sampleRate);
    const int fadeSteps = (int) std::floor (0.03 * sampleRate);

    for (size_t i = 0; i < bands.size(); ++i)
    {
        auto& band = bands[i];
        band.state.assign ((size_t) (8 * numChannels), { 0.0f, 0.0f });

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

void EqStage::readTargets (Band& band, const BandControls& controls) noexcept
{
    band.targetType = juce::jlimit (0, 5, juce::roundToInt (controls.type));
    band.targetSlope = juce::roundToInt (controls.slope);

    const float frequency = controls.frequency;
    band.frequencySmoother.setTargetValue (frequency < minimumFrequency ? minimumFrequency
                                                                        : juce::jmin (frequency, maxFrequency));
    band.gainSmoother.setTargetValue (controls.gain);
    band.qSmoother.setTargetValue (controls.q);

    const bool audible = controls.on >= 0.5f && controls.bypass < 0.5f && settings.eqOn >= 0.5f;
    band.mix.setTargetValue (audible ? 1.0f : 0.0f);
}

void EqStage::redesign (Band& band) noexcept
{
    band.sectionCount = designEqBand (band.settings, sampleRate, band.sections);
    band.designPending = false;
}

void EqStage::clearState (Band& band) noexcept
{
    std::fill (band.state.begin(), band.state.end(), std::array<float, 2> { 0.0f, 0.0f });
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

    for (int start = 0; start < numSamples; start += chunkLength)
    {
        const int length = juce::jmin (chunkLength, numSamples - start);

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
    jassert (length <= chunkLength);

    float mixes[chunkLength];
    for (int n = 0; n < length; ++n)
        mixes[n] = band.mix.getNextValue();

    // Channels are filtered in pairs: two independent recursions keep the processor busy while each waits
    // for its own previous output. Per channel the arithmetic is the same as one sample at a time.
    for (int first = 0; first < channels; first += 2)
    {
        const int count = juce::jmin (2, channels - first);
        float* samples[2] = { buffer.getWritePointer (first, start),
                              buffer.getWritePointer (first + count - 1, start) };
        float y[2][chunkLength];
        std::copy (samples[0], samples[0] + length, y[0]);
        std::copy (samples[1], samples[1] + length, y[1]);

        for (int k = 0; k < band.sectionCount; ++k)
        {
            const auto c = band.sections[k];
            auto& memoryA = band.state[(size_t) (k * numChannels + first)];
            auto& memoryB = band.state[(size_t) (k * numChannels + first + count - 1)];
            float a1 = memoryA[0], a2 = memoryA[1], b1 = memoryB[0], b2 = memoryB[1];

            for (int n = 0; n < length; ++n)
            {
                const float xa = y[0][n], xb = y[1][n];
                const float outA = c.b0 * xa + a1;
                const float outB = c.b0 * xb + b1;
                a1 = c.b1 * xa - c.a1 * outA + a2;
                b1 = c.b1 * xb - c.a1 * outB + b2;
                a2 = c.b2 * xa - c.a2 * outA;
                b2 = c.b2 * xb - c.a2 * outB;
                y[0][n] = outA;
                y[1][n] = outB;
            }

            // With an odd channel count the last one runs as both lanes; only one keeps its memory.
            memoryB = { b1, b2 };
            memoryA = { a1, a2 };
        }

        for (int lane = 0; lane < count; ++lane)
            for (int n = 0; n < length; ++n)
                samples[lane][n] += (y[lane][n] - samples[lane][n]) * mixes[n];
    }
}
} // namespace quorvel
