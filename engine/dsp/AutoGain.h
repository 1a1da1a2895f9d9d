#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace quorvel
{
/** The processor's input analysis and auto-gain state. */
struct AutoGain
{
    /** Prepares the analysis and the gain for a rate and the chain latency. */
    void prepare (double sampleRate, int latency);
    void reset();

    /** Hit detection on the block after the input gain. */
    void analyseInput (const juce::AudioBuffer<float>& buffer) noexcept;

    /** Applies the gain to the block after the output equaliser. */
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    /** Whether Auto Gain was on in the current block. */
    bool enabled = false;
    float targetGain = 1.0f;
    float appliedGain = 1.0f;
    float hitLevel = 0.5f;
    double hitLength = 0.125;
};
} // namespace quorvel
