#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <vector>

namespace quorvel
{
/** Lock-free single-producer, single-consumer capture of three mono streams: the signal entering a
    stage, the signal leaving it and the bar phase of each sample. The audio thread pushes, the
    visible scope or graph drains once per frame. */
class ScopeTap
{
public:
    static constexpr int capacity = 131072;

    ScopeTap();

    /** Producer: appends up to n samples of each signal and their phases; what does not fit is dropped. */
    void push (const float* before, const float* after, int n, double phaseStart, double phaseIncrement) noexcept;

    /** Consumer: appends every ready sample to the vectors (phase may be null) and returns how many. */
    int drain (std::vector<float>& before, std::vector<float>& after, std::vector<float>* phase);

    /** Owner's prepare: stores the rate and empties the ring. */
    void prepare (double newSampleRate) noexcept;

    /** Samples ready for the consumer. */
    int getNumReady() const noexcept { return fifo.getNumReady(); }

    std::atomic<double> sampleRate { 44100.0 };
    /** Samples by which the second stream lags the first. */
    std::atomic<int> latency { 0 };
    /** The stage to capture; -1 captures nothing. */
    std::atomic<int> source { -1 };

private:
    juce::AbstractFifo fifo { capacity };
    std::vector<float> beforeRing, afterRing, phaseRing;
};
} // namespace quorvel

namespace quorvel
{
/** mono[0..m) = the mean of the buffer's channels, m = min(buffer length, mono size). */
void mixToMono (const juce::AudioBuffer<float>& buffer, std::vector<float>& mono) noexcept;
} // namespace quorvel
