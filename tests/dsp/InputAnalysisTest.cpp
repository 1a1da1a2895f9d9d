/*
 * Checks how AutoGain reads its input: when it finds an onset, where one hit ends and the next
 * begins, and the level and length it derives from the hits. Most signals go in one sample at a
 * time after prepare, and a change in the analysis state across a call is noted as an onset or a
 * boundary. The output side has to run after the input for the same sample, because a boundary
 * leaves an evaluation pending that holds back the next boundary until it is taken.
 */
#include "engine/dsp/AutoGain.h"

#include "dsp/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using quorvel::AutoGain;
using namespace quorvel::test;

namespace
{
constexpr double rate = 44100.0;
constexpr int transientLookahead = 22;

// Sample positions seen by analyse; hitLengths runs parallel to boundaries, so entry k is the
// figure just after boundary k.
struct Observed
{
    std::vector<int64_t> onsets;
    std::vector<int64_t> boundaries;
    std::vector<double> hitLengths; // after each boundary
};

// Runs the analysis one sample at a time, as the processor would with the flush-to-zero mode it sets.
// The output side is stood in for: a pending evaluation is taken as soon as the output reaches it,
// which is what lets the next boundary happen.
Observed analyse (AutoGain& analysis, juce::AudioBuffer<float>& signal,
                  const std::function<void (int64_t)>& afterSample = {})
{
    const juce::ScopedNoDenormals noDenormals;
    Observed seen;
    juce::AudioBuffer<float> output (signal.getNumChannels(), 1);
    output.clear();
    for (int i = 0; i < signal.getNumSamples(); ++i)
    {
        juce::AudioBuffer<float> one (signal.getArrayOfWritePointers(), signal.getNumChannels(), i, 1);
        // Taken before the call, since an onset or a boundary shows up just as a change across it.
        const bool wasArmed = analysis.getAnalysis().armed;
        const int64_t hitStart = analysis.getAnalysis().lastHitStart;
        analysis.analyseInput (one);

        if (wasArmed && ! analysis.getAnalysis().armed)
            seen.onsets.push_back (i);
        // Not tied to an onset: a stretch of 1.5 s without one is closed as well, while the
        // detector does not fire.
        if (analysis.getAnalysis().lastHitStart != hitStart)
        {
            seen.boundaries.push_back (i);
            seen.hitLengths.push_back (analysis.getAnalysis().hitLength);
        }
        analysis.process (output);
        if (afterSample)
            afterSample (i);
    }
    return seen;
}

void addClick (juce::AudioBuffer<float>& buffer, int at, float amplitude)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        buffer.setSample (c, at, amplitude);
}

juce::AudioBuffer<float> clicksAt (double seconds, std::initializer_list<double> times, float amplitude)
{
    auto signal = makeSilence (1, samplesFor (seconds, rate));
    for (const double t : times)
        addClick (signal, samplesFor (t, rate), amplitude);
    return signal;
}

juce::AudioBuffer<float> clickTrain (double seconds, double first, double spacing, float amplitude)
{
    auto signal = makeSilence (1, samplesFor (seconds, rate));
    // With 2.0, 0.05 and 0.1 the clicks run from 0.05 s to 1.95 s, which makes 20.
    for (double t = first; t < seconds; t += spacing)
        addClick (signal, samplesFor (t, rate), amplitude);
    return signal;
}
} // namespace

