/*
 * Feeds synthetic signals through a TransientModule and measures the gain it applied, mostly in
 * decibels. The module delays its output by its lookahead, so output sample n is compared with
 * input sample n - lookahead throughout. Constant levels allow the gain to be read at a single
 * sample, while tones and noise, which cross zero, are measured as RMS over a window. Expected
 * values follow from the attack and release amounts, the intensity that scales them and the limits
 * on lift and cut. Delay, bypass, reset and extra channels are checked for exact equality instead.
 */
#include "engine/dsp/TransientModule.h"

#include "dsp/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using quorvel::TransientModule;
using namespace quorvel::test;

namespace
{
// Amounts in percent. The defaults leave the signal unshaped, so an empty initialiser gives a pure
// delay.
struct Settings
{
    float attack = 0.0f, release = 0.0f, intensity = 100.0f;
};

// Holds one prepared module. Its state carries over from one run to the next, which the reset test
// relies on.
struct TransientRig
{
    TransientModule module;
    double sampleRate = 48000.0;

    TransientRig (const Settings& s, double rate = 48000.0, int channels = 2) : sampleRate (rate)
    {
        // The amounts are set before prepare, so no run sees them change midway. Runs must keep to
        // blocks of at most the 512 samples announced here.
        module.setSettings ({ s.attack, s.release });
        module.setIntensity (s.intensity);
        module.prepare ({ rate, 512, (juce::uint32) channels });
    }

    // Works on a copy, because processing is in place and the tests still need the input to
    // compare with. The output is as long as the input, so the last lookahead samples of input
    // never appear in it.
    juce::AudioBuffer<float> run (const juce::AudioBuffer<float>& input, int blockSize = 512)
    {
        juce::AudioBuffer<float> output (input);
        processInBlocks (output, blockSize, [this] (juce::AudioBuffer<float>& block) { module.process (block); });
        return output;
    }

    int lookahead() const { return module.getLatencySamples(); }
};

// Piecewise-constant positive levels: each segment is (seconds, level).
juce::AudioBuffer<float> steps (double rate, std::initializer_list<std::pair<double, float>> segments, int channels = 2)
{
    // Adds up the rounded segment lengths instead of rounding the total time, so the fills below
    // end exactly at the buffer's end.
    int total = 0;
    for (const auto& s : segments)
        total += samplesFor (s.first, rate);
    auto buffer = makeSilence (channels, total);
    int at = 0;
    for (const auto& s : segments)
    {
        const int n = samplesFor (s.first, rate);
        for (int c = 0; c < channels; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c, at), s.second, n);
        at += n;
    }
    return buffer;
}

// The module's gain at output sample n, against the input it delayed.
double gainDbAt (const juce::AudioBuffer<float>& in, const juce::AudioBuffer<float>& out, int lookahead, int n)
{
    // Needs n >= lookahead and an input sample that is not zero, otherwise the ratio has no
    // meaning. Reads channel 0 only.
    return decibels (std::abs (out.getSample (0, n)) / std::abs (in.getSample (0, n - lookahead)));
}

// Gain over a window of channel 0. The start is an output position, so the matching input window
// begins lookahead samples earlier, and from must not be less than lookahead.
double meanGainDb (const juce::AudioBuffer<float>& in, const juce::AudioBuffer<float>& out, int lookahead, int from, int length)
{
    return decibels (rms (out.getReadPointer (0, from), length) / rms (in.getReadPointer (0, from - lookahead), length));
}

juce::AudioBuffer<float> mixedSignal (double rate, int seconds = 1)
{
    juce::AudioBuffer<float> signal (2, samplesFor (seconds, rate));
    // fillNoise overwrites the buffer and applyGain scales all of it, so the bursts have to be
    // added last to keep their 0.9. The seeds are fixed, so two calls with the same arguments
    // return identical signals.
    fillNoise (signal);
    signal.applyGain (0.05f);
    for (int k = 0; k < 4 * seconds; ++k)
        addNoiseBurst (signal, rate, samplesFor (0.02 + 0.25 * k, rate), 0.15, 0.03, 0.9f, k + 3);
    return signal;
}
} // namespace

