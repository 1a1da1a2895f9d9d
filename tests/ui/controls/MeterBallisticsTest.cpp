/*
 * Pins down the arithmetic of a level meter: a linear peak becomes decibels between -60 and 6, a
 * bar jumps up and falls 0.7 dB a tick, and a peak line waits 30 ticks before it falls 1 dB a
 * tick. There is no clock; a call of tick() is the unit of time, so the loop counts are durations.
 */
#include "ui/controls/MeterBallistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvel::ui
{
namespace
{

TEST (MeterBallistics, PeakLevelIsDecibelsBetweenFloorAndCeiling)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Finite peaks are clamped, so the largest float gives the ceiling of 6 dB, but infinity is
    // treated like NaN and gives the floor. 1.0e-4 would be -80 dB and is raised to -60.
    struct Case
    {
        const char* name;
        float peak, db;
    } cases[] = {
        { "full scale", 1.0f, 0.0f },
        { "1.5", 1.5f, 20.0f * std::log10 (1.5f) },
        { "half", 0.5f, 20.0f * std::log10 (0.5f) },
        { "silence", 0.0f, -60.0f },
        { "below the floor", 1.0e-4f, -60.0f },
        { "negative", -0.5f, -60.0f },
        { "huge", 1.0e30f, 6.0f },
        { "largest float", std::numeric_limits<float>::max(), 6.0f },
        { "infinity", inf, -60.0f },
        { "minus infinity", -inf, -60.0f },
        { "NaN", std::numeric_limits<float>::quiet_NaN(), -60.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_NEAR (peakLevelDb (c.peak), c.db, 1.0e-4f);
    }
}

TEST (MeterBallistics, BarRisesAtOnceAndFallsSevenTenthsOfADbATick)
{
    MeterBallistics m;
    m.tick (1.0f);
    EXPECT_FLOAT_EQ (m.meterDb, 0.0f);

    for (int i = 1; i <= 10; ++i)
    {
        m.tick (0.0f);
        EXPECT_NEAR (m.meterDb, -0.7f * (float) i, 1.0e-4f);
    }

    // A level between the falling bar and the floor stops the fall there.
    m.tick (std::pow (10.0f, -10.0f / 20.0f));
    // The bar stood at -7. One tick takes it to -7.7, still above the new level of -10; the next
    // would reach -8.4, but the level of -7.8 catches it.
    EXPECT_NEAR (m.meterDb, -7.7f, 1.0e-4f);
    m.tick (std::pow (10.0f, -7.8f / 20.0f));
    EXPECT_NEAR (m.meterDb, -7.8f, 1.0e-4f);

    for (int i = 0; i < 200; ++i)
        m.tick (0.0f);
    EXPECT_FLOAT_EQ (m.meterDb, -60.0f);
}

TEST (MeterBallistics, HoldStaysThirtyTicksThenFallsADbATickNeverBelowTheBar)
{
    MeterBallistics m;
    m.tick (1.0f);
    EXPECT_FLOAT_EQ (m.peakDb, 0.0f);
    EXPECT_EQ (m.holdTicks, 30);

    for (int i = 1; i <= 30; ++i)
    {
        m.tick (0.0f);
        ASSERT_FLOAT_EQ (m.peakDb, 0.0f) << "tick " << i;
    }

    // From the 31st tick without a new peak.
    m.tick (0.0f);
    EXPECT_FLOAT_EQ (m.peakDb, -1.0f);
    m.tick (0.0f);
    EXPECT_FLOAT_EQ (m.peakDb, -2.0f);

    // The bar reaches the floor at tick 86, when the line is at -56; the line follows at tick 90,
    // so 200 more ticks are ample.
    for (int i = 0; i < 200; ++i)
    {
        m.tick (0.0f);
        ASSERT_GE (m.peakDb, m.meterDb);
    }
    EXPECT_FLOAT_EQ (m.peakDb, -60.0f);
}

TEST (MeterBallistics, HoldComesToRestOnASteadyLevel)
{
    // A hit at 0 dB, then a steady -20 dB: the bar is down in 29 ticks, the line holds 30 ticks and
    // then falls 1 dB a tick onto the level, 20 ticks later, and stays there.
    const float steady = std::pow (10.0f, -20.0f / 20.0f);
    MeterBallistics m;
    m.tick (1.0f);
    for (int i = 1; i <= 49; ++i)
        m.tick (steady);
    // 49 ticks are 30 of hold and 19 of fall, which leaves the line one tick above the level.
    EXPECT_NEAR (m.meterDb, -20.0f, 1.0e-4f);
    EXPECT_NEAR (m.peakDb, -19.0f, 1.0e-4f);

    for (int i = 0; i < 40; ++i)
        m.tick (steady);
    EXPECT_NEAR (m.peakDb, -20.0f, 1.0e-4f);
    EXPECT_NEAR (m.meterDb, -20.0f, 1.0e-4f);
}

TEST (MeterBallistics, NonFinitePeakIsSilenceAndHugeOneFallsAgain)
{
    MeterBallistics m;
    m.tick (std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ (m.meterDb, -60.0f);
    m.tick (std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ (m.meterDb, -60.0f);

    m.tick (1.0e30f);
    EXPECT_FLOAT_EQ (m.meterDb, 6.0f);
    EXPECT_FLOAT_EQ (m.peakDb, 6.0f);
    for (int i = 0; i < 10; ++i)
        m.tick (0.0f);
    // Ten ticks from the ceiling: 6 - 10 * 0.7 = -1.
    EXPECT_NEAR (m.meterDb, -1.0f, 1.0e-4f);
    EXPECT_TRUE (std::isfinite (m.peakDb));
}

} // namespace
} // namespace quorvel::ui