TEST (InputAnalysis, FindsOnsetsInHitPatterns)
{
    struct Case
    {
        const char* name;
        std::function<juce::AudioBuffer<float>()> make;
        size_t onsets;
        size_t boundaries;
        // A negative level skips the check, as for the noise bursts, whose peak is not a given
        // figure.
        float hitLevel;
        double hitLength;
    } cases[] = {
        // Hits shorter than the slow attack leave both envelopes releasing together; the detector
        // still re-arms once the hit has fallen below -80 dBFS.
        { "click every 100 ms", [] { return clickTrain (2.0, 0.05, 0.1, 0.25f); }, 20, 20, 0.25f, 0.1 },
        { "full-scale click every 100 ms", [] { return clickTrain (2.0, 0.05, 0.1, 1.0f); }, 20, 20, 1.0f, 0.1 },
        { "closed hat every 100 ms",
          []
          {
              auto s = makeSilence (1, samplesFor (2.0, rate));
              for (int k = 0; k < 20; ++k)
                  addNoiseBurst (s, rate, samplesFor (0.05 + 0.1 * k, rate), 0.004, 0.001, 0.6f, k + 1);
              return s;
          },
          20, 20, -1.0f, 0.1 },
        { "steady sine from silence",
          []
          {
              // The onset at 0.3 s takes the first boundary, and with no second onset the next
              // follows 1.5 s later, at 1.8 s. The length stays at 0.125.
              auto s = makeSilence (1, samplesFor (2.0, rate));
              addSine (s, rate, 220.0, 0.5f, samplesFor (0.3, rate));
              return s;
          },
          1, 2, 0.5f, 0.125 },
        // Every 1.5 s a boundary is taken, but an empty hit moves neither figure.
        { "silence", [] { return makeSilence (1, samplesFor (3.1, rate)); }, 0, 2, 0.5f, 0.125 },
        { "second click 25 ms after the first", [] { return clicksAt (0.5, { 0.05, 0.075 }, 0.25f); }, 1, 1, 0.5f, 0.125 },
        { "second click 100 ms after the first", [] { return clicksAt (0.2, { 0.05, 0.15 }, 0.25f); }, 2, 2, 0.25f, 0.11875 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AutoGain analysis;
        analysis.prepare (rate, transientLookahead);
        auto signal = c.make();
        const auto seen = analyse (analysis, signal);

        EXPECT_EQ (seen.onsets.size(), c.onsets);
        EXPECT_EQ (seen.boundaries.size(), c.boundaries);
        if (c.hitLevel >= 0.0f)
        {
            EXPECT_NEAR (analysis.getAnalysis().hitLevel, c.hitLevel, 1e-3f);
        }
        // After 20 clicks 19 hits have been measured, so 0.025 * 0.75^19, about 0.0001 s, is left
        // of the way from 0.125 to 0.1, well inside the tolerance.
        EXPECT_NEAR (analysis.getAnalysis().hitLength, c.hitLength, 0.001);
    }
}

TEST (InputAnalysis, HitLengthMovesAQuarterOfTheWayPerClick)
{
    AutoGain analysis;
    analysis.prepare (rate, transientLookahead);
    auto signal = clickTrain (2.0, 0.05, 0.1, 0.25f);
    const auto seen = analyse (analysis, signal);

    ASSERT_EQ (seen.hitLengths.size(), 20u);
    // The first boundary ends the silence before the first click and changes nothing.
    EXPECT_EQ (seen.hitLengths[0], 0.125);
    // A quarter of the remaining distance per hit: 0.125, 0.11875, 0.1140625 and so on towards
    // 0.1.
    double expected = 0.125;
    for (size_t k = 1; k < seen.hitLengths.size(); ++k)
    {
        expected += 0.25 * (0.1 - expected);
        EXPECT_NEAR (seen.hitLengths[k], expected, 1e-9) << "after click " << k;
    }
    // 4410 samples at 44.1 kHz are the exact 0.1 s used above; an uneven detection delay would
    // break the 1e-9 tolerance.
    for (size_t k = 1; k < seen.onsets.size(); ++k)
        EXPECT_EQ (seen.onsets[k] - seen.onsets[k - 1], 4410);
}

TEST (InputAnalysis, OneLoudHitHoldsTheHitLevelForEightToSixteenSeconds)
{
    // The level counts from the end of the loud hit, which is the next onset; hits ending just before
    // and just after a window change are the two extremes.
    for (const double loudAt : { 0.5, 4.0, 7.6, 7.9, 12.0 })
    {
        SCOPED_TRACE (loudAt);
        AutoGain analysis;
        analysis.prepare (rate, transientLookahead);

        // With 8 s windows counted from the start, the latest loud click, at 12.05 s, is held
        // until 24 s, so 26 s is long enough to see it dropped.
        auto signal = clickTrain (26.0, 0.05, 0.25, 0.1f);
        // At 7.6 and 7.9 the loud click falls between two clicks of the train, at 7.65 and 7.95 s.
        // The next clicks, at 7.80 and 8.05 s, end those hits on either side of the window change
        // at 8 s.
        const int loud = samplesFor (loudAt + 0.05, rate);
        addClick (signal, loud, 0.8f);

        int64_t firstLoud = -1, lastLoud = -1;
        analyse (analysis, signal,
                 [&] (int64_t i)
                 {
                     if (analysis.getAnalysis().hitLevel == 0.8f)
                     {
                         if (firstLoud < 0)
                             firstLoud = i;
                         lastLoud = i;
                     }
                 });

        ASSERT_GE (firstLoud, loud);
        // The train's next click comes at most 0.25 s after the loud one and ends its hit, so 0.3
        // s leaves 50 ms to spare.
        EXPECT_LT (firstLoud - loud, samplesFor (0.3, rate));
        const double held = (double) (lastLoud + 1 - firstLoud) / rate;
        EXPECT_GE (held, 8.0);
        EXPECT_LE (held, 16.0);
        EXPECT_NEAR (analysis.getAnalysis().hitLevel, 0.1f, 1e-6f);
    }
}

TEST (InputAnalysis, WeightsTheFirstTwoChannelsAndAveragesOverAll)
{
    for (const int channels : { 1, 2, 4 })
    {
        SCOPED_TRACE (channels);
        AutoGain analysis;
        analysis.prepare (rate, 0);

        // Shorter than the 20 ms minimum spacing, so no boundary clears the energy.
        juce::AudioBuffer<float> block (channels, 400);
        fillNoise (block, channels);
        block.applyGain (0.5f);
        // Put in the last channel, which is unweighted when there are four, so the running peak
        // must cover that channel too and be taken before the weighting.
        block.setSample (channels - 1, 123, 0.97f);

        quorvel::KWeightingFilter reference;
        quorvel::kWeighting (reference, rate);
        double expected = 0.0;
        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            double sum = 0.0;
            for (int c = 0; c < channels; ++c)
            {
                const double x = block.getSample (c, i);
                // Channels 0 and 1 go through the filter, each with its own memory; from channel 2
                // on the plain sample counts.
                const double y = c < 2 ? reference.process (c, x) : x;
                sum += y * y;
            }
            expected += sum / channels;
        }

        analysis.analyseInput (block);
        EXPECT_NEAR (analysis.getAnalysis().inputEnergy, expected, expected * 1e-12);
        EXPECT_EQ (analysis.getAnalysis().runningPeak, 0.97f);
        EXPECT_EQ (analysis.getAnalysis().inputCount, 400);
    }
}

