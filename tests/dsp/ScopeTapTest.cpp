/*
 * Checks the ring that carries a before stream, an after stream and a phase per sample from a
 * pushing thread to a draining one, and the mono mix helper beside it. Most samples encode their
 * own position, so a lost, repeated or shifted one shows up as a wrong number. In the threaded
 * tests the after stream is the negated before stream, which exposes a pair put together from two
 * different samples. drain appends to the vectors it is given, so a test either clears them first
 * or counts on their growth.
 */
#include "engine/dsp/ScopeTap.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// Whole and half values of this size are exact in a float, so the tests can compare them with ==.
std::vector<float> ramp (int n, float start = 0.0f)
{
    std::vector<float> v ((size_t) n);
    for (int i = 0; i < n; ++i)
        v[(size_t) i] = start + (float) i;
    return v;
}
} // namespace

TEST (ScopeTap, KeepsWhatFitsAndDropsTheRest)
{
    quorvel::ScopeTap tap;
    const auto before = ramp (200000);
    const auto after = ramp (200000, 0.5f);
    // The push is longer than the ring. The oldest 131071 samples stay and the tail is dropped, so
    // the last value kept is 131070, not 199999.
    tap.push (before.data(), after.data(), 200000, 0.0, 0.0);

    std::vector<float> b, a;
    EXPECT_EQ (tap.drain (b, a, nullptr), quorvel::ScopeTap::capacity - 1);
    ASSERT_EQ (b.size(), 131071u);
    EXPECT_EQ (b.front(), 0.0f);
    EXPECT_EQ (b.back(), 131070.0f);
    EXPECT_EQ (a.back(), 131070.5f);

    // A drain of the emptied ring returns 0 and leaves the earlier contents of b in place.
    EXPECT_EQ (tap.drain (b, a, nullptr), 0);
    EXPECT_EQ (b.size(), 131071u);
}

TEST (ScopeTap, WrapsAroundInPushOrder)
{
    quorvel::ScopeTap tap;
    std::vector<float> b, a, p;
    const auto first = ramp (100000);
    tap.push (first.data(), first.data(), 100000, 0.0, 0.0);
    tap.drain (b, a, &p);

    b.clear(), a.clear(), p.clear();
    const auto second = ramp (60000, 1000000.0f);
    // With 131072 slots and 100000 already used, 31072 samples fit before the end and the other
    // 28928 continue at the start.
    tap.push (second.data(), second.data(), 60000, 0.0, 0.0);
    ASSERT_EQ (tap.drain (b, a, &p), 60000);
    EXPECT_EQ (b, second);
    EXPECT_EQ (a, second);
}

TEST (ScopeTap, PhaseStreamWrapsIntoZeroToOne)
{
    quorvel::ScopeTap tap;
    const auto signal = ramp (5000);
    // From 0.75 in steps of 0.0001 the phase reaches 1 at sample 2500. The checks take 2499 and
    // 2501, since rounding decides on which side of the wrap 2500 itself falls.
    tap.push (signal.data(), signal.data(), 5000, 0.75, 0.0001);

    std::vector<float> b, a, phase;
    tap.drain (b, a, &phase);
    ASSERT_EQ (phase.size(), 5000u);
    EXPECT_NEAR (phase[0], 0.75f, 1e-7f);
    EXPECT_NEAR (phase[1], 0.7501f, 1e-7f);
    EXPECT_NEAR (phase[2499], 0.9999f, 1e-6f);
    EXPECT_NEAR (phase[2501], 0.0001f, 1e-6f);
    for (const float x : phase)
    {
        EXPECT_GE (x, 0.0f);
        // The bound is strict: a double just below 1 can still round up to 1.0f when it is stored
        // as a float.
        EXPECT_LT (x, 1.0f);
    }
}

TEST (ScopeTap, PrepareEmptiesTheRingAndStoresTheRate)
{
    quorvel::ScopeTap tap;
    EXPECT_EQ (tap.source.load(), -1);
    EXPECT_EQ (tap.sampleRate.load(), 44100.0);

    const auto signal = ramp (100);
    tap.push (signal.data(), signal.data(), 100, 0.0, 0.0);
    tap.prepare (96000.0);
    EXPECT_EQ (tap.getNumReady(), 0);
    EXPECT_EQ (tap.sampleRate.load(), 96000.0);
}

