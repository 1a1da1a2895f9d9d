#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace quorvel
{
/** A whole-sample delay per channel: y[n] = x[n - delay]. A power-of-two ring, moved in and out
    a block at a time with copies. */
class IntegerDelay
{
public:
    /** Allocates history for the channels and the largest delay; the delay is set to 0. */
    void prepare (int numChannels, int maximumDelay);

    /** Clamped to 0..the prepared maximum. */
    void setDelay (int samples) noexcept { delay = juce::jlimit (0, maximumDelay, samples); }
    int getDelay() const noexcept { return delay; }

    /** Clears the history. */
    void reset() noexcept;

    /** Delays n samples of one channel in place. */
    void process (int channel, float* samples, int n) noexcept;
    /** Writes n samples of one channel, delayed, to output, which must not overlap input. */
    void process (int channel, const float* input, float* output, int n) noexcept;
    /** Takes n samples of one channel into the history without reading anything out: for a delayed
        copy that nobody listens to now, but that must be current when someone does. */
    void push (int channel, const float* input, int n) noexcept;

    int getNumChannels() const noexcept { return (int) positions.size(); }

private:
    float* ringOf (int channel) noexcept;
    /** Copies n samples of the ring from position from on, wrapping. */
    void readRing (const float* ring, int from, float* output, int n) const noexcept;
    /** Writes the last of n input samples at the channel's write position and moves it on by n. */
    void writeRing (int channel, float* ring, const float* input, int n) noexcept;

    std::vector<float> history;
    std::vector<int> positions;
    int size = 1, mask = 0, delay = 0, maximumDelay = 0;
};
} // namespace quorvel
