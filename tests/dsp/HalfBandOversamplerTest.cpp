/*
 * Holds the engine's doubling half-band oversampler to the framework's own by feeding both the
 * same samples. Both keep filter memory from block to block, so a block goes up and then down
 * before the next one starts, and the samples in between are edited in place in the block that the
 * way up returned. The later tests check the delay, as the oversampler and the saturation module
 * report it, and the shape of a single impulse sent both ways.
 */
#include "TestSignals.h"

#include "engine/dsp/HalfBandOversampler.h"
#include "engine/dsp/SaturationModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using quorvel::HalfBandOversampler;

namespace
{
using Framework = juce::dsp::Oversampling<float>;

// The framework's oversampler in the configuration the saturation uses.
std::unique_ptr<Framework> makeFramework (int channels, int maximumBlock)
{
    auto oversampler = std::make_unique<Framework> ((size_t) channels);
    // The constructor adds a pass-through stage of its own, so it is cleared before the one
    // doubling stage goes in.
    oversampler->clearOversamplingStages();
    oversampler->addOversamplingStage (Framework::filterHalfBandFIREquiripple, 0.03f, -90.0f, 0.03f, -90.0f);
    oversampler->setUsingIntegerLatency (true);
    // Comes after the stage is added, since it sizes that stage's buffers for blocks of up to
    // maximumBlock.
    oversampler->initProcessing ((size_t) maximumBlock);
    return oversampler;
}

float maxDifference (const juce::dsp::AudioBlock<float>& a, const juce::dsp::AudioBlock<float>& b)
{
    float worst = 0.0f;
    for (size_t ch = 0; ch < a.getNumChannels(); ++ch)
        for (size_t i = 0; i < a.getNumSamples(); ++i)
            worst = std::max (worst, std::abs (a.getSample ((int) ch, (int) i) - b.getSample ((int) ch, (int) i)));
    return worst;
}
} // namespace

