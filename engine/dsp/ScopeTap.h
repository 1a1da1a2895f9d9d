#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>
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

    /** Owner's prepare, producer side: stores the rate and empties the ring. A drain may be running:
        the samples pushed so far are marked stale and the next drain skips them. */
    void prepare (double newSampleRate) noexcept;

    /** Samples ready for the consumer, stale ones left out. */
    int getNumReady() const noexcept { return juce::jmax (0, fifo.getNumReady() - staleSamples()); }

    std::atomic<double> sampleRate { 44100.0 };
    /** Samples by which the second stream lags the first. */
    std::atomic<int> latency { 0 };
    /** The stage to capture; -1 captures nothing. */
    std::atomic<int> source { -1 };

private:
    int staleSamples() const noexcept;

    juce::AbstractFifo fifo { capacity };
    std::vector<float> beforeRing, afterRing, phaseRing;

    // Running sample counts, which never wrap in practice: the ring positions alone cannot tell
    // whether the reader has already passed the point of a prepare.
    static_assert (std::atomic<std::uint64_t>::is_always_lock_free);
    /** Producer: samples written since construction, and that count at the last prepare. */
    std::atomic<std::uint64_t> pushedTotal { 0 }, staleUntil { 0 };
    /** Consumer: samples taken or skipped since construction. */
    std::atomic<std::uint64_t> drainedTotal { 0 };
};
} // namespace quorvel

namespace quorvel
{
/** mono[0..m) = the mean of the buffer's channels, m = min(buffer length, mono size). */
void mixToMono (const juce::AudioBuffer<float>& buffer, std::vector<float>& mono) noexcept;
} // namespace quorvel