TEST (TransientModule, LookaheadIsHalfAMillisecondRoundedHalfToEven)
{
    // 5000 Hz gives 2.5, rounded to 2, and 7000 Hz gives 3.5, rounded to 4. 1000 Hz gives 0.5,
    // which would round to 0, but the lookahead is at least one sample.
    struct Case
    {
        double rate;
        int lookahead;
    } cases[] = { { 1000.0, 1 }, { 44100.0, 22 }, { 48000.0, 24 }, { 96000.0, 48 },
                  { 5000.0, 2 }, { 7000.0, 4 },   { 8000.0, 4 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        TransientRig rig ({}, c.rate, 1);
        EXPECT_EQ (rig.lookahead(), c.lookahead);

        // Shows that the reported latency is the real delay: the impulse at sample 3 must come out
        // unchanged at 3 + lookahead, with exact zeros elsewhere.
        auto impulse = makeSilence (1, 200);
        impulse.setSample (0, 3, 0.5f);
        const auto out = rig.run (impulse, 64);
        for (int i = 0; i < out.getNumSamples(); ++i)
            EXPECT_EQ (out.getSample (0, i), i == 3 + c.lookahead ? 0.5f : 0.0f) << i;
    }
}

TEST (TransientModule, WithoutAmountsPassesTheInputDelayedBitForBit)
{
    // Both ways to have no effect: amounts of zero at full intensity, and large amounts at zero
    // intensity.
    const Settings cases[] = { { 0.0f, 0.0f, 100.0f }, { 100.0f, -100.0f, 0.0f }, { -60.0f, 80.0f, 0.0f } };

    for (const auto& s : cases)
    {
        SCOPED_TRACE (juce::String (s.attack) + " / " + juce::String (s.release) + " at " + juce::String (s.intensity));
        for (const double rate : { 44100.0, 48000.0 })
        {
            TransientRig rig (s, rate);
            const auto in = mixedSignal (rate);
            const auto out = rig.run (in, 500);
            const int d = rig.lookahead();
            // Exact comparison, so even a gain a rounding error away from 1 fails. The first d
            // outputs come from the still empty delay and must be 0.
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < in.getNumSamples(); ++i)
                    ASSERT_EQ (out.getSample (c, i), i < d ? 0.0f : in.getSample (c, i - d)) << "channel " << c << " sample " << i;
        }
    }
}

TEST (TransientModule, AttackAmountBoostsOrCutsASteepOnsetByUpTo24dB)
{
    // The expected gain is 24 dB x attack / 100 x intensity / 100, so -100 % at 25 % intensity
    // gives -6 dB.
    struct Case
    {
        Settings settings;
        double expectedDb;
    } cases[] = {
        { { 100.0f, 0.0f, 100.0f }, 24.0 }, { { -100.0f, 0.0f, 100.0f }, -24.0 }, { { 50.0f, 0.0f, 100.0f }, 12.0 },
        { { 100.0f, 0.0f, 50.0f }, 12.0 },  { { -100.0f, 0.0f, 25.0f }, -6.0 },
    };

    constexpr double rate = 48000.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expectedDb);
        TransientRig rig (c.settings, rate);
        // A rise from silence: far more than 15 dB above the slow envelope.
        const auto in = steps (rate, { { 0.05, 0.0f }, { 0.2, 0.1f } });
        const auto out = rig.run (in);
        const int d = rig.lookahead();
        const int onset = samplesFor (0.05, rate);

        // Tracks the highest gain for a boost and the lowest for a cut, so overshooting the limit
        // fails as well as falling short. The search starts at the delayed onset, since the
        // silence before it would give 0 / 0.
        double extreme = 0.0;
        for (int n = onset + d; n < in.getNumSamples(); ++n)
        {
            const double g = gainDbAt (in, out, d, n);
            extreme = c.expectedDb > 0 ? std::max (extreme, g) : std::min (extreme, g);
        }
        EXPECT_NEAR (extreme, c.expectedDb, 0.05);

        // The attack envelope has gone 100 ms after the onset: only the attack is shaped.
        EXPECT_NEAR (gainDbAt (in, out, d, onset + d + samplesFor (0.1, rate)), 0.0, 0.2);
    }
}

