#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>

namespace quorvel
{
/** One sound module of the rack. The chain fades it with its power switch and does not call it while
    it is fully off. */
class Module
{
public:
    virtual ~Module() = default;

    virtual void prepare (const juce::dsp::ProcessSpec& spec) = 0;
    virtual void reset() = 0;
    /** Jumps every smoother to what the parameters ask for now, so that a module coming back from fully
        off does not glide from the settings it held when it went off. */
    virtual void snapToTargets() = 0;
    /** Processes the buffer in place. */
    virtual void process (juce::AudioBuffer<float>& buffer) = 0;
    /** Samples by which the module delays its output. */
    virtual int getLatencySamples() const { return 0; }

    /** Raw value of the module's on/off parameter. */
    std::atomic<float>* power = nullptr;
    /** Raw value of "intensity", which every module scales its effect by. */
    std::atomic<float>* intensity = nullptr;

protected:
    Module (juce::AudioProcessorValueTreeState& parameters, const juce::String& powerId)
        : power (parameters.getRawParameterValue (powerId)),
          intensity (parameters.getRawParameterValue ("intensity"))
    {
        jassert (power != nullptr && intensity != nullptr);
    }
};
} // namespace quorvel
