/*
 * Checks looped recordings that are decoded from FLAC data, fitted to a sample rate, scaled to a
 * fixed RMS and shared through TapeLoops::get. The cache tests read shared_ptr use counts to see
 * who owns an object, and the rate tests look at the finished loops for types 2 and 3. Other tests
 * call decodeFlac, resampleLoop and normaliseLoop directly, on inputs whose result is known, empty
 * ones included. The 48 kHz test joins both sides: it rebuilds the loops with these functions and
 * compares them with the shared ones.
 */
#include "engine/dsp/TapeLoops.h"

#include "QuorvelMedia.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using quorvel::TapeLoops;

namespace
{
constexpr double pi = 3.14159265358979323846;
// Uniform noise over [-1, 1] has a mean square of 1/3, hence this RMS.
constexpr double whiteNoiseRms = 0.5773502691896257; // 1 / sqrt(3)

// Sums in double because a loop holds over a million samples. An empty vector gives 0 / 0, a NaN
// that fails any EXPECT_NEAR.
double rms (const std::vector<float>& samples)
{
    double sum = 0.0;
    for (const float s : samples)
        sum += (double) s * s;
    return std::sqrt (sum / (double) samples.size());
}

// A band-limited loop of `length` samples: DC plus whole numbers of cycles per loop, so it is exactly periodic.
double periodicSignal (double t, double length)
{
    // The fastest term has 40 cycles per loop, still 8 samples per cycle in the shortest output of
    // 320 samples. t counts input samples and may be fractional.
    return 0.25 + 0.5 * std::sin (2.0 * pi * 3.0 * t / length) + 0.3 * std::cos (2.0 * pi * 17.0 * t / length + 0.4)
           + 0.2 * std::sin (2.0 * pi * 40.0 * t / length + 1.1);
}
} // namespace

TEST (TapeLoops, OneObjectPerRateIsSharedAndRebuiltAfterRelease)
{
    // Watches the object without adding to its use count, so it can tell whether the end of the
    // inner scope destroyed it.
    std::weak_ptr<const TapeLoops> first;
    {
        const auto a = TapeLoops::get (48000.0);
        const auto b = TapeLoops::get (48000.0);
        ASSERT_NE (a, nullptr);
        EXPECT_EQ (a, b);
        EXPECT_EQ (a.use_count(), 2) << "the cache itself must not keep the loops alive";
        first = a;
    }
    EXPECT_TRUE (first.expired());

    const auto again = TapeLoops::get (48000.0);
    ASSERT_NE (again, nullptr);
    EXPECT_EQ (again.use_count(), 1);
    EXPECT_EQ (again->loopFor (2).size(), 1152000u);
}

TEST (TapeLoops, ThreadsAskingAtOnceGetOneObject)
{
    constexpr int numThreads = 6;
    // Each thread writes its own slot, so the array needs no lock; the joins come before the first
    // read.
    std::shared_ptr<const TapeLoops> results[numThreads];
    std::vector<std::thread> threads;
    for (int t = 0; t < numThreads; ++t)
        threads.emplace_back ([&results, t] { results[t] = TapeLoops::get (48000.0); });
    for (auto& thread : threads)
        thread.join();

    for (const auto& result : results)
        EXPECT_EQ (result, results[0]);
    // Null pointers would all compare equal above but have a use count of 0, so this also rules
    // out a failed get.
    EXPECT_EQ (results[0].use_count(), numThreads);
}

TEST (TapeLoops, LoopLengthFollowsTheSampleRate)
{
    // Each length is 24 s of samples, for example 44100 x 24 = 1058400.
    struct Case
    {
        double sampleRate;
        size_t length;
    } cases[] = { { 44100.0, 1058400 }, { 48000.0, 1152000 }, { 88200.0, 2116800 }, { 96000.0, 2304000 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sampleRate);
        const auto loops = TapeLoops::get (c.sampleRate);
        EXPECT_EQ (loops->loopFor (2).size(), c.length);
        EXPECT_EQ (loops->loopFor (3).size(), c.length);
        EXPECT_NEAR (rms (loops->loopFor (2)), whiteNoiseRms, 1.0e-5);
        EXPECT_NEAR (rms (loops->loopFor (3)), whiteNoiseRms, 1.0e-5);

        // Types without a recording give an empty loop, and so does a negative index.
        for (const int otherType : { 0, 1, 4, -1 })
            EXPECT_TRUE (loops->loopFor (otherType).empty());
    }
}