TEST (TransientModule, ReleaseLiftsOrLowersTheTailWithinItsLimits)
{
    // A lift ends at the lower of +24 dB and the level 3 dB under the peak. A tail at -40 dB has
    // 37 dB of room and stops at 24; one at -10 dB has room for 7.
    struct Case
    {
        const char* name;
        float release;
        float tailDb; // sustained level after a 20 ms hit, against the hit's peak
        double finalGainDb, toleranceDb;
    } cases[] = {
        { "lift stops at +24 dB", 100.0f, -40.0f, 24.0, 0.05 },
        { "lift stops 3 dB under the peak", 100.0f, -10.0f, 7.0, 0.1 },
        { "cut falls towards -48 dB", -100.0f, -40.0f, -48.0, 0.1 },
        { "no lift 70 dB under the peak", 100.0f, -70.0f, 0.0, 0.001 },
        { "no cut 70 dB under the peak", -100.0f, -70.0f, 0.0, 0.001 },
    };

    constexpr double rate = 48000.0;
    constexpr float peak = 0.5f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TransientRig rig ({ 0.0f, c.release, 100.0f }, rate);
        // For example, -40 dB under a peak of 0.5 is a level of 0.005.
        const float tail = peak * juce::Decibels::decibelsToGain (c.tailDb);
        const auto in = steps (rate, { { 0.05, 0.0f }, { 0.02, peak }, { 1.5, tail } });
        const auto out = rig.run (in);
        const int d = rig.lookahead();
        const int tailStart = samplesFor (0.07, rate) + d;
        const int end = in.getNumSamples();

        // Averages the last 10 ms, about 1.5 s into the tail, when the gain has had time to
        // settle.
        EXPECT_NEAR (meanGainDb (in, out, d, end - 480, 480), c.finalGainDb, c.toleranceDb);

        // The final gain alone would miss an overshoot on the way, so both limits are checked at
        // each tail sample: +24 dB of gain, and an output of about 0.354, which is 3 dB under the
        // peak of 0.5.
        double highest = -1000.0, loudest = 0.0;
        for (int n = tailStart; n < end; ++n)
        {
            highest = std::max (highest, gainDbAt (in, out, d, n));
            loudest = std::max (loudest, (double) std::abs (out.getSample (0, n)));
        }
        EXPECT_LE (highest, 24.0 + 1e-3);
        EXPECT_LE (loudest, peak * juce::Decibels::decibelsToGain (-3.0) * 1.001);
    }
}

