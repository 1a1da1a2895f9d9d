/*
 * Converts the follower's time constants into coefficients for a sample rate and clears its
 * running state.
 */
#include "engine/dsp/EnvelopeFollower.h"

#include "engine/dsp/OnePole.h"

#include <algorithm>

namespace quorvel
{

void EnvelopeFollower::prepare (double sampleRate) noexcept
{
    // Gives 22 samples at 44100 Hz; the minimum of 1 covers rates below 2000 Hz.
    blockLength = std::max (1, (int) (sampleRate * 0.0005));
    fastAttack = onePole (sampleRate, 0.00005);
    fastRelease = onePole (sampleRate, 0.008);
    slowAttack = onePole (sampleRate, 0.015);
    slowRelease = onePole (sampleRate, 0.008);
    reset();
}

void EnvelopeFollower::reset() noexcept
{
    std::fill (std::begin (ring), std::end (ring), 0.0f);
    ringMax = 0.0f;
    blockPeak = 0.0f;
    blockCount = 0;
    ringIndex = 0;
    fast = slow = 0.0f;
}
} // namespace quorvel
