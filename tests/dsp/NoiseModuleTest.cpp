/*
 * Measures the noise module by what it adds: the input is subtracted from the output, or two
 * renders are compared sample for sample. The fixture's settings and intensity are read when
 * makeModule() builds a module, so a test changes them first and then calls run(), which uses a
 * new module each time. Tests on reset, re-preparing and mono blocks hold on to one module
 * instead, because they are about state that lasts. The last tests drive the generator directly
 * and then the module inside a chain.
 */
#include "engine/dsp/NoiseModule.h"

#include "dsp/TestSignals.h"
#include "engine/dsp/ModuleChain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using quorvel::NoiseModule;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
// 1 / sqrt (3), the RMS of values spread evenly between -1 and 1, whose mean square is 1/3.
constexpr double whiteNoiseRms = 0.5773502691896257;

// Indexed by noise type. Loops that run up to NoiseModule::numTypes read it, so a new type needs a
// name here too, or they would read past the end.
const char* const typeNames[] = { "White", "Pink", "Cassette", "Old Cassette" };

juce::AudioBuffer<float> filled (int channels, int numSamples, const std::function<float (int, int)>& sample)
{
    juce::AudioBuffer<float> buffer (channels, numSamples);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (c, i, sample (c, i));
    return buffer;
}

juce::AudioBuffer<float> constant (int channels, int numSamples, float value)
{
    return filled (channels, numSamples, [=] (int, int) { return value; });
}

/** Short decaying hits, four a second, the same on every channel. */
juce::AudioBuffer<float> hits (int channels, int numSamples)
{
    return filled (channels, numSamples, [] (int, int i)
                   {
                       // t restarts every 12000 samples, 0.25 s at 48 kHz. The envelope falls by a
                       // factor of e every 2400 samples, so at the end of a hit it is down to exp
                       // (-5), about 0.7 % of its start, and the next hit begins at sin (0) = 0
                       // without a jump.
                       const int t = i % 12000;
                       return (float) (0.8 * std::exp (-t / 2400.0) * std::sin (0.07 * t));
                   });
}

void processInBlocks (NoiseModule& module, juce::AudioBuffer<float>& buffer)
{
    // The qualified name is needed: a plain processInBlocks would find this two-argument function,
    // not the shared helper.
    quorvel::test::processInBlocks (buffer, blockSize, [&] (juce::AudioBuffer<float>& block) { module.process (block); });
}

/** RMS of what the module added to channel c from sample `from` on. */
double addedRms (const juce::AudioBuffer<float>& out, const juce::AudioBuffer<float>& in, int c, int from)
{
    // The plain difference is the noise alone because the module passes its input on undelayed and
    // unscaled. `from` must lie below the number of samples, or the division at the end fails.
    double sum = 0.0;
    for (int i = from; i < out.getNumSamples(); ++i)
    {
        const double d = (double) out.getSample (c, i) - in.getSample (c, i);
        sum += d * d;
    }
    return std::sqrt (sum / (out.getNumSamples() - from));
}

bool sameSamples (const juce::AudioBuffer<float>& a, int channelA, const juce::AudioBuffer<float>& b, int channelB)
{
    // The length comes from `a`, so `b` must be at least as long. Equality is exact, with no
    // tolerance.
    for (int i = 0; i < a.getNumSamples(); ++i)
        if (a.getSample (channelA, i) != b.getSample (channelB, i))
            return false;
    return true;
}

struct Noise : ::testing::Test
{
    NoiseModule::Settings settings;
    float intensity = 100.0f;

    std::unique_ptr<NoiseModule> makeModule (int channels = 2)
    {
        // Settings and intensity are in place before prepare(). Changing the fixture's fields
        // afterwards does not reach a module that already exists.
        auto module = std::make_unique<NoiseModule>();
        module->setSettings (settings);
        module->setIntensity (intensity);
        module->prepare ({ rate, (juce::uint32) blockSize, (juce::uint32) channels });
        return module;
    }

    /** Runs a freshly prepared module over the input and returns the output. */
    juce::AudioBuffer<float> run (const juce::AudioBuffer<float>& input)
    {
        auto module = makeModule (input.getNumChannels());
        auto output = input;
        processInBlocks (*module, output);
        return output;
    }
};
} // namespace