// After the 3.3 ms attack and hold and a gentle start, +100 % lifts the tail by 12 dB per decay time.
// The decay time of a first hit is the mean of the 100 ms starting estimate and the time it took to
// fall 20 dB: 20 ms of hit, the 4 ms peak hold and 8 ms x ln 10 of release.
TEST (TransientModule, ReleaseLiftGrowsTwelveDbPerDecayTime)
{
    constexpr double rate = 48000.0;
    TransientRig rig ({ 0.0f, 100.0f, 100.0f }, rate);
    const auto in = steps (rate, { { 0.05, 0.0f }, { 0.02, 0.5f }, { 1.0, 0.005f } });
    const auto out = rig.run (in);
    const int d = rig.lookahead();

    // Returns the first output sample in the tail whose gain reaches db, or -1 if none does, which
    // the assertions below catch.
    auto firstAbove = [&] (double db)
    {
        for (int n = samplesFor (0.07, rate) + d; n < in.getNumSamples(); ++n)
            if (gainDbAt (in, out, d, n) >= db)
                return n;
        return -1;
    };

    // Comes to (100 + 20 + 4 + 18.4) / 2, about 71.2 ms.
    const double decaySeconds = (0.1 + 0.02 + 0.004 + 0.008 * std::log (10.0)) / 2.0;
    // 6 to 18 dB spans the 12 dB of one decay time and keeps clear of both the gentle start and
    // the stop at 24 dB.
    const int from = firstAbove (6.0), to = firstAbove (18.0);
    ASSERT_GT (from, 0);
    ASSERT_GT (to, from);
    EXPECT_NEAR ((to - from) / rate, decaySeconds, 0.03 * decaySeconds);
}

TEST (TransientModule, SteadyToneIsOneOnsetAndOnlyACutPullsItDown)
{
    constexpr double rate = 48000.0;
    auto tone = makeSilence (2, samplesFor (1.0, rate));
    addSine (tone, rate, 1000.0, 0.5f, samplesFor (0.05, rate));
    const int start = samplesFor (0.05, rate);
    const int late = samplesFor (0.9, rate);
    // One cycle of the tone is 48 samples, so this window holds ten whole cycles and its RMS does
    // not depend on where in the cycle it begins.
    const int window = 480;

    {
        SCOPED_TRACE ("attack +100 %: a boost at the start only");
        TransientRig rig ({ 100.0f, 0.0f, 100.0f }, rate);
        const auto out = rig.run (tone);
        const int d = rig.lookahead();
        // Skips the first cycle and measures the next two, while the attack is still at work.
        EXPECT_GT (meanGainDb (tone, out, d, start + d + 48, 96), 20.0);
        for (int from = start + samplesFor (0.15, rate); from + window < tone.getNumSamples(); from += window)
            ASSERT_NEAR (meanGainDb (tone, out, d, from, window), 0.0, 0.05) << from;
    }
    {
        SCOPED_TRACE ("release +100 %: the tone stays within 3 dB of its peak, nothing to lift");
        TransientRig rig ({ 0.0f, 100.0f, 100.0f }, rate);
        const auto out = rig.run (tone);
        const int d = rig.lookahead();
        // Compares samples instead of decibels, because the tone crosses zero and begins after
        // silence, where a ratio is undefined.
        for (int n = d; n < tone.getNumSamples(); ++n)
            ASSERT_NEAR (out.getSample (0, n), tone.getSample (0, n - d), 1e-6f) << n;
    }
    {
        SCOPED_TRACE ("release -100 %: pulled down like a tail");
        TransientRig rig ({ 0.0f, -100.0f, 100.0f }, rate);
        const auto out = rig.run (tone);
        EXPECT_LT (meanGainDb (tone, out, rig.lookahead(), late, window), -40.0);
    }
}

// Hits a few milliseconds long leave both envelopes releasing together; each hit of a train must
// still be found, whatever its level.
TEST (TransientModule, EveryShortHitOfATrainGetsItsAttack)
{
    // The levels span 0.005 to 1.0, a range of 46 dB, so a detector with a fixed threshold could
    // miss the quiet trains.
    struct Case
    {
        float amplitude;
        double spacing;
    } cases[] = { { 0.5f, 0.05 }, { 0.05f, 0.05 }, { 1.0f, 0.05 }, { 0.9f, 0.1 }, { 0.005f, 0.1 } };

    constexpr double rate = 48000.0;
    constexpr int hits = 20;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.amplitude) + " every " + juce::String (c.spacing) + " s");
        TransientRig rig ({ 100.0f, 0.0f, 100.0f }, rate);
        auto in = makeSilence (2, samplesFor (c.spacing * hits + 0.05, rate));
        // Each hit has its own seed and so its own noise; between hits the input is exactly zero.
        for (int k = 0; k < hits; ++k)
            addNoiseBurst (in, rate, samplesFor (0.02 + c.spacing * k, rate), 0.003, 0.001, c.amplitude, k + 1);

        const auto out = rig.run (in);
        const int d = rig.lookahead();
        // Each hit is measured over its own 3 ms, so a single missed onset fails by its number and
        // is not averaged away by its neighbours.
        for (int k = 0; k < hits; ++k)
            EXPECT_GT (meanGainDb (in, out, d, samplesFor (0.02 + c.spacing * k, rate) + d, samplesFor (0.003, rate)), 12.0)
                << "hit " << k;
    }
}

