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
    explicit CrusherModule (juce::AudioProcessorValueTreeState& parameters);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    /** Clears the held samples and the filter states; the smoothers keep their values. */
    void reset() override;
    void snapToTargets() override;
    void process (juce::AudioBuffer<float>& buffer) override;

private:
    void setTargets (bool snap) noexcept;

    std::atomic<float>* amount = nullptr;
    std::atomic<float>* balance = nullptr;
    std::atomic<float>* filter = nullptr;

    double sampleRate = 44100.0;
    float maxFrequency = 20000.0f;

    float holdPhase = 1.0f;
    std::vector<float> held;
    std::vector<Crossover> crossovers;
    juce::dsp::FirstOrderTPTFilter<float> lowPass, highPass;

    using Multiplicative = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Multiplicative>;
    using Linear = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;
    Multiplicative bits, rate, lowPassCutoff, highPassCutoff;
    Linear wetFade, active, lowPassFade, highPassFade;
};
} // namespace quorvel