TEST_F (Noise, DigitalSilenceStaysSilentAtAnyLevel)
{
    // +18 dB is a gain of about 7.9, so a gate that opened even slightly on zeros would show up
    // all the more.
    settings.level = 18.0f;
    settings.length = 100.0f;

    for (int type = 0; type < NoiseModule::numTypes; ++type)
        for (const int channels : { 1, 2 })
        {
            SCOPED_TRACE (std::string (typeNames[type]) + (channels == 1 ? ", mono" : ", stereo"));
            settings.type = (float) type;
            const auto silence = constant (channels, (int) rate, 0.0f);
            const auto output = run (silence);
            for (int c = 0; c < channels; ++c)
                EXPECT_TRUE (sameSamples (output, c, silence, c));
        }
}

TEST_F (Noise, WidthZeroGivesIdenticalChannels)
{
    const auto input = hits (2, (int) rate);
    for (int type = 0; type < NoiseModule::numTypes; ++type)
    {
        SCOPED_TRACE (typeNames[type]);
        settings.type = (float) type;

        settings.width = 0.0f;
        const auto narrow = run (input);
        EXPECT_TRUE (sameSamples (narrow, 0, narrow, 1));
        // Two channels without any noise would be identical as well; this makes sure that there is
        // noise to compare.
        EXPECT_GT (addedRms (narrow, input, 0, 0), 0.01);

        settings.width = 100.0f;
        // Both input channels are the same, so any difference at full width has to come from the
        // noise.
        const auto wide = run (input);
        EXPECT_FALSE (sameSamples (wide, 0, wide, 1));
    }
}

TEST_F (Noise, MonoUsesTheFirstGeneratorAndFollowerOnly)
{
    // Only white and pink can be compared across modules like this. They repeat from one prepare()
    // to the next, whereas the tape types start somewhere else each time.
    for (const int type : { 0, 1 })
    {
        SCOPED_TRACE (typeNames[type]);
        settings.type = (float) type;
        settings.width = 100.0f;

        // At full width the left channel carries the first generator alone, gated by the left input.
        const auto stereoInput = hits (2, 24000);
        const auto stereo = run (stereoInput);

        for (const float width : { 100.0f, 0.0f })
        {
            SCOPED_TRACE (width);
            // With a single channel there is nothing to spread, so both widths must give the same
            // output.
            settings.width = width;
            const auto mono = run (hits (1, 24000));
            EXPECT_TRUE (sameSamples (mono, 0, stereo, 0));
        }

        // Mono blocks leave the second generator, follower and filter memory where prepare put them.
        settings.width = 100.0f;
        // Prepared for two channels but first fed four mono blocks. After that only the right
        // channel can match the fresh stereo render, since the left generator is already 2048
        // samples further on.
        auto module = makeModule();
        auto monoBlock = hits (1, 4 * blockSize);
        processInBlocks (*module, monoBlock);
        auto afterMono = stereoInput;
        processInBlocks (*module, afterMono);
        EXPECT_TRUE (sameSamples (afterMono, 1, stereo, 1));
    }
}

TEST_F (Noise, LevelAndIntensityScaleTheNoise)
{
    struct Case
    {
        const char* name;
        float levelDb, intensity;
        // The level as a gain times the intensity as a fraction: -12 dB is 0.2511886, and at 50 %
        // that leaves 0.1256.
        double factor;
    } cases[] = {
        { "0 dB at 100 %", 0.0f, 100.0f, 1.0 },
        { "-80 dB at 100 %", -80.0f, 100.0f, 0.0001 },
        { "+18 dB at 100 %", 18.0f, 100.0f, 7.943282 },
        { "-12 dB at 50 %", -12.0f, 50.0f, 0.5 * 0.2511886 },
        { "0 dB at 0 %", 0.0f, 0.0f, 0.0 },
    };

    // A steady input of 0.5 holds the gate at 0.5, so white noise of RMS 1/sqrt(3) comes out at 0.5 x level.
    const auto input = constant (2, (int) rate, 0.5f);
    settings.type = 0.0f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        settings.level = c.levelDb;
        intensity = c.intensity;
        const auto output = run (input);
        for (int channel = 0; channel < 2; ++channel)
        {
            // The first 0.1 s is left out while the gate rises to its steady value. At 0 dB the
            // expected RMS is 0.5 * 0.577 = 0.289.
            const double rms = addedRms (output, input, channel, 4800);
            // A factor of zero cannot serve as a divisor, and it allows a stricter check: the
            // output must equal the input exactly.
            if (c.factor == 0.0)
                EXPECT_TRUE (sameSamples (output, channel, input, channel));
            else
                EXPECT_NEAR (rms / (0.5 * whiteNoiseRms * c.factor), 1.0, 0.02);
        }
    }
}

