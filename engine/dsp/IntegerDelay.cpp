/*
 * Delays each channel through its own ring inside one shared history vector. Both process
 * overloads take the oldest output samples from the ring and the rest straight from the current
 * block, then record the whole input, even at delay 0. Since push records in the same way, a new
 * delay finds real past samples at once. prepare must come first, as it sizes the rings.
 */
#include "engine/dsp/IntegerDelay.h"

#include <algorithm>
#include <cstring>

namespace quorvel
{
void IntegerDelay::prepare (int numChannels, int maximum)
{
    maximumDelay = juce::jmax (0, maximum);
    // One more than the maximum keeps the delay below the ring's size: a maximum of 5 gives size 8
    // and mask 7.
    size = juce::nextPowerOfTwo (maximumDelay + 1);
    mask = size - 1;
    delay = 0;
    history.assign ((size_t) juce::jmax (0, numChannels) * (size_t) size, 0.0f);
    positions.assign ((size_t) juce::jmax (0, numChannels), 0);
}

void IntegerDelay::reset() noexcept
{
    std::fill (history.begin(), history.end(), 0.0f);
    std::fill (positions.begin(), positions.end(), 0);
}

float* IntegerDelay::ringOf (int channel) noexcept
{
    jassert (channel < (int) positions.size());
    return history.data() + (size_t) channel * (size_t) size;
}

void IntegerDelay::readRing (const float* ring, int from, float* output, int n) const noexcept
{
    // n never exceeds the ring's size: at most the delay is read at once.
    const int first = std::min (n, size - from);
    std::memcpy (output, ring + from, sizeof (float) * (size_t) first);
    std::memcpy (output + first, ring, sizeof (float) * (size_t) (n - first));
}

void IntegerDelay::writeRing (int channel, float* ring, const float* input, int n) noexcept
{
    int& write = positions[(size_t) channel];
    // Only the newest samples that fit the ring stay in it.
    const int kept = std::min (n, size);
    // With size 4, write 1 and n 6, the last four inputs start at 3: one goes there, three wrap to
    // 0..2, and write becomes 3.
    const int at = (write + n - kept) & mask;
    const int first = std::min (kept, size - at);
    std::memcpy (ring + at, input + n - kept, sizeof (float) * (size_t) first);
    std::memcpy (ring, input + n - kept + first, sizeof (float) * (size_t) (kept - first));
    write = (write + n) & mask;
}

void IntegerDelay::push (int channel, const float* input, int n) noexcept
{
    writeRing (channel, ringOf (channel), input, n);
}

void IntegerDelay::process (int channel, const float* input, float* output, int n) noexcept
{
    float* ring = ringOf (channel);
    const int fromRing = std::min (n, delay);
    // Read before writeRing, which may overwrite these samples. The mask also wraps negative
    // positions: 1 - 3 becomes 6 in a ring of 8.
    readRing (ring, (positions[(size_t) channel] - delay) & mask, output, fromRing);
    std::memcpy (output + fromRing, input, sizeof (float) * (size_t) (n - fromRing));
    writeRing (channel, ring, input, n);
}

void IntegerDelay::process (int channel, float* samples, int n) noexcept
{
    float* ring = ringOf (channel);
    // In chunks, so that the samples the ring hands out fit on the stack until the chunk has moved up.
    constexpr int chunkLength = 256;
    float head[chunkLength];
    for (int start = 0; start < n; start += chunkLength)
    {
        float* x = samples + start;
        const int m = std::min (chunkLength, n - start);
        const int fromRing = std::min (m, delay);
        readRing (ring, (positions[(size_t) channel] - delay) & mask, head, fromRing);
        // The ring must take the chunk before the move below overwrites it.
        writeRing (channel, ring, x, m);
        std::memmove (x + fromRing, x, sizeof (float) * (size_t) (m - fromRing));
        std::memcpy (x, head, sizeof (float) * (size_t) fromRing);
    }
}
} // namespace quorvel
