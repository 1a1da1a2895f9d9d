/*
 * Checks the K-weighting filter, a shelf and a high-pass, against published coefficients, expected
 * gains at several rates, and itself. kWeighting designs the filter for a rate and empties its
 * memory; process then takes one sample of one channel, and sumSquares takes a whole block with
 * the same results. The memory carries on between calls, so two filters can be compared only if
 * both were given the same samples since their design.
 */
#include "engine/dsp/KWeighting.h"

#include "dsp/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

using quorvel::KWeightingFilter;

namespace
{
// Gain in dB of a sine run through one channel, from its in-phase and quadrature parts over one second
// after a second of settling.
double measuredGainDb (KWeightingFilter& filter, double sampleRate, double frequency, int channel = 0)
{
    // One second holds a whole number of cycles at the whole-number frequencies used here, so the
    // unwanted double-frequency term sums to zero.
    const int n = (int) sampleRate;
    std::complex<double> sum;
    for (int i = 0; i < 2 * n; ++i)
    {
        const double phase = 2.0 * juce::MathConstants<double>::pi * frequency * i / sampleRate;
        const double y = filter.process (channel, std::sin (phase));
        // A settled output A sin (phase + p) adds up to a magnitude of A * n / 2, whatever p is,
        // so 2 * |sum| / n below gives back A. The input has A = 1, or 0 dB.
        if (i >= n)
            sum += y * std::polar (1.0, -phase);
    }
    return quorvel::test::decibels (2.0 * std::abs (sum) / n);
}
} // namespace

TEST (KWeighting, At48kHzGivesThePublishedCoefficients)
{
    KWeightingFilter filter;
    quorvel::kWeighting (filter, 48000.0);

    constexpr double tolerance = 1e-9;
    EXPECT_NEAR (filter.shelf.b0, 1.53512485958697, tolerance);
    EXPECT_NEAR (filter.shelf.b1, -2.69169618940638, tolerance);
    EXPECT_NEAR (filter.shelf.b2, 1.19839281085285, tolerance);
    EXPECT_NEAR (filter.shelf.a1, -1.69065929318241, tolerance);
    EXPECT_NEAR (filter.shelf.a2, 0.73248077421585, tolerance);

    // Compared exactly: 1 - 2 + 1 = 0, so a constant input is removed completely.
    EXPECT_EQ (filter.highPass.b0, 1.0);
    EXPECT_EQ (filter.highPass.b1, -2.0);
    EXPECT_EQ (filter.highPass.b2, 1.0);
    EXPECT_NEAR (filter.highPass.a1, -1.99004745483398, tolerance);
    EXPECT_NEAR (filter.highPass.a2, 0.99007225036621, tolerance);
}

TEST (KWeighting, WeightsLikeTheLoudnessStandardAtEveryRate)
{
    // About +0.69 dB at 1 kHz (the 0.691 dB offset of the loudness formula), the shelf's +4 dB at high
    // frequencies, -6 dB at the high-pass corner near 38 Hz (Q 0.5), and much less below it.
    struct Point
    {
        // At Q 0.5 the high-pass alone has the gain r^2 / (1 + r^2), r being frequency over
        // corner: 1 / 2 or -6 dB at 38 Hz, and about 0.277 / 1.277 or -13.3 dB at 20 Hz.
        double frequency, expectedDb, toleranceDb;
    } points[] = { { 1000.0, 0.691, 0.03 },  { 5000.0, 4.0, 0.1 }, { 10000.0, 4.0, 0.1 },
                   { 15000.0, 4.0, 0.1 },    { 38.0, -6.0, 0.15 }, { 20.0, -13.3, 0.3 },
                   { 100.0, -1.13, 0.1 } };

    for (const double rate : { 48000.0, 44100.0, 96000.0 })
    {
        for (const auto& p : points)
        {
            SCOPED_TRACE (juce::String (rate) + " Hz rate, " + juce::String (p.frequency) + " Hz");
            KWeightingFilter filter;
            quorvel::kWeighting (filter, rate);
            EXPECT_NEAR (measuredGainDb (filter, rate, p.frequency), p.expectedDb, p.toleranceDb);
        }
    }
}

TEST (KWeighting, KeepsTheChannelsApartAndDesignClearsThem)
{
    KWeightingFilter filter;
    quorvel::kWeighting (filter, 48000.0);
    KWeightingFilter alone = filter;

    // Driving channel 1 leaves channel 0 as if it ran alone.
    for (int i = 0; i < 1000; ++i)
    {
        const double x = std::sin (0.01 * i);
        filter.process (1, 0.9);
        EXPECT_EQ (filter.process (0, x), alone.process (0, x));
    }

    // Redesigned at the same rate, so a difference from a fresh filter would point to memory left
    // over.
    quorvel::kWeighting (filter, 48000.0);
    KWeightingFilter fresh;
    quorvel::kWeighting (fresh, 48000.0);
    for (int c = 0; c < KWeightingFilter::maxChannels; ++c)
        EXPECT_EQ (filter.process (c, 0.5), fresh.process (c, 0.5));
}

TEST (KWeighting, BlockSumsOfSquaresMatchTheSampleBySampleFilterExactly)
{
    for (const int channels : { 1, 2 })
    {
        for (const int blockLength : { 1, 3, 127, 128, 129, 301 })
        {
            SCOPED_TRACE (juce::String (channels) + " channels, blocks of " + juce::String (blockLength));
            juce::AudioBuffer<float> signal (channels, 1000);
            quorvel::test::fillNoise (signal, blockLength);

            KWeightingFilter block, reference;
            quorvel::kWeighting (block, 44100.0);
            quorvel::kWeighting (reference, 44100.0);

            for (int start = 0; start < signal.getNumSamples(); start += blockLength)
            {
                // The last block may be cut short: blocks of 301 start at 0, 301, 602 and 903,
                // which leaves 97.
                const int length = std::min (blockLength, signal.getNumSamples() - start);
                // For one channel the second pointer repeats channel 0, which keeps the read
                // inside the signal.
                const float* inputs[2] = { signal.getReadPointer (0, start),
                                           signal.getReadPointer (channels - 1, start) };
                int taken = 0;
                block.sumSquares (inputs, channels, length, [&] (int i, double sum)
                {
                    double expected = 0.0;
                    for (int c = 0; c < channels; ++c)
                    {
                        const double y = reference.process (c, signal.getSample (c, start + i));
                        expected += y * y;
                    }
                    // Indices must come in order from 0 without gaps, because the reference filter
                    // moves on by one sample per call.
                    ASSERT_EQ (i, taken++);
                    ASSERT_EQ (sum, expected) << "at sample " << start + i;
                });
                ASSERT_EQ (taken, length);
            }
        }
    }
}
