/*
 * Drives a four-module chain through its public calls and checks order handling, a total latency
 * that stays fixed, the fades on power switches, the capture tap and the start state of modules
 * switched on. The fixture edits its own settings copy, which reaches the chain only through
 * apply(); prepare() has to come before any audio, and run() then feeds a signal through block by
 * block. CrusherFade renders the same input dry and wet beforehand, so that a switched render can
 * be placed between the two. Most comparisons are exact, because a chain with its modules off is a
 * pure delay.
 */
#include "engine/dsp/ModuleChain.h"

#include "dsp/TestSignals.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quorvel::test;

namespace
{
constexpr double rate = 48000.0;
// 480 samples at 48 kHz are 10 ms, the length of a power fade, so a fade that starts at a block
// edge also ends at one.
constexpr int block = 480;

struct Chain : ::testing::Test
{
    quorvel::ModuleChain::Settings settings;
    quorvel::ModuleChain chain;

    void apply() { chain.setSettings (settings); }

    void prepare (int channels = 2) { chain.prepare ({ rate, (juce::uint32) block, (juce::uint32) channels }); }

    // The signal is taken by value, so the caller's input survives for comparison. The chain keeps
    // its state between calls: a second run continues the first unless reset() comes between them.
    juce::AudioBuffer<float> run (juce::AudioBuffer<float> signal)
    {
        processInBlocks (signal, block, [this] (juce::AudioBuffer<float>& b) { chain.process (b); });
        return signal;
    }

    static juce::AudioBuffer<float> noise (int length, int seed = 3)
    {
        auto signal = makeSilence (2, length);
        fillNoise (signal, seed);
        signal.applyGain (0.5f);
        return signal;
    }
};

void expectDelayedCopy (const juce::AudioBuffer<float>& output, const juce::AudioBuffer<float>& input, int delay,
                        int from = 0)
{
    // Output sample i is held against input sample i - delay, so the first `delay` output samples
    // are never checked. A failing ASSERT leaves only this helper, and the calling test goes on.
    for (int c = 0; c < input.getNumChannels(); ++c)
        for (int i = juce::jmax (from, delay); i < input.getNumSamples(); ++i)
            ASSERT_EQ (output.getSample (c, i), input.getSample (c, i - delay)) << "channel " << c << " sample " << i;
}
} // namespace

TEST_F (Chain, DefaultOrderAndSetOrderRules)
{
    EXPECT_EQ (quorvel::formatModuleOrder (chain.getOrder()), "0123");

    chain.setOrder ({ 2, 0, 3, 1 });
    // The first slot sits in the lowest four bits: { 2, 0, 3, 1 } packs to 2 + (0 << 4) + (3 << 8)
    // + (1 << 12) = 0x1302.
    EXPECT_EQ (quorvel::packOrder (chain.getOrder()), 0x1302u);
    // A duplicate, an index above 3 and a negative index: each order is refused as a whole and the
    // one set before stays in force.
    for (const quorvel::ModuleOrder bad : { quorvel::ModuleOrder { 1, 1, 2, 3 }, { 0, 1, 2, 4 }, { -1, 0, 1, 2 } })
    {
        chain.setOrder (bad);
        EXPECT_EQ (quorvel::packOrder (chain.getOrder()), 0x1302u);
    }
}

TEST_F (Chain, LatencyIsTheSumOfAllModulesWhateverIsOn)
{
    prepare();
    const int total = chain.getTotalLatency();
    EXPECT_EQ (total, chain.getModuleLatency (0) + chain.getModuleLatency (1) + chain.getModuleLatency (2)
                          + chain.getModuleLatency (3));
    EXPECT_GT (chain.getModuleLatency (1), 0);
    EXPECT_EQ (chain.getModuleLatency (3), 24);

    // Every module off: the chain is a pure delay of the total latency.
    const auto input = noise (4800);
    expectDelayedCopy (run (input), input, total);

    // Here module 1, which has latency of its own, is powered before prepare(). The total must
    // match that of the chain with everything off, or switching a module would shift the audio in
    // time.
    quorvel::ModuleChain::Settings saturationOn;
    saturationOn.power[1] = 1.0f;
    quorvel::ModuleChain second;
    second.setSettings (saturationOn);
    second.prepare ({ rate, (juce::uint32) block, 2 });
    EXPECT_EQ (second.getTotalLatency(), total);
}