TEST (InputAnalysis, ResetKeepsTheHitFiguresAndPrepareRestoresThem)
{
    AutoGain analysis;
    analysis.prepare (rate, transientLookahead);
    EXPECT_EQ (analysis.getAnalysis().look, 22);
    // This and the next three are 30 ms, 20 ms, 1.5 s and 8 s in samples, for example 0.03 * 44100
    // = 1323.
    EXPECT_EQ (analysis.getAnalysis().holdOff, 1323);
    EXPECT_EQ (analysis.getAnalysis().minHitSpacing, 882);
    EXPECT_EQ (analysis.getAnalysis().maxHitLength, 66150);
    EXPECT_EQ (analysis.getAnalysis().windowLength, 352800);

    auto signal = clickTrain (1.0, 0.05, 0.1, 0.25f);
    analyse (analysis, signal);
    // Had the length not moved, keeping it over a reset and restoring the default would look the
    // same.
    ASSERT_NE (analysis.getAnalysis().hitLength, 0.125);
    const double length = analysis.getAnalysis().hitLength;

    analysis.reset();
    EXPECT_EQ (analysis.getAnalysis().hitLevel, 0.25f);
    EXPECT_EQ (analysis.getAnalysis().hitLength, length);
    EXPECT_TRUE (analysis.getAnalysis().armed);
    EXPECT_EQ (analysis.getAnalysis().inputCount, 0);
    EXPECT_EQ (analysis.getAnalysis().evaluationDue, -1);
    EXPECT_EQ (analysis.getAnalysis().inputEnergy, 0.0);

    // Another lookahead than before, so look shows that the new arguments were taken, while level
    // and length return to their defaults of 0.5 and 0.125.
    analysis.prepare (48000.0, 10);
    EXPECT_EQ (analysis.getAnalysis().hitLevel, 0.5f);
    EXPECT_EQ (analysis.getAnalysis().hitLength, 0.125);
    EXPECT_EQ (analysis.getAnalysis().look, 10);
}

TEST (InputAnalysis, StaysFiniteOnNoiseAndDc)
{
    for (const float dc : { 0.0f, 1.0f, -1.0f })
    {
        SCOPED_TRACE (dc);
        AutoGain analysis;
        analysis.prepare (rate, 0);
        // 4 s is more than twice the longest hit of 1.5 s, so constant input passes boundaries
        // too.
        juce::AudioBuffer<float> signal (2, samplesFor (4.0, rate));
        if (dc == 0.0f)
            fillNoise (signal);
        else
            for (int c = 0; c < 2; ++c)
                juce::FloatVectorOperations::fill (signal.getWritePointer (c), dc, signal.getNumSamples());

        analyse (analysis, signal);
        EXPECT_TRUE (std::isfinite (analysis.getAnalysis().hitLevel));
        EXPECT_TRUE (std::isfinite (analysis.getAnalysis().hitLength));
        EXPECT_TRUE (std::isfinite (analysis.getAnalysis().inputEnergy));
        EXPECT_TRUE (std::isfinite (analysis.getAnalysis().previousHitEnergy));
        EXPECT_LE (analysis.getAnalysis().hitLevel, 1.0f);
    }
}
