#include "engine/AutoGainController.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using quorvel::AutoGainController;

namespace
{
constexpr double rate = 48000.0;
// 480 samples at 48 kHz are 10 ms, which makes the hold below 4800 / 480 = 10 blocks.
constexpr int blockSize = 480;
// The fast glide is held for 100 ms after an answer.
constexpr int holdBlocks = 4800 / blockSize;

struct Controller
{
    AutoGainController controller;
    AutoGainController::Block block;

    explicit Controller (bool offline = false)
    {
        block.enabled = true;
        block.offline = offline;
        block.numSamples = blockSize;
        // Starting from the block's own hit figures leaves no drift for the first step to report.
        controller.prepare (rate, block.hitLevel, block.hitLength, offline);
    }

    // One block; true when it asks for a measurement.
    bool step() { return controller.update (block); }

    // Blocks until nothing is asked any more, with every request answered at once.
    void settle()
    {
        // 20 blocks are 200 ms, twice the hold, so the fast glide has ended too when this returns.
        for (int i = 0; i < 20; ++i)
        {
            step();
            controller.followsFast (controller.getTicket());
        }
    }
};
} // namespace

TEST (AutoGainController, ComingOnAsksOnceAndOffAsksNothing)
{
    Controller c;
    EXPECT_TRUE (c.step());
    EXPECT_EQ (c.controller.getTicket(), 1);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE (c.step());

    c.block.enabled = false;
    c.block.sound[3] = 7.0f;
    c.block.order = { 3, 2, 1, 0 };
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE (c.step());

    // On again: a change, and the one made while off is seen with it.
    c.block.enabled = true;
    // Two values changed while off, yet they make one request: the ticket goes from 1 to 2.
    EXPECT_TRUE (c.step());
    EXPECT_FALSE (c.step());
    EXPECT_EQ (c.controller.getTicket(), 2);
}

TEST (AutoGainController, AnyWatchedValueTheOrderOrTheRenderModeAsks)
{
    struct Case
    {
        const char* name;
        std::function<void (AutoGainController::Block&)> change;
    } cases[] = {
        { "the first sound value", [] (auto& b) { b.sound.front() = 3.0f; } },
        { "the last sound value", [] (auto& b) { b.sound.back() = -1.0f; } },
        { "the module order", [] (auto& b) { b.order = { 1, 0, 2, 3 }; } },
        { "the render mode", [] (auto& b) { b.offline = true; } },
    };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        Controller c;
        c.settle();
        k.change (c.block);
        EXPECT_TRUE (c.step());
        // The new value has become the known one, so the same block asks nothing again.
        EXPECT_FALSE (c.step());
    }
}

TEST (AutoGainController, AChangeIsFollowedFastUntil100MillisecondsAfterItsAnswer)
{
    Controller c;
    c.settle();
    ASSERT_FALSE (c.controller.followsFast (c.controller.getTicket()));

    c.block.sound[10] = 1.0f;
    ASSERT_TRUE (c.step());
    const int ticket = c.controller.getTicket();

    // Awaited while older answers come in.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE (c.controller.followsFast (ticket - 1));
        c.step();
    }

    // This answer starts the hold: the nine steps that follow stay fast and the tenth ends it.
    EXPECT_TRUE (c.controller.followsFast (ticket));
    for (int i = 1; i < holdBlocks; ++i)
    {
        c.step();
        EXPECT_TRUE (c.controller.followsFast (ticket)) << "block " << i;
    }
    c.step();
    EXPECT_FALSE (c.controller.followsFast (ticket));
}

TEST (AutoGainController, HitsThatDriftLittleAskNothingAndSmallDriftsAreNotAwaited)
{
    struct Case
    {
        // The ratios apply on top of the 1.5 step below. In decibels 20 log10 (1.1749) is 1.4 and
        // 20 log10 (0.4467) is -7.
        const char* name;
        float levelRatio, lengthRatio;
        bool asks, awaited;
    } cases[] = {
        { "the same hits", 1.0f, 1.0f, false, false },
        { "1.4 dB louder and 12 % further apart", 1.1749f, 1.12f, false, false },
        { "2 dB louder", 1.2589f, 1.0f, true, false },
        { "20 % further apart", 1.0f, 1.2f, true, false },
        { "7 dB quieter", 0.4467f, 1.0f, true, true },
    };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        Controller c;
        c.settle();

        // A first drift of the hits is awaited whatever its size; it is not what the table is about.
        c.block.hitLevel *= 1.5f;
        ASSERT_TRUE (c.step());
        for (int i = 0; i < holdBlocks + 1; ++i)
        {
            c.controller.followsFast (c.controller.getTicket());
            c.step();
        }
        ASSERT_FALSE (c.controller.followsFast (c.controller.getTicket()));

        c.block.hitLevel *= k.levelRatio;
        c.block.hitLength *= k.lengthRatio;
        EXPECT_EQ (c.step(), k.asks);
        // One below the latest ticket stands for a request still open, so this is true just where
        // the drift is worth waiting for.
        EXPECT_EQ (c.controller.followsFast (c.controller.getTicket() - 1), k.awaited);
    }
}

TEST (AutoGainController, OfflineAsksAtMostOncePerHalfSecondAndEndsOnTheNewestSettings)
{
    // 0.5 s of audio in blocks of 480 samples.
    constexpr int stretchBlocks = 24000 / blockSize;
    Controller c (true);
    std::vector<int> asking;
    int ticketAsked = 0;
    for (int k = 0; k < 4 * stretchBlocks; ++k)
    {
        // A knob moved in every block of the first 2.4 stretches.
        if (k < 2 * stretchBlocks + stretchBlocks / 2)
            c.block.sound[0] = (float) k;
        if (c.step())
        {
            asking.push_back (k);
            ticketAsked = c.controller.getTicket();
        }
        c.controller.followsFast (ticketAsked);
    }

    EXPECT_EQ (asking, (std::vector<int> { 0, stretchBlocks, 2 * stretchBlocks, 3 * stretchBlocks }));
    // The last measurement covers the last move.
    EXPECT_EQ (ticketAsked, 2 * stretchBlocks + stretchBlocks / 2);

    // Back in real time every change asks at once, and a later bounce starts with a measurement.
    c.block.offline = false;
    EXPECT_TRUE (c.step());
    c.block.sound[0] = -1.0f;
    EXPECT_TRUE (c.step());
    c.block.offline = true;
    EXPECT_TRUE (c.step());
    c.block.sound[0] = -2.0f;
    EXPECT_FALSE (c.step());
}