TEST (HalfBandOversampler, MatchesTheFrameworksStageUpAndDownInEveryBlockSize)
{
    struct Case
    {
        const char* name;
        int maximumBlock;
        std::vector<int> blocks; // repeated until 6000 host samples have passed
        int prepared = 2, used = 2;
    };
    const Case cases[] = {
        { "one sample", 512, { 1 } },
        { "seven samples", 512, { 7 } },
        { "512 samples", 512, { 512 } },
        { "the prepared maximum, 1999", 1999, { 1999 } },
        { "sizes changing every block", 512, { 1, 512, 7, 300, 2, 511 } },
        { "one channel of two prepared", 512, { 7, 512 }, 2, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HalfBandOversampler ours;
        ours.prepare (c.prepared, c.maximumBlock);
        auto framework = makeFramework (c.prepared, c.maximumBlock);
        // Not reseeded for the second pass, so the two passes hear different noise, but within a
        // pass both oversamplers get the same.
        juce::Random random (3);

        // Twice through, with a reset between, so that a reset leaves no memory behind.
        for (int pass = 0; pass < 2; ++pass)
        {
            SCOPED_TRACE (pass == 0 ? "fresh" : "after reset");
            if (pass == 1)
            {
                ours.reset();
                framework->reset();
            }

            float worstUp = 0.0f, worstDown = 0.0f;
            for (int done = 0, b = 0; done < 6000; ++b)
            {
                // The list is walked round and round: { 1, 512, 7, 300, 2, 511 } adds up to 1333,
                // so four rounds give 5332 and four more blocks reach 6152, which ends the loop.
                const int length = c.blocks[(size_t) b % c.blocks.size()];
                juce::AudioBuffer<float> input (c.used, length);
                quorvel::test::fillNoise (input, random.nextInt());
                juce::AudioBuffer<float> ourOutput (c.used, length), frameworkOutput (c.used, length);

                auto ourUp = ours.processSamplesUp (juce::dsp::AudioBlock<const float> (input));
                auto frameworkUp = framework->processSamplesUp (juce::dsp::AudioBlock<const float> (input));
                ASSERT_EQ (ourUp.getNumSamples(), (size_t) (2 * length));
                ASSERT_EQ (ourUp.getNumChannels(), (size_t) c.used);
                // Ours has just the used channels, while the framework's block can hold all that
                // were prepared, hence the subset.
                worstUp = std::max (worstUp, maxDifference (ourUp, frameworkUp.getSubsetChannelBlock (0, (size_t) c.used)));

                // Fresh full-band noise in place of the upsampled block, as a non-linearity would leave
                // it, so that the way down is checked on content above the host's Nyquist too.
                for (int ch = 0; ch < c.used; ++ch)
                    for (int i = 0; i < 2 * length; ++i)
                    {
                        // From -1 up to 1. Writing through the returned blocks changes the
                        // oversamplers' own memory, which is where processSamplesDown, given just
                        // the output, finds its input.
                        const float x = random.nextFloat() * 2.0f - 1.0f;
                        ourUp.setSample (ch, i, x);
                        frameworkUp.setSample (ch, i, x);
                    }

                juce::dsp::AudioBlock<float> ourBlock (ourOutput), frameworkBlock (frameworkOutput);
                ours.processSamplesDown (ourBlock);
                framework->processSamplesDown (frameworkBlock);
                worstDown = std::max (worstDown, maxDifference (ourBlock, frameworkBlock));

                done += length;
            }

            // 1e-5 is 100 dB below full scale: room for rounding, not for a different filter.
            EXPECT_LT (worstUp, 1e-5f);
            EXPECT_LT (worstDown, 1e-5f);
        }
    }
}

TEST (HalfBandOversampler, LatencyIsTheFrameworksWholeNumberAtEveryRate)
{
    // Two linear-phase filters of order N at the doubled rate delay by N oversampled samples, N / 2 host samples.
    const auto design = juce::dsp::FilterDesign<float>::designFIRLowpassHalfBandEquirippleMethod (0.03f, -90.0f);
    const float expected = (float) design->getFilterOrder() / 2.0f;

    HalfBandOversampler ours;
    ours.prepare (2, 512);
    EXPECT_EQ (ours.getLatencyInSamples(), expected);
    EXPECT_EQ (ours.getLatencyInSamples(), makeFramework (2, 512)->getLatencyInSamples());
    // Holds if N is even; an odd N would leave half a host sample.
    EXPECT_EQ (ours.getLatencyInSamples(), std::floor (ours.getLatencyInSamples()));

    // The saturation reports it whatever the host's rate, as it did with the framework's oversampler.
    quorvel::SaturationModule module;
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        module.prepare ({ rate, 512, 2 });
        EXPECT_EQ (module.getLatencySamples(), (int) expected);
    }
}

TEST (HalfBandOversampler, ImpulseThroughUpAndDownArrivesAtTheLatencySymmetricAndAtUnityGain)
{
    // The highest index read below is at + 2 * latency + 1, so this length has room for a latency
    // of up to 461.
    constexpr int block = 64, at = 100, length = 1024;
    HalfBandOversampler ours;
    ours.prepare (1, block);
    const int latency = (int) ours.getLatencyInSamples();

    auto signal = quorvel::test::makeSilence (1, length);
    signal.setSample (0, at, 1.0f);
    quorvel::test::processInBlocks (signal, block, [&] (juce::AudioBuffer<float>& b)
    {
        juce::dsp::AudioBlock<float> audio (b);
        // The returned block is not needed: the samples stay inside the oversampler until
        // processSamplesDown writes its result over the input.
        ours.processSamplesUp (audio);
        ours.processSamplesDown (audio);
    });

    const float* y = signal.getReadPointer (0);
    int peak = 0;
    double sum = 0.0;
    for (int i = 0; i < length; ++i)
    {
        sum += y[i];
        if (std::abs (y[i]) > std::abs (y[peak]))
            peak = i;
    }
    EXPECT_EQ (peak, at + latency);
    // The sum of an impulse response is the gain at 0 Hz.
    EXPECT_NEAR (sum, 1.0, 1e-3);

    // Linear phase: the response mirrors about the latency, so no part of a sample is left over.
    for (int k = 1; k <= latency; ++k)
        EXPECT_NEAR (y[at + latency - k], y[at + latency + k], 1e-6f) << "k = " << k;
    // With L the latency, each filter has order 2L, so up and down together span 4L + 1
    // oversampled samples, which is 2L + 1 host samples from at to at + 2L. The next one has to be
    // exactly zero.
    EXPECT_EQ (y[at + latency + latency + 1], 0.0f);
}
