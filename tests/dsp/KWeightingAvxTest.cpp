/*
 * Runs the AVX forms of the loudness code next to their lanes forms on the same input and demands
 * equal results, mostly to the bit. The first test compares the sums two filters hand to their
 * callbacks, the second the sums and hit finder state of a whole auto gain pass. Both start each
 * form from its own pair out of runningFilters, carry state across consecutive blocks and end by
 * comparing the filters' state. Where canWeighWithAvx says no, the tests skip.
 */
#include "engine/dsp/AutoGainPass.h"
#include "engine/dsp/KWeightingAvx.h"

#include "dsp/TestSignals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

using quorvel::KWeightingFilter;

namespace
{
// Equal to the bit, so that a -0 for a +0 or another NaN would show.
bool sameBits (double a, double b) { return std::memcmp (&a, &b, sizeof a) == 0; }

struct Signal
{
    const char* name;
    float scale;
    /** Run with denormals flushed to zero, as the processor runs. */
    bool flushDenormals;
};

// Noise at full scale, far below the smallest normal float (its denormals), and far above 1.
const Signal signals[] = { { "noise", 1.0f, true },
                           { "denormal-range noise", 1.0e-39f, false },
                           { "denormal-range noise flushed", 1.0e-39f, true },
                           { "loud noise", 3.0e4f, true } };

// The same arguments give the same samples. Zero channels still yield a buffer of one channel, so
// that the caller can take read pointers from it; the channel count passed on separately says how
// many are to be weighted.
juce::AudioBuffer<float> makeSignal (int channels, int numSamples, const Signal& s, int seed)
{
    juce::AudioBuffer<float> buffer (std::max (1, channels), numSamples);
    quorvel::test::fillNoise (buffer, seed);
    buffer.applyGain (s.scale);
    return buffer;
}

// Two filters at 48 kHz whose state is well away from rest, also in the channels a call leaves out.
std::pair<KWeightingFilter, KWeightingFilter> runningFilters()
{
    KWeightingFilter a, b;
    quorvel::kWeighting (a, 48000.0);
    quorvel::kWeighting (b, 44100.0);
    // The offset c gives each channel its own input and so its own state, which makes a mix-up of
    // channels show. Nothing here is random, so repeated calls return equal pairs and each form
    // can have its own.
    for (int i = 0; i < 50; ++i)
        for (int c = 0; c < KWeightingFilter::maxChannels; ++c)
        {
            a.process (c, std::sin (0.3 * i + c));
            b.process (c, std::cos (0.2 * i - c));
        }
    return { a, b };
}

// Compares all maxChannels channels, not only those that were processed: a form that touched the
// state of a channel it was told to leave out would fail here.
void expectSameState (const KWeightingFilter& x, const KWeightingFilter& y)
{
    for (int c = 0; c < KWeightingFilter::maxChannels; ++c)
    {
        EXPECT_TRUE (sameBits (x.shelfState[c].s1, y.shelfState[c].s1)) << "channel " << c;
        EXPECT_TRUE (sameBits (x.shelfState[c].s2, y.shelfState[c].s2)) << "channel " << c;
        EXPECT_TRUE (sameBits (x.highPassState[c].s1, y.highPassState[c].s1)) << "channel " << c;
        EXPECT_TRUE (sameBits (x.highPassState[c].s2, y.highPassState[c].s2)) << "channel " << c;
    }
}
} // namespace

#if QUORVEL_KWEIGHTING_AVX
TEST (KWeightingAvx, GivesTheSumsOfTheLanesFormToTheBitInTheSameOrder)
{
    if (! quorvel::canWeighWithAvx())
        GTEST_SKIP() << "this processor has no AVX";

    // The lengths lie on and on either side of 4 and 64, with 301 leaving a remainder for both, so
    // that whole groups and left-over samples are both covered. The channel pairs include a side
    // with no channels at all.
    for (const auto& s : signals)
        for (const auto& [channelsA, channelsB] : { std::pair { 2, 2 }, { 1, 1 }, { 1, 2 }, { 2, 1 }, { 0, 2 }, { 2, 0 }, { 0, 0 } })
            for (const int length : { 1, 3, 4, 5, 63, 64, 65, 128, 301 })
            {
                SCOPED_TRACE (juce::String (s.name) + ", " + juce::String (channelsA) + " and " + juce::String (channelsB)
                              + " channels, blocks of " + juce::String (length));
                // The optional keeps the flushing mode on until the end of this iteration. It is
                // set before the signals and filters are made, so both forms run in the same mode
                // throughout.
                std::optional<juce::ScopedNoDenormals> noDenormals;
                if (s.flushDenormals)
                    noDenormals.emplace();

                const auto inputA = makeSignal (channelsA, 3 * length, s, 3), inputB = makeSignal (channelsB, 3 * length, s, 5);
                auto [lanesA, lanesB] = runningFilters();
                auto [avxA, avxB] = runningFilters();

                // Three blocks in a row, so that the state carries from one to the next.
                for (int start = 0; start < 3 * length; start += length)
                {
                    // With one channel both pointers lead to channel 0, so neither is ever
                    // invalid.
                    const float* a[2] = { inputA.getReadPointer (0, start), inputA.getReadPointer (inputA.getNumChannels() - 1, start) };
                    const float* b[2] = { inputB.getReadPointer (0, start), inputB.getReadPointer (inputB.getNumChannels() - 1, start) };
                    // Each callback is recorded as index and sum, in the order of the calls. The
                    // second filter's indices are moved up by 1000, beyond the longest block of
                    // 301: sample 5 is 5 for the first filter and 1005 for the second. Comparing
                    // the lists thus also checks how the two filters' calls interleave.
                    std::vector<std::pair<int, double>> expected, seen;
                    KWeightingFilter::sumSquaresOfTwo (
                        lanesA, a, channelsA, lanesB, b, channelsB, length,
                        [&] (int i, double sum) { expected.push_back ({ i, sum }); },
                        [&] (int i, double sum) { expected.push_back ({ i + 1000, sum }); });
                    quorvel::sumSquaresOfTwoWithAvx (
                        avxA, a, channelsA, avxB, b, channelsB, length,
                        [&] (int i, double sum) { seen.push_back ({ i, sum }); },
                        [&] (int i, double sum) { seen.push_back ({ i + 1000, sum }); });

                    // This has to stop the test on a mismatch, because the loop below indexes both
                    // lists by the length of one.
                    ASSERT_EQ (seen.size(), expected.size());
                    for (size_t k = 0; k < seen.size(); ++k)
                    {
                        ASSERT_EQ (seen[k].first, expected[k].first) << "call " << k;
                        ASSERT_TRUE (sameBits (seen[k].second, expected[k].second))
                            << "call " << k << ": " << seen[k].second << " for " << expected[k].second;
                    }
                }
                expectSameState (avxA, lanesA);
                expectSameState (avxB, lanesB);
            }
}
#endif

