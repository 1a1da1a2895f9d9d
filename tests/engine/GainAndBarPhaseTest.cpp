/*
 * Checks the decibel conversion, the linked output gain and the phase that BarPhase keeps through
 * a cycle of four bars, scaled from 0 up to 1. The phase tests hand advance a position, a sample
 * rate and a block length, then read the returned start and increment. While the host isn't
 * playing, a call begins at the phase carried over from the one before, so the free-running tests
 * call advance twice on one object.
 */
#include "engine/BarPhase.h"
#include "engine/dsp/GainMath.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (GainMath, DecibelsToFactorWithSilenceBelowMinusHundred)
{
    EXPECT_FLOAT_EQ (quorvel::gainFromDecibels (0.0f), 1.0f);
    EXPECT_NEAR (quorvel::gainFromDecibels (6.0f), 1.99526f, 1e-5f);
    EXPECT_NEAR (quorvel::gainFromDecibels (-24.0f), 0.0630957f, 1e-7f);
    // The silence floor includes -100 dB itself, while -99.9 dB must still give a tiny positive
    // factor.
    EXPECT_EQ (quorvel::gainFromDecibels (-100.0f), 0.0f);
    EXPECT_EQ (quorvel::gainFromDecibels (-150.0f), 0.0f);
    EXPECT_GT (quorvel::gainFromDecibels (-99.9f), 0.0f);
}

TEST (GainMath, LinkMirrorsTheInputGain)
{
    // When linked, the second gain is subtracted from the first before the conversion: 0 - (-6)
    // gives 6 dB, and -3 - 12 gives -15 dB.
    EXPECT_NEAR (quorvel::outputGainFactor (0.0f, -6.0f, true), quorvel::gainFromDecibels (6.0f), 1e-6f);
    EXPECT_FLOAT_EQ (quorvel::outputGainFactor (0.0f, -6.0f, false), 1.0f);
    EXPECT_NEAR (quorvel::outputGainFactor (-3.0f, 12.0f, true), quorvel::gainFromDecibels (-15.0f), 1e-6f);
}

namespace
{
juce::AudioPlayHead::PositionInfo playing (double ppq, double bpm = 120.0, int numerator = 4, int denominator = 4)
{
    juce::AudioPlayHead::PositionInfo info;
    info.setPpqPosition (ppq);
    info.setBpm (bpm);
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature { numerator, denominator });
    info.setIsPlaying (true);
    return info;
}
} // namespace

TEST (BarPhase, FollowsTheHostPositionThroughFourBars)
{
    // Phase is the quarter position over four bars' worth of quarters. 6/8 has 6 * 4 / 8 = 3
    // quarters a bar, so 4.5 / 12 = 0.375. A numerator of 0 falls back to 4/4, so 8 / 16 = 0.5.
    struct Case
    {
        const char* name;
        juce::AudioPlayHead::PositionInfo position;
        double phase;
    } cases[] = {
        { "quarter 0", playing (0.0), 0.0 },
        { "quarter 8 in 4/4 is bar 2", playing (8.0), 0.5 },
        { "quarter 9 in 4/4", playing (9.0), 0.5625 },
        { "quarter 15.999 wraps near 1", playing (15.999), 15.999 / 16.0 },
        { "quarter 16 starts the cycle again", playing (16.0), 0.0 },
        { "6/8 holds three quarters a bar", playing (4.5, 120.0, 6, 8), 0.375 },
        { "numerator 0 is no time signature", playing (8.0, 120.0, 0, 4), 0.5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        quorvel::BarPhase phase;
        const auto block = phase.advance (c.position, 48000.0, 512);
        EXPECT_NEAR (block.phaseStart, c.phase, 1e-9);
    }
}

TEST (BarPhase, UsesTheHostsLastBarStart)
{
    auto position = playing (10.0);
    position.setPpqPositionOfLastBarStart (8.0);
    quorvel::BarPhase phase;
    // Quarter 10 lies half a bar past the bar start at 8, which is itself two bars in: 2.5 bars of
    // four, or 0.625.
    EXPECT_NEAR (phase.advance (position, 48000.0, 1).phaseStart, (0.5 + 2.0) * 0.25, 1e-12);
}

TEST (BarPhase, IncrementIsAQuarterOfABarPerBar)
{
    quorvel::BarPhase phase;
    const auto block = phase.advance (playing (0.0, 90.0, 3, 4), 44100.0, 100);
    // 90 BPM is 1.5 quarters a second, half a bar of 3/4, so the phase moves 0.125 a second,
    // divided here over 44100 samples.
    EXPECT_NEAR (block.increment, 90.0 / 60.0 / 44100.0 / 3.0 * 0.25, 1e-15);
    EXPECT_NEAR (phase.getCarried(), 100 * block.increment, 1e-15);
}

TEST (BarPhase, RunsOnAtTheLastTempoWhenStoppedOrWithoutAHost)
{
    quorvel::BarPhase phase;
    auto stopped = playing (8.0, 60.0);
    stopped.setIsPlaying (false);

    const auto first = phase.advance (stopped, 48000.0, 48000);
    // The host reports quarter 8, which would be phase 0.5, but a stopped position must not be
    // followed.
    EXPECT_EQ (first.phaseStart, 0.0);
    // 60 BPM in 4/4: one second is a quarter of a bar, a sixteenth of the cycle.
    const auto second = phase.advance (stopped, 48000.0, 48000);
    EXPECT_NEAR (second.phaseStart, 1.0 / 16.0, 1e-12);

    quorvel::BarPhase free;
    free.advance ({}, 48000.0, 48000);
    // No host at all: 120 BPM in 4/4 moves two quarters a second.
    EXPECT_NEAR (free.advance ({}, 48000.0, 10).phaseStart, 2.0 / 16.0, 1e-12);
}

TEST (BarPhase, ZeroSamplesDoNotAdvanceAndNonFinitePositionsAreIgnored)
{
    quorvel::BarPhase phase;
    phase.advance ({}, 48000.0, 0);
    EXPECT_EQ (phase.getCarried(), 0.0);

    auto broken = playing (std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity());
    const auto block = phase.advance (broken, 48000.0, 512);
    EXPECT_TRUE (std::isfinite (block.phaseStart));
    EXPECT_TRUE (std::isfinite (block.increment));
    EXPECT_TRUE (std::isfinite (phase.getCarried()));
}
