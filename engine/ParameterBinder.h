#pragma once

#include "engine/EngineSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <vector>

namespace quorvel
{
/** A switch parameter's raw value as the engine reads it: on at 0.5 and above. */
inline bool isSwitchOn (float raw) noexcept { return raw >= 0.5f; }

/** The one link between the parameter tree and the engine: reads every parameter's raw value into an
    EngineSettings. Reading is lock-free and allocation-free, so any thread may read at any time. */
class ParameterBinder
{
public:
    /** Finds every parameter of the tree that EngineSettings holds; the tree must outlive the binder. */
    explicit ParameterBinder (juce::AudioProcessorValueTreeState& parameters);

    /** Fills settings with the parameters' current values, each switch on at 0.5 and above. */
    void read (EngineSettings& settings) const noexcept;

private:
    std::vector<std::atomic<float>*> sources;
};
} // namespace quorvel
