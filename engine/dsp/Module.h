#pragma once

#include <juce_dsp/juce_dsp.h>

namespace quorvel
{
/** One sound module of the rack. The chain fades it with its power switch and does not call it while
    it is fully off. Settings are plain values set before a block; the module reads them where it sets
    its glides' targets. */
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

    /** The "intensity" in percent (0..100) that every module scales its effect by. */
    void setIntensity (float percent) noexcept { intensity = percent; }

protected:
    Module() = default;

    float intensity = 100.0f;
};
} // namespace quorvel