TEST_F (Noise, ToneZeroIsUncompensatedAndEveryToneKeepsTheLoudness)
{
    auto module = makeModule();
    for (int type = 0; type < NoiseModule::numTypes; ++type)
        EXPECT_EQ (module->getToneCompensation (type, 0.0f), 1.0f) << typeNames[type];

    // The tape loops are measured over one whole turn, which every random start point covers alike.
    settings.level = 0.0f;
    const int settle = 4800;
    for (int type = 0; type < NoiseModule::numTypes; ++type)
    {
        // White and pink have no loop and are measured over two seconds. For a tape type the span
        // is exactly one loop length, so every loop sample counts once wherever playback begins.
        const int span = type < 2 ? 2 * (int) rate : (int) quorvel::TapeLoops::get (rate)->loopFor (type).size();
        const auto input = constant (1, settle + span, 0.5f);

        settings.type = (float) type;
        settings.tone = 0.0f;
        const auto flat = run (input);
        // The render at tone 0 is the reference. Gate and level are the same in both renders and
        // cancel in the ratio, which leaves only the effect of the tone.
        const double flatRms = addedRms (flat, input, 0, settle);

        for (const float tone : { -12.0f, -7.0f, -2.0f, 5.0f, 12.0f })
        {
            SCOPED_TRACE (std::string (typeNames[type]) + " at " + std::to_string (tone) + " dB");
            settings.tone = tone;
            const auto coloured = run (input);
            EXPECT_NEAR (20.0 * std::log10 (addedRms (coloured, input, 0, settle) / flatRms), 0.0, 0.5);
        }
    }
}

TEST_F (Noise, ResetRestartsTheTapeAtItsPreparedStart)
{
    const auto input = hits (2, 8 * blockSize);
    for (const int type : { 2, 3 })
    {
        SCOPED_TRACE (typeNames[type]);
        settings.type = (float) type;
        auto module = makeModule();

        auto first = input;
        processInBlocks (*module, first);
        // Another 20 blocks carry the tape well away from its start and leave the gate in a
        // different state, so a reset that missed either one would show in the comparison.
        auto later = hits (2, 20 * blockSize);
        processInBlocks (*module, later);

        module->reset();
        auto again = input;
        processInBlocks (*module, again);
        EXPECT_TRUE (sameSamples (again, 0, first, 0));
        EXPECT_TRUE (sameSamples (again, 1, first, 1));
    }
}

TEST_F (Noise, EveryPrepareTakesANewTapeStart)
{
    settings.type = 2.0f;
    // A constant mono input gives every render the same gate, so a difference between two of them
    // can only come from the tape position.
    const auto input = constant (1, 4 * blockSize, 0.5f);

    auto module = makeModule (1);
    auto first = input;
    processInBlocks (*module, first);

    auto other = makeModule (1);
    auto fromOther = input;
    processInBlocks (*other, fromOther);
    EXPECT_FALSE (sameSamples (first, 0, fromOther, 0));

    // Preparing the same module again must move the start too, which is what separates prepare()
    // from reset().
    module->prepare ({ rate, (juce::uint32) blockSize, 1 });
    auto again = input;
    processInBlocks (*module, again);
    EXPECT_FALSE (sameSamples (first, 0, again, 0));
}

TEST (NoiseGenerator, AnEmptyLoopPlaysSilence)
{
    NoiseModule::Generator generator;
    generator.prepare (19088743u, 0.75f, std::make_shared<const quorvel::TapeLoops> (std::vector<float> {},
                                                                                   std::vector<float> {}));
    for (int n = 0; n < 1000; ++n)
    {
        // With no samples there is no position to read and no length to wrap at, so both tape
        // types have to return zero even with a start phase of 0.75.
        ASSERT_EQ (generator.next (2), 0.0f);
        ASSERT_EQ (generator.next (3), 0.0f);
    }
}

