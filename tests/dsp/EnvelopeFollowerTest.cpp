#include "engine/dsp/EnvelopeFollower.h"

#include <gtest/gtest.h>

#include <cmath>

using quorvel::EnvelopeFollower;

// A single impulse is held for the sub-block it lands in plus eight more: the fast envelope first
// falls on the sample at which the ring no longer holds it, after 9 sub-blocks less one sample.
TEST (EnvelopeFollower, HoldsAPeakForEightHalfMillisecondSubBlocks)
{
    struct Case
    {
        double sampleRate;
        int subBlock;
    } cases[] = { { 44100.0, 22 }, { 8000.0, 4 }, { 48000.0, 24 }, { 96000.0, 48 }, { 1000.0, 1 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sampleRate);
        EnvelopeFollower follower;
        follower.prepare (c.sampleRate);

        float previous = follower.process (1.0f);
        int firstFall = -1;
        for (int i = 1; i < 2000 && firstFall < 0; ++i)
        {
            const float fast = follower.process (0.0f);
            if (fast < previous)
                firstFall = i;
            previous = fast;
        }
        EXPECT_EQ (firstFall, 9 * c.subBlock - 1);
    }
}

TEST (EnvelopeFollower, FastAndSlowStagesFollowTheirTimeConstants)
{
    constexpr double rate = 48000.0;
    EnvelopeFollower follower;
    follower.prepare (rate);

    // Attack: the fast stage (0.05 ms) is there within five time constants, the slow one (15 ms)
    // reaches 1 - 1/e after one.
    for (int i = 0; i < 12; ++i)
        follower.process (1.0f);
    EXPECT_GT (follower.fast, 0.99f);

    for (int i = 12; i < 720; ++i)
        follower.process (1.0f);
    EXPECT_NEAR (follower.slow, 1.0 - std::exp (-1.0), 0.005);

    for (int i = 720; i < 48000; ++i)
        follower.process (1.0f);

    // Release: both stages fall to 1/e over 8 ms once the held peak has left the ring.
    int released = -1;
    float fastAtStart = 0.0f;
    for (int i = 0; i < 4800; ++i)
    {
        const float before = follower.fast;
        follower.process (0.0f);
        if (released < 0 && follower.fast < before)
        {
            released = i;
            fastAtStart = before;
        }
        if (released >= 0 && i == released + 384 - 1)
        {
            EXPECT_NEAR (follower.fast / fastAtStart, std::exp (-1.0), 0.002);
            EXPECT_NEAR (follower.slow / fastAtStart, std::exp (-1.0), 0.005);
        }
    }
    EXPECT_GT (released, 0);
}

TEST (EnvelopeFollower, ResetForgetsTheHeldPeak)
{
    EnvelopeFollower follower;
    follower.prepare (44100.0);
    for (int i = 0; i < 100; ++i)
        follower.process (0.8f);

    follower.reset();
    EXPECT_EQ (follower.fast, 0.0f);
    EXPECT_EQ (follower.slow, 0.0f);
    EXPECT_EQ (follower.process (0.0f), 0.0f);
}