namespace
{
// The fade position r at output sample i, from out = dry + r (wet - dry) fitted over a few samples.
double fadeAt (const juce::AudioBuffer<float>& out, const juce::AudioBuffer<float>& wet,
               const juce::AudioBuffer<float>& dry, int i)
{
    // Least squares over nine samples: the best r is sum ((out - dry) * d) / sum (d * d), with d =
    // wet - dry. Samples where wet and dry nearly agree thus weigh little, but if they agreed on
    // all nine the result would be 0 / 0. On a 480-sample ramp the window reaches 4 / 480 = 0.008
    // to either side, which stays inside the tests' tolerance of 0.02.
    double num = 0.0, den = 0.0;
    for (int k = i - 4; k <= i + 4; ++k)
    {
        const double d = wet.getSample (0, k) - dry.getSample (0, k);
        num += (out.getSample (0, k) - dry.getSample (0, k)) * d;
        den += d * d;
    }
    return num / den;
}

// The crusher first, so that output sample i left the crusher at i minus the whole latency.
struct CrusherFade : Chain
{
    juce::AudioBuffer<float> input = noise (8 * block, 5);
    juce::AudioBuffer<float> wet, dry;
    int latency = 0;

    void SetUp() override
    {
        settings.crusher.amount = 100.0f;
        apply();
        chain.setOrder ({ 2, 0, 1, 3 });
        prepare();
        latency = chain.getTotalLatency();
        // The crusher is set up but its power is still 0, so the fixture's own chain renders the
        // dry reference. That leaves signal inside it, which is why the tests call reset() before
        // they switch anything.
        dry = run (input);
        wet = runFresh (true);
    }

    juce::AudioBuffer<float> runFresh (bool on)
    {
        // Only the copy gets the power value. It is in place before prepare(), so the wet
        // reference is at full effect from the start and contains no fade, while the fixture's
        // settings stay off for setCrusher() to change.
        auto freshSettings = settings;
        freshSettings.power[2] = on ? 1.0f : 0.0f;
        quorvel::ModuleChain fresh;
        fresh.setSettings (freshSettings);
        fresh.setOrder ({ 2, 0, 1, 3 });
        fresh.prepare ({ rate, (juce::uint32) block, 2 });
        auto signal = input;
        processInBlocks (signal, block, [&] (juce::AudioBuffer<float>& b) { fresh.process (b); });
        return signal;
    }

    void setCrusher (bool on)
    {
        settings.power[2] = on ? 1.0f : 0.0f;
        apply();
    }
};
} // namespace

TEST_F (CrusherFade, PowerSwitchFadesLinearlyOverTenMilliseconds)
{
    chain.reset();
    setCrusher (true);
    const auto out = run (input);

    // The fade is linear over 480 samples: 120 / 480 = 0.25 and 240 / 480 = 0.5, both counted from
    // where the input's first sample leaves the chain.
    EXPECT_NEAR (fadeAt (out, wet, dry, latency + 120), 0.25, 0.02);
    EXPECT_NEAR (fadeAt (out, wet, dry, latency + 240), 0.5, 0.02);
    for (int i = latency + block; i < out.getNumSamples(); ++i)
        ASSERT_EQ (out.getSample (0, i), wet.getSample (0, i)) << i;
}

TEST_F (CrusherFade, SwitchingBackWithinTheFadeTurnsTheRampAroundOverAFullTenMilliseconds)
{
    chain.reset();
    setCrusher (true);
    auto out = input;
    // The lambda asks for "off" again after every 240-sample block. Only the first request may
    // turn the ramp; if the repeats restarted it, the fade would never reach zero on time.
    processInBlocks (out, 240, [&] (juce::AudioBuffer<float>& b)
    {
        chain.process (b);
        setCrusher (false); // after the first 240 samples, half way up
    });

    // The nine-sample window covers 232 to 240 here, right up to the turn, and 236 / 480 = 0.49.
    EXPECT_NEAR (fadeAt (out, wet, dry, latency + 236), 0.49, 0.02);
    // From 0.5 back to 0 takes 480 more samples: a quarter of the way at 240 samples after the turn.
    EXPECT_NEAR (fadeAt (out, wet, dry, latency + 480), 0.25, 0.02);
    for (int i = latency + 240 + block; i < out.getNumSamples(); ++i)
        ASSERT_EQ (out.getSample (0, i), dry.getSample (0, i)) << i;
}

TEST_F (Chain, CapturingAModuleThatIsOffGivesItsInputDelayedByItsLatency)
{
    prepare (1);
    chain.getModuleTap().source = 1;
    const auto input = noise (3 * block);
    auto mono = makeSilence (1, 3 * block);
    // noise() makes two channels, and only the first is copied into the mono signal.
    mono.copyFrom (0, 0, input, 0, 0, 3 * block);
    run (mono);

    std::vector<float> before, after;
    ASSERT_EQ (chain.getModuleTap().drain (before, after, nullptr), 3 * block);
    const int latency = chain.getModuleLatency (1);
    EXPECT_EQ (chain.getModuleTap().latency.load(), latency);
    for (int i = latency; i < 3 * block; ++i)
        ASSERT_EQ (after[(size_t) i], before[(size_t) (i - latency)]) << i;
}