TEST (NoiseGenerator, TapeStartsAtItsPhaseAndWrapsRoundTheLoop)
{
    // Each value equals its own index, so what next() returns shows the position it read.
    const std::vector<float> loop { 0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f };
    NoiseModule::Generator generator;
    // Phase 0.75 of eight samples is position 6. The type 3 loop has one sample.
    generator.prepare (1u, 0.75f, std::make_shared<const quorvel::TapeLoops> (loop, std::vector<float> { 9.0f }));

    // 6 and 7 finish the loop and reading goes on at 0. After the fifth call the position is 3,
    // which lies beyond the end of the one-sample loop read next.
    for (const float expected : { 6.0f, 7.0f, 0.0f, 1.0f, 2.0f })
        EXPECT_EQ (generator.next (2), expected);

    // A shorter loop read from a later position starts over at its first sample.
    EXPECT_EQ (generator.next (3), 9.0f);
    EXPECT_EQ (generator.next (3), 9.0f);

    generator.reset();
    // Reading the other loop in between has not disturbed the start: reset() goes back to position
    // 6.
    EXPECT_EQ (generator.next (2), 6.0f);
}

TEST (NoiseGenerator, WhiteAndPinkHaveTheLoudnessOfUniformNoise)
{
    for (const int type : { 0, 1 })
    {
        SCOPED_TRACE (typeNames[type]);
        NoiseModule::Generator generator;
        // White and pink do not read the tape loops, so a null pointer is enough here.
        generator.prepare (0u, 0.0f, nullptr);
        double sum = 0.0, mean = 0.0;
        constexpr int n = 1 << 20;
        for (int i = 0; i < n; ++i)
        {
            const double v = generator.next (type);
            // White stays within -1 and 1. The bound for pink works out at about 3.6: its peaks
            // may go well above those of white although the RMS has to match.
            ASSERT_LE (std::abs (v), type == 0 ? 1.0 : 13.0 * 0.2773501);
            sum += v * v;
            mean += v;
        }
        // Pink gets the wider tolerance because its strong low frequencies average out slowly,
        // even over 1048576 samples.
        EXPECT_NEAR (std::sqrt (sum / n), whiteNoiseRms, type == 0 ? 0.002 : 0.03);
        EXPECT_NEAR (mean / n, 0.0, 0.01);
    }
}

TEST (NoiseInChain, SwitchingBackOnAfterFullyOffStartsFromCleanState)
{
    quorvel::ModuleChain::Settings settings;
    // The power is on before prepare(), so the noise runs from the first sample and the block at
    // 0.5 below opens the gate.
    settings.power[0] = 1.0f;
    settings.noise.level = 0.0f;

    quorvel::ModuleChain chain;
    chain.setSettings (settings);
    chain.prepare ({ rate, (juce::uint32) blockSize, 2 });

    auto loud = constant (2, blockSize, 0.5f);
    chain.process (loud);

    // Off while the gate is open: after the 10 ms fade the module is no longer called, and the silence
    // that follows clears the chain's own latency compensation without reaching the module.
    settings.power[0] = 0.0f;
    chain.setSettings (settings);
    for (int k = 0; k < 6; ++k)
    {
        // Three blocks at 0.5 are 1536 samples. The fade uses 480 of them, so the module is
        // already out of the path when the three silent blocks arrive.
        auto block = constant (2, blockSize, k < 3 ? 0.5f : 0.0f);
        chain.process (block);
    }

    // Back on over silence: a gate left open from before would add noise here.
    settings.power[0] = 1.0f;
    chain.setSettings (settings);
    // Three blocks are 32 ms, enough to cover the whole 10 ms fade-in, in which leftover noise
    // would first be heard.
    for (int k = 0; k < 3; ++k)
    {
        auto silence = constant (2, blockSize, 0.0f);
        chain.process (silence);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ (silence.getSample (c, i), 0.0f) << "block " << k << ", sample " << i;
    }
}
