#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace quorvel
{
/** A whole-sample delay per channel: y[n] = x[n - delay]. A power-of-two ring, so each sample
    costs a store, a load and a mask. */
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
    void process (int channel, float* samples, int n) noexcept
    {
        jassert (channel < (int) positions.size());
        float* ring = history.data() + (size_t) channel * (size_t) size;
        int write = positions[(size_t) channel];
        for (int i = 0; i < n; ++i)
        {
            ring[write] = samples[i];
            samples[i] = ring[(write - delay) & mask];
            write = (write + 1) & mask;
        }
        positions[(size_t) channel] = write;
    }

    int getNumChannels() const noexcept { return (int) positions.size(); }

private:
    std::vector<float> history;
    std::vector<int> positions;
    int size = 1, mask = 0, delay = 0, maximumDelay = 0;
};
} // namespace quorvel
