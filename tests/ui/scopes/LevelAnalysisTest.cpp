#include "ui/scopes/LevelAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace quorvel::ui
{
namespace
{
constexpr double rate = 48000.0;

std::vector<float> zeros (int n)
{
    return std::vector<float> ((size_t) n, 0.0f);
}

/** A phase stream that runs from start by increment per sample, wrapping at 1 as the capture ring's does. */
std::vector<float> phaseRamp (double start, double increment, int n)
{
    std::vector<float> v ((size_t) n);
    for (int i = 0; i < n; ++i)
    {
        const double x = start + increment * i;
        v[(size_t) i] = (float) (x - std::floor (x));
    }
    return v;
}

TEST (LevelAnalysis, ColumnsHoldOneMillisecondOfPeakEnvelopeEach)
{
    LevelAnalysis a;
    auto in = zeros (480);
    in[100] = 0.5f;
    a.push (in, in, {}, rate, 0, 1.0, 0.0);

    ASSERT_EQ (a.history.count, 10);
    EXPECT_FLOAT_EQ (a.history.at (0).in, 0.0f);
    EXPECT_FLOAT_EQ (a.history.at (2).in, 0.5f);
    // The 6 ms release: the next column starts 44 samples after the hit.
    EXPECT_NEAR (a.history.at (3).in, 0.5f * std::exp (-44.0f / 48.0f / 6.0f), 1e-4f);
    EXPECT_FLOAT_EQ (a.history.at (2).delta, 0.0f);
}

TEST (LevelAnalysis, LatencyAlignsTheInputWithTheLaterOutput)
{
    constexpr int latency = 64;
    auto in = zeros (4800);
    auto out = zeros (4800);
    in[1000] = 0.8f;
    out[1000 + latency] = 0.8f; // the module passed the hit on unchanged, latency samples later
    const auto phase = phaseRamp (0.0, 1.0 / 4800.0, 4800);

    LevelAnalysis aligned, unaligned;
    aligned.push (in, out, phase, rate, latency, 4.0, 0.0);
    unaligned.push (in, out, phase, rate, 0, 4.0, 0.0);

    float alignedDelta = 0.0f, unalignedDelta = 0.0f;
    for (juce::int64 k = 0; k < aligned.history.count; ++k)
    {
        alignedDelta = juce::jmax (alignedDelta, aligned.history.at (k).delta);
        unalignedDelta = juce::jmax (unalignedDelta, unaligned.history.at (k).delta);
    }
    EXPECT_FLOAT_EQ (alignedDelta, 0.0f);
    EXPECT_FLOAT_EQ (unalignedDelta, 0.8f);

    // The phase is delayed with the input: the hit lands in the bin of the phase it entered with.
    const int hitBin = (int) (phase[1000] * StaticBins::size);
    EXPECT_FLOAT_EQ (aligned.staticBins.bins[(size_t) hitBin].in, 0.8f);
    EXPECT_FLOAT_EQ (aligned.staticBins.bins[(size_t) hitBin].out, 0.8f);
}

TEST (LevelAnalysis, StaticFoldKeepsTheLatestPassOverEachPlace)
{
    // One bar window: the phase runs over four bars, so a bar is a quarter of it.
    constexpr int barSamples = 8192 * 4;
    const double increment = 0.25 / barSamples;
    LevelAnalysis a;

    auto hit = zeros (barSamples);
    hit[barSamples / 2] = 1.0f;
    a.push (hit, hit, phaseRamp (0.0, increment, barSamples), rate, 0, 1.0, 0.0);
    const auto halfBin = (size_t) (StaticBins::size / 2);
    EXPECT_FLOAT_EQ (a.staticBins.bins[halfBin].in, 1.0f);

    // The next bar repeats the hit: it stands at the same place.
    a.push (hit, hit, phaseRamp (0.25, increment, barSamples), rate, 0, 1.0, 1000.0);
    EXPECT_FLOAT_EQ (a.staticBins.bins[halfBin].in, 1.0f);

    // A silent bar clears each bin as the phase enters it again.
    a.push (zeros (barSamples), zeros (barSamples), phaseRamp (0.5, increment, barSamples), rate, 0, 1.0, 2000.0);
    for (const auto& b : a.staticBins.bins)
        ASSERT_LT (b.in, 1e-6f);
    EXPECT_EQ (a.staticBins.lastBin, StaticBins::size - 1);
}

TEST (LevelAnalysis, APhaseJumpClearsOnlyTheBinItLandsIn)
{
    LevelAnalysis a;
    const std::vector<float> loud (8, 1.0f);

    // Half a window apart: a transport move, not a pass over the bins between.
    a.push (loud, loud, std::vector<float> (8, 0.025f), rate, 0, 1.0, 0.0);
    const int from = a.staticBins.lastBin;
    a.staticBins.bins[(size_t) from + 1000] = { 0.3f, 0.3f, 0.0f };
    a.push (zeros (1), zeros (1), { 0.15f }, rate, 0, 1.0, 0.0);
    EXPECT_EQ (a.staticBins.lastBin, (int) (0.6 * StaticBins::size));
    EXPECT_FLOAT_EQ (a.staticBins.bins[(size_t) from + 1000].in, 0.3f);
    EXPECT_GT (a.staticBins.bins[(size_t) from].in, 0.9f);

    // A step back clears only the bin entered, too.
    const int jumped = a.staticBins.lastBin;
    a.staticBins.bins[(size_t) jumped - 2] = { 0.3f, 0.3f, 0.0f };
    a.push (zeros (1), zeros (1), { 0.1499f }, rate, 0, 1.0, 0.0);
    EXPECT_LT (a.staticBins.lastBin, jumped - 2);
    EXPECT_FLOAT_EQ (a.staticBins.bins[(size_t) jumped - 2].in, 0.3f);
}

TEST (LevelAnalysis, SilenceFillsTheHistoryAfter150MillisecondsWithoutSamples)
{
    LevelAnalysis a;
    a.reset (5.0e6); // a clock long after its origin
    a.push ({}, {}, {}, rate, 0, 1.0, 5.0e6 + 100.0);
    EXPECT_EQ (a.history.count, 0);

    // Counted from the reset, not from a time before it: 200 columns, not the whole ring.
    a.push ({}, {}, {}, rate, 0, 1.0, 5.0e6 + 200.0);
    EXPECT_EQ (a.history.count, 200);

    a.push ({}, {}, {}, rate, 0, 1.0, 5.0e6 + 300.0);
    EXPECT_EQ (a.history.count, 200);
    a.push ({}, {}, {}, rate, 0, 1.0, 5.0e6 + 400.0);
    EXPECT_EQ (a.history.count, 400);
}

TEST (LevelAnalysis, LongHostBlocksKeepTheHistoryInRealTime)
{
    // 8192-sample blocks at 44.1 kHz arrive every 185.8 ms, longer than the silence wait; frames come at 60 Hz.
    constexpr double fs = 44100.0;
    constexpr int block = 8192;
    const double blockMs = block / fs * 1000.0;
    LevelAnalysis a;
    a.reset (0.0);

    const auto samples = zeros (block);
    double nextBlock = blockMs;
    for (double now = 1000.0 / 60.0; now <= 10000.0; now += 1000.0 / 60.0)
    {
        if (now >= nextBlock)
        {
            a.push (samples, samples, {}, fs, 0, 1.0, now);
            nextBlock += blockMs;
        }
        else
        {
            a.push ({}, {}, {}, fs, 0, 1.0, now);
        }
    }
    EXPECT_NEAR ((double) a.history.count, 10000.0, 250.0);
}

TEST (LevelAnalysis, SilenceStillFillsWhenTheHostStops)
{
    LevelAnalysis a;
    a.reset (0.0);
    a.push (zeros (4800), zeros (4800), {}, rate, 0, 1.0, 100.0);
    ASSERT_EQ (a.history.count, 100);
    for (double now = 116.0; now <= 2100.0; now += 16.0)
        a.push ({}, {}, {}, rate, 0, 1.0, now);
    EXPECT_NEAR ((double) a.history.count, 2100.0, 160.0);

    // Audio that resumes takes back only the silence it covers itself.
    const auto before = a.history.count;
    a.push (zeros (480), zeros (480), {}, rate, 0, 1.0, 2116.0);
    EXPECT_GE (a.history.count, before - 10);
}

TEST (LevelAnalysis, ScrollFollowsRealTimeFortyColumnsBehindTheNewest)
{
    LevelAnalysis a;
    a.push (zeros (48000), zeros (48000), {}, rate, 0, 1.0, 0.0);
    ASSERT_EQ (a.history.count, 1000);

    // Far behind: jump.
    a.animate (1.0 / 60.0);
    EXPECT_DOUBLE_EQ (a.scrollPos, 960.0);

    // In step: it moves with time and eases towards the target.
    a.push (zeros (800), zeros (800), {}, rate, 0, 1.0, 16.7);
    a.animate (1.0 / 60.0);
    const double c = 960.0 + 1000.0 / 60.0;
    EXPECT_NEAR (a.scrollPos, c + (976.0 - c) * 0.05, 1e-9);
}

TEST (LevelAnalysis, DynamicTraceInterpolatesShortWindowsAndTakesMaximaOfLongOnes)
{
    LevelAnalysis a;
    auto in = zeros (48000);
    for (int i = 0; i < 48000; i += 4800)
        in[(size_t) i + 2400] = 1.0f; // ten hits, 100 ms apart
    a.push (in, in, {}, rate, 0, 1.0, 0.0);
    a.scrollPos = 1000.0;

    LevelTrace t;
    // 0.25 s over 920 pixels: 0.27 columns per pixel, one value per pixel and one more.
    a.dynamicTrace (0.25, 34.0f, 920.0f, 920, t);
    ASSERT_EQ (t.columns.size(), 921u);
    EXPECT_FLOAT_EQ (t.start, 34.0f);
    EXPECT_FLOAT_EQ (t.step, 1.0f);
    const auto peakOf = [] (const LevelTrace& tr)
    {
        float p = 0.0f;
        for (const auto& c : tr.columns)
            p = juce::jmax (p, c.in);
        return p;
    };
    EXPECT_NEAR (peakOf (t), 1.0f, 1e-3f);

    // 4 s: about 4.35 columns per pixel, bucket maxima that keep every hit at full height.
    a.dynamicTrace (4.0, 34.0f, 920.0f, 920, t);
    ASSERT_EQ (t.columns.size(), 922u);
    EXPECT_FLOAT_EQ (t.step, 1.0f);
    int hits = 0;
    for (const auto& c : t.columns)
        hits += c.in == 1.0f ? 1 : 0;
    EXPECT_EQ (hits, 10);

    a.dynamicTrace (4.0, 34.0f, 0.0f, 0, t);
    EXPECT_TRUE (t.columns.empty());
}

TEST (LevelAnalysis, StaticTraceReachesTheLastBinAtTheRightEdge)
{
    LevelAnalysis a;
    a.staticBins.bins[StaticBins::size - 1] = { 0.5f, 0.5f, 0.0f };
    a.staticBins.bins[0] = { 0.25f, 0.25f, 0.0f };

    LevelTrace t;
    for (const int n : { 920, 600, 8192, 10000 })
    {
        SCOPED_TRACE (n);
        a.staticTrace (34.0f, (float) n, n, t);
        ASSERT_EQ (t.columns.size(), (size_t) n + 1);
        EXPECT_FLOAT_EQ (t.columns.front().in, 0.25f);
        EXPECT_FLOAT_EQ (t.columns.back().in, 0.5f);
    }
    a.staticTrace (34.0f, 0.0f, 0, t);
    EXPECT_TRUE (t.columns.empty());
}

TEST (LevelAnalysis, LevelScaleRunsFromTheFloorToTwelveDecibels)
{
    struct Case
    {
        float peak, floorDb, height;
    } cases[] = {
        { 0.0f, -54.0f, 0.0f },   { -1.0f, -54.0f, 0.0f },         { 1.0f, -54.0f, 54.0f / 66.0f },
        { 3.981f, -54.0f, 1.0f }, { 10.0f, -54.0f, 1.0f },         { 1e-6f, -54.0f, 0.0f },
        { 1.0f, -84.0f, 84.0f / 96.0f }, { 0.316228f, -18.0f, 8.0f / 30.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.peak) + " at floor " + juce::String (c.floorDb));
        EXPECT_NEAR (LevelAnalysis::levelToHeight (c.peak, c.floorDb), c.height, 1e-4f);
    }
}

} // namespace
} // namespace quorvel::ui
