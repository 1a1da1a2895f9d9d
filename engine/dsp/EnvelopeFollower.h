#pragma once

#include <algorithm>
#include <iterator>

namespace quorvel
{
/** Peak hold over the last eight 0.5 ms sub-blocks, followed by a fast (0.05 ms attack, 8 ms release)
    and a slow (15 ms, 8 ms) envelope. */
class EnvelopeFollower
{
public:
    void prepare (double sampleRate) noexcept;
    /** Clears the peak ring and both envelopes, keeping the coefficients. */
    void reset() noexcept;
    /** Takes a magnitude (>= 0) and returns the fast envelope; both are then readable. */
    float process (float magnitude) noexcept
    {
        blockPeak = std::max (blockPeak, magnitude);

        if (++blockCount >= blockLength)
        {
            blockCount = 0;
            ring[ringIndex] = blockPeak;
            blockPeak = 0.0f;
            ringIndex = (ringIndex + 1) & 7;
            ringMax = *std::max_element (std::begin (ring), std::end (ring));
        }

        const float e = std::max (blockPeak, ringMax);
        fast = e + (fast - e) * (e > fast ? fastAttack : fastRelease);
        slow = e + (slow - e) * (e > slow ? slowAttack : slowRelease);
        return fast;
    }

    float fast = 0.0f;
    float slow = 0.0f;

private:
    float ring[8] {};
    float ringMax = 0.0f;
    float blockPeak = 0.0f;
    int blockLength = 24;
    int blockCount = 0;
    int ringIndex = 0;
    // Until prepared: 1 ms attack and 100 ms release at 44100 Hz.
    float fastAttack = 0.97758f, fastRelease = 0.99977f, slowAttack = 0.97758f, slowRelease = 0.99977f;
};
} // namespace quorvel
