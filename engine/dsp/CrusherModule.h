#pragma once

#include "engine/dsp/Module.h"
#include "engine/dsp/Crossover.h"

#include <vector>

namespace quorvel
{
/** Bit and rate reduction of the signal above 300 Hz, one amount split between the two by a balance,
    followed by a bipolar filter: a low-pass on one side of centre and a high-pass on the other. */
class CrusherModule final : public Module
{
public:
    /** The controls, as the parameters show them: amount and balance 0..100 %, filter -100..100 %. */
    struct Settings
    {
        float amount = 50.0f;
        float balance = 50.0f;
        float filter = 0.0f;
    };

    CrusherModule();

    /** Takes the controls that the next block glides to. */
    void setSettings (const Settings& newSettings) noexcept { settings = newSettings; }

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    /** Clears the held samples and the filter states; the smoothers keep their values. */
    void reset() override;
    void snapToTargets() override;
    void process (juce::AudioBuffer<float>& buffer) override;

private:
    using Lanes = juce::dsp::SIMDRegister<float>;

    /** The filter memory of two channels, which run side by side in the lanes of one register: the
        crossover's two stages hold the low band of both channels in lanes 0 and 1 and the high band in
        lanes 2 and 3; the first-order filters use lanes 0 and 1. */
    struct ChannelPair
    {
        Lanes stage1Band = Lanes::expand (0.0f), stage1Low = Lanes::expand (0.0f);
        Lanes stage2Band = Lanes::expand (0.0f), stage2Low = Lanes::expand (0.0f);
        Lanes lowPassMemory = Lanes::expand (0.0f), highPassMemory = Lanes::expand (0.0f);
    };

    void setTargets (bool snap) noexcept;
    /** Channels firstChannel and the next one (second null when there is none), length samples of a chunk. */
    void processPair (int firstChannel, float* first, float* second, int length) noexcept;

    Settings settings;

    double sampleRate = 44100.0;
    float maxFrequency = 20000.0f;

    float holdPhase = 1.0f;
    std::vector<float> held;
    std::vector<ChannelPair> pairs;
    Crossover crossover;
    float lowPassGain = 0.0f, highPassGain = 0.0f;

    using Multiplicative = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Multiplicative>;
    using Linear = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;
    Multiplicative bits, rate, lowPassCutoff, highPassCutoff;
    Linear wetFade, active, lowPassFade, highPassFade;

    // The values that every channel shares, per sample of the chunk being processed.
    static constexpr int chunkLength = 16;
    float steps[chunkLength] {}, wet[chunkLength] {}, on[chunkLength] {}, lowMix[chunkLength] {}, highMix[chunkLength] {};
    bool take[chunkLength] {};
};
} // namespace quorvel
