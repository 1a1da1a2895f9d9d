/*
 * Checks that display refreshes and a 16 ms timer together yield one steady stream of frames. The
 * fixture plays both sources in time order on a fake clock, and the callback records each frame's
 * time for the tests to judge. Successive runs within a test continue the same clock and timer
 * phase.
 */
#include "UiTestSupport.h"

#include "ui/look/FrameClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvel::ui
{
namespace
{
/** Drives a frame clock with display refreshes and 16 ms timer ticks on a test clock. */
struct FrameClockTest : ::testing::Test
{
    test::FakeClock clock { 500.0 };
    juce::Component client;
    std::vector<double> frames;
    FrameClock frameClock { client, [this] (double t) { frames.push_back (t); } };

    double nextTick = 500.0 + 0.016;

    /** Runs from now to `until`, with refreshes every refreshInterval seconds (none when 0). */
    void run (double until, double refreshInterval)
    {
        // Refreshes start afresh at the current time on each run, while nextTick carries on;
        // without refreshes, until + 1 keeps them out of the loop.
        double nextRefresh = refreshInterval > 0.0 ? clock.seconds() : until + 1.0;
        while (juce::jmin (nextTick, nextRefresh) <= until)
        {
            if (nextRefresh <= nextTick)
            {
                clock.set (nextRefresh);
                frameClock.refresh (nextRefresh);
                nextRefresh += refreshInterval;
            }
            else
            {
                clock.set (nextTick);
                frameClock.timerCallback();
                nextTick += 0.016;
            }
        }
        clock.set (until);
    }

    int framesBetween (double from, double to) const
    {
        return (int) std::count_if (frames.begin(), frames.end(), [=] (double t) { return t >= from && t < to; });
    }
};

TEST_F (FrameClockTest, WithoutRefreshesTheTimerDrivesFramesFromItsFirstTick)
{
    run (500.999, 0.0);
    ASSERT_FALSE (frames.empty());
    EXPECT_NEAR (frames.front(), 500.016, 1e-9);
    EXPECT_EQ (frames.size(), 62u); // 1 s / 16 ms
    for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_NEAR (frames[i] - frames[i - 1], 0.016, 1e-9);
}

TEST_F (FrameClockTest, SixtyHertzDisplayGivesAFrameWithEveryRefreshAndSilencesTheTimer)
{
    run (500.99, 1.0 / 60.0);
    // Refreshes fall at 500 + k/60 for k = 0 to 59; k = 60 would be 501.0, past the end.
    EXPECT_EQ (frames.size(), 60u);
    for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_NEAR (frames[i] - frames[i - 1], 1.0 / 60.0, 1e-9);
}

TEST_F (FrameClockTest, FastDisplayIsHeldToAtMostSeventyTwoFramesASecond)
{
    // Frames must lie at least 1/72 s (13.9 ms) apart. At 120 Hz every second refresh qualifies,
    // giving 60; at 240 Hz three refreshes span only 12.5 ms, so every fourth gives 60.
    struct Case
    {
        double hz;
        int least, most;
    } cases[] = { { 144.0, 48, 72 }, { 120.0, 60, 60 }, { 240.0, 60, 72 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hz);
        const double start = clock.seconds() + 1.0;
        const double half = 0.5 / c.hz;
        run (start, 0.0);
        frames.clear();
        run (start + 2.0 + 2.0 * half, 1.0 / c.hz);
        // Both ends lie half a refresh away from any refresh, so rounding cannot move a frame
        // across them.
        const int inLastSecond = framesBetween (start + 1.0 + half, start + 2.0 + half);
        EXPECT_GE (inLastSecond, c.least);
        EXPECT_LE (inLastSecond, c.most);
        for (size_t i = 1; i < frames.size(); ++i)
            EXPECT_GE (frames[i] - frames[i - 1], 1.0 / 72.0 - 1e-9);
    }
}

TEST_F (FrameClockTest, TimerTakesOverShortlyAfterRefreshesStopAndYieldsWhenTheyReturn)
{
    run (500.99, 1.0 / 60.0);
    const double lastRefresh = frames.back();
    frames.clear();

    // The window is hidden: no refreshes for half a second.
    run (501.5, 0.0);
    ASSERT_FALSE (frames.empty());
    // Ticks up to 501.024 must stay silent; the one at 501.040 comes 0.0567 s after the last
    // refresh at 500.9833.
    EXPECT_GT (frames.front() - lastRefresh, 0.05);
    EXPECT_LT (frames.front() - lastRefresh, 0.05 + 0.033);
    for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_NEAR (frames[i] - frames[i - 1], 0.016, 1e-9);

    // Refreshes return: frames follow them again and the timer falls silent.
    frames.clear();
    run (502.5, 1.0 / 60.0);
    // Refreshes 7 to 59 after 501.5 make 53; the earlier ones are left uncounted as the handover.
    EXPECT_EQ (framesBetween (501.5 + 6.5 / 60.0, 501.5 + 59.5 / 60.0), 53);
}

} // namespace
} // namespace quorvel::ui