TEST_F (Chain, CapturedPhaseIsMovedBackByTheModulesAhead)
{
    prepare();
    quorvel::ModuleOrder order {};
    ASSERT_TRUE (quorvel::parseModuleOrder ("1032", order));
    chain.setOrder (order);
    chain.getModuleTap().source = 3;
    chain.setBarPhase (0.5, 1.0e-5);

    auto signal = noise (block);
    chain.process (signal);

    std::vector<float> before, after, phase;
    chain.getModuleTap().drain (before, after, &phase);
    ASSERT_EQ (phase.size(), (size_t) block);
    // Module 3 is third in "1032", so what it receives at the block start entered the chain
    // earlier by the latency of modules 1 and 0. Only module 1 counts: a single sample of latency
    // in module 0 would move the phase by 1.0e-5, ten times the tolerance.
    const double expectedStart = 0.5 - chain.getModuleLatency (1) * 1.0e-5;
    EXPECT_NEAR (phase[0], expectedStart, 1e-6);
    EXPECT_NEAR (phase[10], expectedStart + 10 * 1.0e-5, 1e-6);
    EXPECT_EQ (chain.getModuleTap().latency.load(), 24);
}

TEST_F (Chain, NothingIsCapturedForAnUnknownSource)
{
    prepare();
    for (const int source : { -1, 4, 17 })
    {
        chain.getModuleTap().source = source;
        auto signal = noise (block);
        chain.process (signal);
        EXPECT_EQ (chain.getModuleTap().getNumReady(), 0) << source;
    }
}

TEST_F (Chain, OrderChangesTakeEffectAtTheNextBlockWithoutChangingLatency)
{
    settings.power[2] = 1.0f;
    settings.crusher.amount = 100.0f;
    settings.power[3] = 1.0f;
    settings.transient.attack = 100.0f;
    apply();
    prepare();
    const int latency = chain.getTotalLatency();

    const auto input = noise (6 * block, 11);
    auto a = run (input);
    chain.setOrder ({ 3, 2, 1, 0 });
    // Clearing the state lets both runs start alike, so that a difference can only come from the
    // order.
    chain.reset();
    auto b = run (input);

    EXPECT_EQ (chain.getTotalLatency(), latency);
    float difference = 0.0f;
    for (int i = 0; i < a.getNumSamples(); ++i)
        difference = juce::jmax (difference, std::abs (a.getSample (0, i) - b.getSample (0, i)));
    EXPECT_GT (difference, 1e-3f);
}

// Each module is prepared away from neutral, set to pass its input unchanged while it is off, then
// switched on over a steady tone: it must start from its present settings, and a module with latency
// must be faded in only once its own history holds real input.
TEST (ChainSwitching, ModuleSwitchedOnAtNeutralSettingsPassesItsInputFromTheFirstSample)
{
    using Settings = quorvel::ModuleChain::Settings;
    struct Case
    {
        const char* name;
        int module;
        // `prepared` is applied before prepare(), `neutral` afterwards while the module is still
        // off. A module that kept its old values, or glided away from them once switched on, would
        // alter the tone.
        std::function<void (Settings&)> prepared, neutral;
        float tolerance; // the saturation's oversampling filters are not a pure delay
    } cases[] = {
        { "noise", 0, [] (Settings& s) { s.noise.level = 0.0f; }, [] (Settings& s) { s.intensity = 0.0f; }, 0.0f },
        { "saturation", 1, [] (Settings& s) { s.saturation.drive = 24.0f; }, [] (Settings& s) { s.intensity = 0.0f; }, 1e-4f },
        { "crusher", 2, [] (Settings& s) { s.crusher.amount = 100.0f; }, [] (Settings& s) { s.intensity = 0.0f; }, 0.0f },
        { "transient", 3,
          [] (Settings& s)
          {
              s.transient.attack = 100.0f;
              s.transient.release = -100.0f;
          },
          [] (Settings& s) { s.transient = {}; }, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Settings settings;
        quorvel::ModuleChain modules;
        c.prepared (settings);
        modules.setSettings (settings);
        modules.prepare ({ rate, (juce::uint32) block, 2 });
        c.neutral (settings);
        modules.setSettings (settings);

        auto input = makeSilence (2, 8 * block);
        addSine (input, rate, 1000.0, 0.5f);
        auto output = input;
        int blocks = 0;
        processInBlocks (output, block, [&] (juce::AudioBuffer<float>& b)
        {
            // Two blocks of tone pass with the module off; the power goes on just before the
            // third, at sample 960.
            if (blocks++ == 2)
            {
                settings.power[(size_t) c.module] = 1.0f;
                modules.setSettings (settings);
            }
            modules.process (b);
        });

        EXPECT_LE (largestDelayedDeviation (output, input, modules.getTotalLatency()), c.tolerance);
    }
}
