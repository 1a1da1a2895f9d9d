#pragma once

#include "engine/ModuleChain.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace quorvel
{
/** Background thread that measures how much louder or quieter the current settings make a typical hit. */
class LoudnessModel : public juce::Thread
{
public:
    LoudnessModel (juce::AudioProcessorValueTreeState& parameters, ModuleChain& liveChain);
    ~LoudnessModel() override;

    /** Stops the thread, prepares the private chain for the rate, measures once and starts again. */
    void prepare (double sampleRate);

    /** One measurement; takes the model's lock. */
    void measure();

    void run() override;

    std::atomic<int> requestCounter { 0 };
    std::atomic<int> doneCounter { 0 };
    std::atomic<float> hitLevel { 0.5f };
    std::atomic<float> hitLength { 0.125f };
    std::atomic<float> modelGain { 1.0f };
};
} // namespace quorvel
