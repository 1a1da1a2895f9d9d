#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace screenshots
{
/** Plays short decaying noise hits through a prepared processor in real time, block by block, and
    delivers the editor's messages between the blocks, so that its scopes draw what they capture. */
class HitFeed
{
public:
    HitFeed (juce::AudioProcessor& processor, double sampleRate, int blockSize);

    /** Processes the given seconds of hits, keeping pace with the clock. */
    void play (double seconds);

private:
    void fillNextBlock();

    juce::AudioProcessor& processor;
    double sampleRate;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    juce::Random random { 7 };
    juce::int64 position = 0;
};
} // namespace screenshots