TEST (AutoGainPass, BothFormsFindTheSameHitsAndSums)
{
    namespace pass = quorvel::autoGainPass;
    if (! quorvel::canWeighWithAvx())
        GTEST_SKIP() << "this processor has no AVX";

    // Hits every 30 ms, so that one finishes within the blocks; more channels than are weighted too.
    for (const auto& channels : { std::pair { 2, 2 }, { 1, 1 }, { 1, 2 }, { 4, 2 }, { 3, 3 }, { 2, 5 } })
        for (const int length : { 7, 64, 128 })
        {
            const int inputChannels = channels.first, outputChannels = channels.second;
            SCOPED_TRACE (juce::String (inputChannels) + " channels in, " + juce::String (outputChannels) + " out, blocks of "
                          + juce::String (length));
            const juce::ScopedNoDenormals noDenormals;
            // Rounded up to whole blocks, so that the last block ends exactly at the end of the
            // buffers. For a length of 7 that is 7 * (2142 + 1) = 15001 samples.
            const int numSamples = length * (15000 / length + 1);
            juce::AudioBuffer<float> input (inputChannels, numSamples), output (outputChannels, numSamples);
            input.clear();
            output.clear();
            // Puts bursts at samples 100, 4900, 9700 and 14500, at the same places in input and
            // output.
            for (int start = 100; start < numSamples; start += 4800)
            {
                quorvel::test::addNoiseBurst (input, 48000.0, start, 0.01, 0.003, 0.8f, start);
                quorvel::test::addNoiseBurst (output, 48000.0, start, 0.01, 0.004, 0.5f, start + 1);
            }

            // Runs one form over the whole signal from fresh filters and a fresh finder, so that
            // the two runs share nothing but the input.
            const auto runWith = [&] (pass::Pass form)
            {
                auto [inputWeighting, outputWeighting] = runningFilters();
                pass::HitFinder finder;
                finder.envelope.prepare (48000.0);
                finder.mean = pass::ChannelMean ((double) inputChannels);
                finder.holdOff = 1440;
                finder.minHitSpacing = 960;
                finder.maxHitLength = 72000;
                std::vector<double> sums ((size_t) numSamples);
                std::vector<pass::HitFinder> finders;
                // Has room for the longest block in the list above; a longer one needs a larger
                // array.
                float peaks[128];
                for (int start = 0; start < numSamples; start += length)
                {
                    pass::peaksOf (input, start, length, peaks);
                    // These two are set anew for each block, while the rest of the finder carries
                    // over. With finishAt back at -1, a value of 0 or more afterwards means that a
                    // hit finished in this very block.
                    finder.firstElapsed = start;
                    finder.finishAt = -1;
                    form (inputWeighting, input, outputWeighting, output, start, length, peaks, finder, sums.data() + start);
                    // Keeps a copy of the finder after each block, so that a difference is
                    // reported at the block where it first appears.
                    finders.push_back (finder);
                }
                return std::make_tuple (sums, finders, inputWeighting, outputWeighting);
            };

            const auto [expectedSums, expectedFinders, expectedIn, expectedOut] = runWith (pass::passInLanes);
            const auto [sums, finders, in, out] = runWith (pass::passWithAvx);
            for (int i = 0; i < numSamples; ++i)
                ASSERT_TRUE (sameBits (sums[(size_t) i], expectedSums[(size_t) i])) << "output sample " << i;

            int finished = 0;
            for (size_t k = 0; k < finders.size(); ++k)
            {
                SCOPED_TRACE ("block " + juce::String ((int) k));
                const auto& f = finders[k];
                const auto& e = expectedFinders[k];
                finished += f.finishAt >= 0 ? 1 : 0;
                ASSERT_EQ (f.finishAt, e.finishAt);
                ASSERT_EQ (f.finishedAtOnset, e.finishedAtOnset);
                ASSERT_TRUE (sameBits (f.finishedEnergy, e.finishedEnergy));
                ASSERT_TRUE (sameBits (f.energy, e.energy)) << f.energy << " for " << e.energy;
                ASSERT_EQ (f.hitPeak, e.hitPeak);
                ASSERT_EQ (f.envelope.fast, e.envelope.fast);
                ASSERT_EQ (f.envelope.slow, e.envelope.slow);
                ASSERT_EQ (f.held, e.held);
                ASSERT_EQ (f.ready, e.ready);
            }
            // Without a finished hit the comparisons of the finish fields would hold trivially, so
            // at least one is required.
            EXPECT_GT (finished, 0);
            expectSameState (in, expectedIn);
            expectSameState (out, expectedOut);
        }
}
