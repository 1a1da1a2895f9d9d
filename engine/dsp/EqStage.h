#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

namespace quorvel
{
/** A five-band equaliser bound to the parameters of one side ("in" or "out"). Adds no latency. */
class EqStage
{
public:
    EqStage (juce::AudioProcessorValueTreeState& parameters, const char* prefix);

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    void process (juce::AudioBuffer<float>& buffer) noexcept;
};
} // namespace quorvel