TEST (ScopeTap, ProducerAndConsumerOnTwoThreadsLoseAndTearNothing)
{
    quorvel::ScopeTap tap;
    // 256000 samples are almost twice the capacity, so the ring has to wrap while both threads use
    // it.
    constexpr int blocks = 4000, blockSize = 64;
    std::atomic<bool> done { false };

    std::thread producer ([&]
    {
        std::vector<float> before (blockSize), after (blockSize);
        for (int k = 0; k < blocks; ++k)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                before[(size_t) i] = (float) (k * blockSize + i);
                after[(size_t) i] = -before[(size_t) i];
            }
            // Stay within capacity: wait while the consumer catches up.
            while (tap.getNumReady() > quorvel::ScopeTap::capacity - 2 * blockSize)
                std::this_thread::yield();
            tap.push (before.data(), after.data(), blockSize, 0.0, 0.0);
        }
        done = true;
    });

    std::vector<float> b, a;
    // done is set after the last push and read here before the fill level, so the loop ends only
    // on an empty ring with nothing more to come.
    while (! done || tap.getNumReady() > 0)
        tap.drain (b, a, nullptr);
    producer.join();
    tap.drain (b, a, nullptr);

    ASSERT_EQ (b.size(), (size_t) (blocks * blockSize));
    for (size_t i = 0; i < b.size(); ++i)
    {
        ASSERT_EQ (b[i], (float) i);
        ASSERT_EQ (a[i], -(float) i);
    }
}

TEST (ScopeTap, PreparesDuringADrainTearNothingAndLeaveOnlyWhatCameAfter)
{
    // A host preparing again and again while an open editor drains: every sample read is whole and
    // new, and after the last prepare only what was pushed after it comes out.
    quorvel::ScopeTap tap;
    // 3840000 samples stay below 2^24, so counting up in a float remains exact and strictly
    // rising.
    constexpr int rounds = 20000, blocksPerRound = 3, blockSize = 64;
    std::atomic<bool> done { false };

    std::thread host ([&]
    {
        std::vector<float> before (blockSize), after (blockSize);
        float next = 1.0f;
        for (int r = 0; r < rounds; ++r)
        {
            tap.prepare (r % 2 == 0 ? 48000.0 : 44100.0);
            for (int k = 0; k < blocksPerRound; ++k)
            {
                for (int i = 0; i < blockSize; ++i)
                {
                    before[(size_t) i] = next;
                    after[(size_t) i] = -next;
                    next += 1.0f;
                }
                tap.push (before.data(), after.data(), blockSize, 0.0, 0.0);
            }
        }
        done = true;
    });

    std::vector<float> b, a;
    float last = 0.0f;
    bool inOrder = true, whole = true;
    while (! done)
    {
        b.clear(), a.clear();
        tap.drain (b, a, nullptr);
        for (size_t i = 0; i < b.size(); ++i)
        {
            // Gaps are allowed, because a prepare or a full ring discards samples; only repeats
            // and steps backwards fail. The result is collected in flags, since an ASSERT
            // returning here would destroy a thread not yet joined.
            inOrder = inOrder && b[i] > last;
            whole = whole && a[i] == -b[i];
            last = b[i];
        }
    }
    host.join();
    EXPECT_TRUE (inOrder) << "no sample came out twice or out of order";
    EXPECT_TRUE (whole) << "no sample was torn between its streams";

    // A reader held back by a busy machine leaves the ring full, and a full ring drops what comes.
    tap.drain (b, a, nullptr);
    const std::vector<float> stale { 1.0f, 2.0f, 3.0f }, fresh { 7.0f, 8.0f };
    tap.push (stale.data(), stale.data(), 3, 0.0, 0.0);
    // The three stale samples are still unread here, and prepare has to discard them.
    tap.prepare (96000.0);
    tap.push (fresh.data(), fresh.data(), 2, 0.0, 0.0);
    EXPECT_EQ (tap.getNumReady(), 2);
    b.clear(), a.clear();
    EXPECT_EQ (tap.drain (b, a, nullptr), 2);
    EXPECT_EQ (b, fresh);
    EXPECT_EQ (tap.sampleRate.load(), 96000.0);
}

TEST (MixToMono, AveragesTheChannelsIntoTheVectorsLength)
{
    juce::AudioBuffer<float> buffer (3, 8);
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 8; ++i)
            buffer.setSample (c, i, (float) (c + 1));

    // The channels hold 1, 2 and 3, so the mean is 2. The vector is shorter than the buffer, and
    // its length decides how many samples are mixed.
    std::vector<float> mono (5, 99.0f);
    quorvel::mixToMono (buffer, mono);
    for (const float v : mono)
        EXPECT_FLOAT_EQ (v, 2.0f);

    // Without channels the result must be 0, neither a division by zero nor the 2 left from
    // before.
    juce::AudioBuffer<float> none (0, 8);
    quorvel::mixToMono (none, mono);
    EXPECT_EQ (mono[0], 0.0f);
}