TEST (TapeLoops, At48kHzTheLoopsAreTheDecodedSamplesOnlyNormalised)
{
    auto cassette = quorvel::decodeFlac (QuorvelMedia::cassette_flac, QuorvelMedia::cassette_flacSize);
    auto oldCassette = quorvel::decodeFlac (QuorvelMedia::old_cassette_flac, QuorvelMedia::old_cassette_flacSize);
    ASSERT_EQ (cassette.size(), 1152000u);
    ASSERT_EQ (oldCassette.size(), 1152000u);

    // 16-bit recordings: every decoded sample is a whole number of steps of 2^-15.
    for (size_t i = 0; i < cassette.size(); i += 997)
        ASSERT_EQ (std::fmod (cassette[i] * 32768.0f, 1.0f), 0.0f) << i;

    // Scaling takes the samples off the 2^-15 grid, so the check above has to come first.
    quorvel::normaliseLoop (cassette);
    quorvel::normaliseLoop (oldCassette);

    const auto loops = TapeLoops::get (48000.0);
    EXPECT_EQ (loops->loopFor (2), cassette);
    EXPECT_EQ (loops->loopFor (3), oldCassette);
}

TEST (TapeLoops, UndecodableDataGivesAnEmptyLoop)
{
    // Begins with the FLAC stream marker, so looking at the first four bytes alone would accept
    // it.
    const char garbage[] = "fLaC this is not a FLAC stream at all, only text that starts like one";
    const unsigned char zeros[4096] = {};

    EXPECT_TRUE (quorvel::decodeFlac (garbage, (int) sizeof (garbage)).empty());
    EXPECT_TRUE (quorvel::decodeFlac (zeros, (int) sizeof (zeros)).empty());
    EXPECT_TRUE (quorvel::decodeFlac (nullptr, 0).empty());
    EXPECT_TRUE (quorvel::decodeFlac (QuorvelMedia::cassette_flac, 0).empty());

    // An empty loop stays empty through the rest of a build.
    std::vector<float> empty;
    EXPECT_TRUE (quorvel::resampleLoop (empty, 44100.0 / 48000.0).empty());
    quorvel::normaliseLoop (empty);
    EXPECT_TRUE (empty.empty());
}

TEST (TapeLoops, ResampledLoopIsThePeriodicSignalAcrossTheSeam)
{
    // The output length is the input length times the ratio, for example 480 x 44100 / 48000 =
    // 441.
    struct Case
    {
        const char* name;
        double ratio;
        size_t outputLength;
    } cases[] = {
        { "44.1 kHz", 44100.0 / 48000.0, 441 },
        { "88.2 kHz", 88200.0 / 48000.0, 882 },
        { "96 kHz", 2.0, 960 },
        { "32 kHz", 32000.0 / 48000.0, 320 },
    };

    constexpr int inputLength = 480;
    std::vector<float> loop (inputLength);
    for (int n = 0; n < inputLength; ++n)
        loop[(size_t) n] = (float) periodicSignal (n, inputLength);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto output = quorvel::resampleLoop (loop, c.ratio);
        ASSERT_EQ (output.size(), c.outputLength);

        // Every output, the first and last few included, lies on the continuous periodic signal.
        double worst = 0.0;
        for (size_t h = 0; h < output.size(); ++h)
        {
            // Maps an output index back to input samples: output 1 of 960 lies at t = 0.5.
            const double t = (double) h * inputLength / (double) output.size();
            worst = std::max (worst, std::abs (output[h] - periodicSignal (t, inputLength)));
        }
        EXPECT_LT (worst, 1.0e-4);

        // The step from the last output to the first is a step of the signal, not a jump.
        const double seamStep = output.front() - output.back();
        // The last output lies one output step before the loop's end, for 441 outputs at 480 x 440
        // / 441, about 478.9.
        const double expectedStep = periodicSignal (0.0, inputLength)
                                    - periodicSignal ((double) inputLength * (1.0 - 1.0 / output.size()), inputLength);
        // Two samples, each allowed an error of 1e-4, make a difference that can be off by 2e-4.
        EXPECT_NEAR (seamStep, expectedStep, 2.0e-4);
    }
}

TEST (TapeLoops, RatioOneReturnsTheLoopUnchanged)
{
    // A ratio 1e-10 away from one must count as one, because the comparison is exact.
    const std::vector<float> loop { 0.5f, -0.25f, 0.125f, 1.0f, -1.0f };
    EXPECT_EQ (quorvel::resampleLoop (loop, 1.0), loop);
    EXPECT_EQ (quorvel::resampleLoop (loop, 1.0 + 1.0e-10), loop);
}

TEST (TapeLoops, NormalisingGivesTheRmsOfUniformWhiteNoise)
{
    // Runs from -1.2 to about 1.8, so it passes full scale and its mean is not zero.
    std::vector<float> ramp (1000);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = 0.003f * (float) i - 1.2f;
    quorvel::normaliseLoop (ramp);
    EXPECT_NEAR (rms (ramp), whiteNoiseRms, 1.0e-6);

    // Silence has an RMS of 0, so a plain division by it would turn the zeros into NaN.
    std::vector<float> silent (64, 0.0f);
    quorvel::normaliseLoop (silent);
    EXPECT_EQ (silent, std::vector<float> (64, 0.0f));
}