// Re-arming early in the tail of a short hit must not take the tail itself for the next onset.
TEST (TransientModule, AShortHitGetsOneAttackAndAnUntouchedTail)
{
    constexpr double rate = 48000.0;
    TransientRig rig ({ 100.0f, 0.0f, 100.0f }, rate);
    juce::AudioBuffer<float> in (2, samplesFor (0.3, rate));
    // The quiet noise bed, 40 dB under the hit, gives the tail an input that is not zero, so its
    // gain can be measured. The hit is added after the scaling to keep its level.
    fillNoise (in, 11);
    in.applyGain (0.005f);
    const int hit = samplesFor (0.05, rate);
    addNoiseBurst (in, rate, hit, 0.003, 0.001, 0.5f, 5);

    const auto out = rig.run (in);
    const int d = rig.lookahead();
    EXPECT_GT (meanGainDb (in, out, d, hit + d, samplesFor (0.003, rate)), 12.0);
    // Steps through windows of 2 ms from 30 to 200 ms after the hit. A second attack anywhere in
    // that span would lift at least one of them.
    for (int from = hit + samplesFor (0.03, rate); from < hit + samplesFor (0.2, rate); from += 96)
        ASSERT_LT (meanGainDb (in, out, d, from, 96), 3.0) << (from - hit) / rate << " s after the hit";
}

TEST (TransientModule, ChannelsBeyondThePreparedCountPassUntouched)
{
    constexpr double rate = 48000.0;
    for (const int prepared : { 1, 2 })
    {
        SCOPED_TRACE (prepared);
        TransientRig rig ({ 100.0f, -100.0f, 100.0f }, rate, prepared);
        juce::AudioBuffer<float> in (3, samplesFor (0.5, rate));
        fillNoise (in);
        const auto out = rig.run (in);
        const int d = rig.lookahead();

        // Channels past the prepared count are not even delayed: output sample i equals input
        // sample i.
        for (int c = prepared; c < 3; ++c)
            for (int i = 0; i < in.getNumSamples(); ++i)
                ASSERT_EQ (out.getSample (c, i), in.getSample (c, i));
        // The last sample before the delayed input arrives is still 0, which shows that the first
        // channel did go through the module.
        EXPECT_EQ (out.getSample (0, d - 1), 0.0f);
    }
}

TEST (TransientModule, ResetStartsAgainFromAFreshState)
{
    constexpr double rate = 44100.0;
    const Settings s { 80.0f, -70.0f, 100.0f };
    // Identical to the signal below, since mixedSignal uses fixed seeds. What differs is the state
    // that the first run leaves behind.
    const auto history = mixedSignal (rate);
    const auto in = mixedSignal (rate);

    TransientRig used (s, rate);
    used.run (history);
    // Without the reset, the delay would still hold the end of the history and put it out as the
    // first samples of the next run.
    used.module.reset();
    const auto afterReset = used.run (in);

    TransientRig fresh (s, rate);
    const auto expected = fresh.run (in);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < in.getNumSamples(); ++i)
            ASSERT_EQ (afterReset.getSample (c, i), expected.getSample (c, i)) << "channel " << c << " sample " << i;
}
