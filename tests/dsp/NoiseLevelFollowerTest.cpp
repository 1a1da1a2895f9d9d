#include "engine/dsp/NoiseModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using Follower = quorvel::NoiseModule::LevelFollower;

namespace
{
constexpr double rate = 48000.0;

int samples (double seconds) { return (int) std::lround (seconds * rate); }

double decibels (double gain) { return 20.0 * std::log10 (gain); }

/** Runs the follower over an input magnitude given as a function of the sample index; returns the gate. */
std::vector<float> follow (float attackMs, float lengthPercent, int numSamples, const std::function<float (int)>& input)
{
    Follower follower;
    follower.prepare (rate);
    follower.setParameters (attackMs, lengthPercent);

    std::vector<float> gate ((size_t) numSamples);
    for (int n = 0; n < numSamples; ++n)
        gate[(size_t) n] = follower.process (input (n));
    return gate;
}

/** A hit at full scale that falls steadily by dbPerSecond, holding at floorDb once it gets there. */
std::function<float (int)> fallingHit (double dbPerSecond, double floorDb = -200.0)
{
    return [=] (int n) { return (float) std::pow (10.0, std::max (-dbPerSecond * n / rate, floorDb) / 20.0); };
}
} // namespace

TEST (NoiseLevelFollower, AtLengthZeroTheGateRisesWithTheAttackAndFallsWith10ms)
{
    for (const float attackMs : { 0.1f, 1.0f, 10.0f, 50.0f })
    {
        SCOPED_TRACE (attackMs);
        const int stop = samples (0.8);
        const auto gate = follow (attackMs, 0.0f, stop + samples (0.05), [&] (int n) { return n < stop ? 0.5f : 0.0f; });

        // After n samples of a step the gate is 1 - exp(-t / attack) of the way there.
        for (const double t : { 0.5, 1.0, 2.0 })
        {
            const int n = std::max (1, (int) std::lround (t * attackMs * 0.001 * rate));
            const double expected = 0.5 * (1.0 - std::exp (-n / (attackMs * 0.001 * rate)));
            EXPECT_NEAR (gate[(size_t) n - 1], expected, 1.0e-3) << "at " << t << " attack times";
        }
        EXPECT_NEAR (gate[(size_t) stop - 1], 0.5f, 1.0e-4);

        // Once the 8 ms peak hold has passed, each 10 ms takes the gate down by a factor of e.
        const float at10 = gate[(size_t) (stop + samples (0.010))];
        const float at20 = gate[(size_t) (stop + samples (0.020))];
        const float at30 = gate[(size_t) (stop + samples (0.030))];
        EXPECT_NEAR (at20 / at10, std::exp (-1.0), 1.0e-3);
        EXPECT_NEAR (at30 / at20, std::exp (-1.0), 1.0e-3);
        EXPECT_LE (at10, 0.5f);
    }
}

TEST (NoiseLevelFollower, NegativeLengthShortensAndPositiveLengthStretchesTheDecay)
{
    struct Case
    {
        const char* name;
        float lengthPercent;
        double gateDbPerInputDb;
        double tolerance;
    } cases[] = {
        { "-100 %: 3 dB per input dB", -100.0f, 3.0, 0.15 },
        { "-50 %: 2 dB per input dB", -50.0f, 2.0, 0.1 },
        { "+100 %: 0.1 dB per input dB", 100.0f, 0.1, 0.02 },
        { "+50 %: 0.55 dB per input dB", 50.0f, 0.55, 0.05 },
    };

    // The input falls 100 dB/s; from 0.1 s to 0.3 s it goes from -10 to -30 dB, before any tail fades.
    const auto input = fallingHit (100.0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto gate = follow (1.0f, c.lengthPercent, samples (0.35), input);
        const int from = samples (0.1), to = samples (0.3);
        const double inputFall = decibels (input (from)) - decibels (input (to));
        const double gateFall = decibels (gate[(size_t) from]) - decibels (gate[(size_t) to]);
        EXPECT_NEAR (gateFall / inputFall, c.gateDbPerInputDb, c.tolerance);
    }
}

TEST (NoiseLevelFollower, PositiveLengthFadesTheTailOutOnceTheInputIs40dBDown)
{
    // The input falls to -45 dB within 150 ms and stays there: the tail then sits 4.5 dB under the hit
    // (0.1 dB per input dB) and fades out with a raised cosine of 1 s.
    const float floorDb = -45.0f;
    const auto input = fallingHit (300.0, floorDb);
    const auto gate = follow (1.0f, 100.0f, samples (2.0), input);
    const double tailLevel = std::pow (10.0, 0.1 * floorDb / 20.0);

    auto firstTimeBelow = [&] (double fraction)
    {
        for (int n = samples (0.25); n < (int) gate.size(); ++n)
            if (gate[(size_t) n] <= fraction * tailLevel)
                return (double) n / rate;
        return -1.0;
    };

    // The 90 % to 10 % span of a 1 s raised cosine: (acos(-0.8) - acos(0.8)) / pi.
    const double t90 = firstTimeBelow (0.9), t50 = firstTimeBelow (0.5), t10 = firstTimeBelow (0.1);
    ASSERT_GT (t90, 0.0);
    ASSERT_GT (t10, 0.0);
    EXPECT_NEAR (t10 - t90, (std::acos (-0.8) - std::acos (0.8)) / juce::MathConstants<double>::pi, 0.005);
    EXPECT_NEAR (t50 - t90, (std::acos (0.0) - std::acos (0.8)) / juce::MathConstants<double>::pi, 0.005);

    // Starting once the input is 40 dB down (at 133 ms), behind it only by the smoothing of the drop.
    const double fadeStart = t90 - std::acos (0.8) / juce::MathConstants<double>::pi;
    EXPECT_GT (fadeStart, 40.0 / 300.0);
    EXPECT_LT (fadeStart, 40.0 / 300.0 + 0.05);

    // After the fade the gate is the input's own envelope again.
    EXPECT_NEAR (gate[(size_t) samples (fadeStart + 1.05)], std::pow (10.0, floorDb / 20.0), 1.0e-5);
}

TEST (NoiseLevelFollower, ANewHitDuringTheTailStartsFromTheTail)
{
    // A second hit, 20 dB quieter, 300 ms into the first one's tail: its peak starts from the tail, so the
    // gate carries on from there instead of dropping to the new hit's own level.
    const int second = samples (0.3);
    const auto input = [&] (int n)
    {
        const auto first = fallingHit (300.0, -60.0) (n);
        return n < second ? first : std::max (first, 0.1f * fallingHit (300.0, -60.0) (n - second));
    };
    const auto gate = follow (1.0f, 100.0f, samples (0.4), input);
    EXPECT_NEAR (gate[(size_t) second + 10] / gate[(size_t) second - 1], 1.0f, 0.02f);
    EXPECT_GT (gate[(size_t) second - 1], 0.3f);
}

TEST (NoiseLevelFollower, ResetClearsTheGate)
{
    Follower follower;
    follower.prepare (rate);
    follower.setParameters (1.0f, 100.0f);
    for (int n = 0; n < samples (0.1); ++n)
        follower.process (0.8f);

    follower.reset();
    for (int n = 0; n < 100; ++n)
        ASSERT_EQ (follower.process (0.0f), 0.0f);
}
