/*
 * Puts modules under hard conditions, first alone and then inside a chain. The standalone test
 * builds a new module for each pairing of settings and signal, then follows the signal with
 * silence through the same module and inspects every sample. The chain tests run two chains over
 * equal input and demand identical samples, once for a transient module at its defaults against
 * one that is off, and once for a module with a past against one without.
 */
#include "engine/dsp/ModuleChain.h"
#include "engine/dsp/CrusherModule.h"
#include "engine/dsp/NoiseModule.h"
#include "engine/dsp/TransientModule.h"

#include "dsp/TestSignals.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <memory>

using namespace quorvel::test;

namespace
{
constexpr double rate = 48000.0;

using ModuleMaker = std::function<std::unique_ptr<quorvel::Module>()>;

// A module of the given type with its default settings, adjusted.
template <typename ModuleType, typename Adjust>
ModuleMaker make (Adjust adjust)
{
    // The factory keeps its own copy of `adjust`, so the table below can hold it for good. Each
    // call returns a new module that has its settings but is not yet prepared; the caller must
    // call prepare() before process().
    return [adjust]
    {
        typename ModuleType::Settings settings;
        adjust (settings);
        auto module = std::make_unique<ModuleType>();
        module->setSettings (settings);
        return std::unique_ptr<quorvel::Module> (std::move (module));
    };
}

struct ModuleCase
{
    const char* name;
    ModuleMaker make;
};

// Fields that a case does not set keep the defaults of that module's Settings. The noise type is
// an index carried as a float, like the other parameters.
const ModuleCase moduleCases[] = {
    { "crusher with low-pass", make<quorvel::CrusherModule> ([] (auto& s) {
          s.amount = 100.0f;
          s.filter = -100.0f;
      }) },
    { "crusher with high-pass, rate only", make<quorvel::CrusherModule> ([] (auto& s) {
          s.amount = 70.0f;
          s.balance = 0.0f;
          s.filter = 100.0f;
      }) },
    { "white noise, shortened, dark, +18 dB", make<quorvel::NoiseModule> ([] (auto& s) {
          s.level = 18.0f;
          s.length = -100.0f;
          s.tone = -12.0f;
      }) },
    { "pink noise, bright", make<quorvel::NoiseModule> ([] (auto& s) {
          s.type = 1.0f;
          s.tone = 12.0f;
      }) },
    { "cassette noise, longest tail, +18 dB", make<quorvel::NoiseModule> ([] (auto& s) {
          s.type = 2.0f;
          s.level = 18.0f;
          s.length = 100.0f;
      }) },
    { "old cassette noise, long tail, narrow", make<quorvel::NoiseModule> ([] (auto& s) {
          s.type = 3.0f;
          s.length = 60.0f;
          s.width = 0.0f;
      }) },
    { "transient boosting", make<quorvel::TransientModule> ([] (auto& s) {
          s.attack = 100.0f;
          s.release = 100.0f;
      }) },
    { "transient cutting", make<quorvel::TransientModule> ([] (auto& s) {
          s.attack = -100.0f;
          s.release = -100.0f;
      }) },
};

// Exact zero passes, as does any finite value from FLT_MIN (about 1.18e-38) upwards in magnitude.
// A value such as 1.0e-39 is subnormal and fails, as do NaN and infinity.
bool isClean (float x) { return std::isfinite (x) && (x == 0.0f || std::abs (x) >= FLT_MIN); }
} // namespace

// Run here without flush-to-zero set by the caller: the modules must not leave values that are not
// finite or that decay into subnormal numbers, which are slow on most processors.
TEST (ModuleSafety, OutputsStayFiniteAndFreeOfSubnormalsOnSilenceNoiseAndDc)
{
    struct Signal
    {
        const char* name;
        std::function<void (juce::AudioBuffer<float>&)> fill;
    } signals[] = {
        { "silence", [] (juce::AudioBuffer<float>& b) { b.clear(); } },
        { "full-scale noise", [] (juce::AudioBuffer<float>& b) { fillNoise (b); } },
        { "positive DC",
          [] (juce::AudioBuffer<float>& b)
          {
              // A full second at a constant 1.0 charges filters and level followers, and the
              // silence after it then acts as a step back to zero.
              for (int c = 0; c < b.getNumChannels(); ++c)
                  juce::FloatVectorOperations::fill (b.getWritePointer (c), 1.0f, b.getNumSamples());
          } },
        { "negative DC",
          [] (juce::AudioBuffer<float>& b)
          {
              for (int c = 0; c < b.getNumChannels(); ++c)
                  juce::FloatVectorOperations::fill (b.getWritePointer (c), -1.0f, b.getNumSamples());
          } },
    };

    for (const auto& m : moduleCases)
    {
        for (const auto& s : signals)
        {
            SCOPED_TRACE (juce::String (m.name) + ", " + s.name);
            // A new module for each signal keeps the state left by one signal out of the next
            // check.
            auto module = m.make();
            module->prepare ({ rate, 512, 2 });

            // The signal, then three seconds of silence in which every state decays.
            juce::AudioBuffer<float> signal (2, samplesFor (1.0, rate));
            s.fill (signal);
            // The last 4800 samples, 0.1 s, must peak below 1.0e-30. Together with isClean() this
            // leaves two outcomes: exact zero, or a tiny number that is still normal.
            auto tail = makeSilence (2, samplesFor (3.0, rate));

            // Both buffers pass through the same module with no reset between them, so the tail
            // starts from whatever state the signal left behind.
            for (auto* buffer : { &signal, &tail })
            {
                processInBlocks (*buffer, 512, [&] (juce::AudioBuffer<float>& block) { module->process (block); });
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < buffer->getNumSamples(); ++i)
                        ASSERT_TRUE (isClean (buffer->getSample (c, i))) << buffer->getSample (c, i) << " at " << i;
            }

            // The tail has died away (flushed, or a filter's rounding left circling far below hearing).
            for (int c = 0; c < 2; ++c)
                EXPECT_LT (tail.getMagnitude (c, tail.getNumSamples() - 4800, 4800), 1.0e-30f);
        }
    }
}

namespace
{
using ChainSettings = quorvel::ModuleChain::Settings;

struct Chain
{
    ChainSettings settings;
    quorvel::ModuleChain chain;

    // The settings go in before prepare(), so a module powered in `initial` is on from the first
    // sample. A later setPower() on a running chain goes through the 10 ms fade instead.
    explicit Chain (const ChainSettings& initial) : settings (initial)
    {
        chain.setSettings (settings);
        chain.prepare ({ rate, 480, 2 });
    }

    void setPower (int module, bool on)
    {
        settings.power[(size_t) module] = on ? 1.0f : 0.0f;
        chain.setSettings (settings);
    }

    void run (juce::AudioBuffer<float>& buffer)
    {
        processInBlocks (buffer, 480, [this] (juce::AudioBuffer<float>& block) { chain.process (block); });
    }
};

juce::AudioBuffer<float> drums (int seed, double seconds = 0.5)
{
    juce::AudioBuffer<float> signal (2, samplesFor (seconds, rate));
    signal.clear();
    // The bursts start at 0.01, 0.13, 0.25 and 0.37 s, which fits the default length of 0.5 s.
    // Each one takes its own seed, so a call with seed 9 uses 9 to 12.
    for (int k = 0; k < 4; ++k)
        addNoiseBurst (signal, rate, samplesFor (0.01 + 0.12 * k, rate), 0.1, 0.02, 0.9f, seed + k);
    return signal;
}
} // namespace

TEST (ModuleSafety, TransientAtZeroLeavesTheChainAsIfItWereOff)
{
    // Only the power differs from the defaults. The module runs, but its attack and release stay
    // at their default values.
    ChainSettings transientOn;
    transientOn.power[3] = 1.0f;
    Chain on (transientOn), off (ChainSettings {});
    EXPECT_EQ (on.chain.getModuleLatency (3), 24);
    EXPECT_EQ (on.chain.getTotalLatency(), off.chain.getTotalLatency());

    // run() works in place, so each chain needs its own buffer; the same seed makes the two equal.
    auto a = drums (1), b = drums (1);
    on.run (a);
    off.run (b);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            ASSERT_EQ (a.getSample (c, i), b.getSample (c, i)) << "channel " << c << " sample " << i;
}

// A module switched off holds whatever it last saw; switched on again after a pause, it must sound
// exactly like one that never saw it.
TEST (ModuleSafety, ModuleSwitchedBackOnStartsFromACleanState)
{
    struct Case
    {
        const char* name;
        int module;
        std::function<void (ChainSettings&)> adjust;
    } cases[] = {
        { "transient", 3, [] (ChainSettings& s) {
              s.transient.attack = 100.0f;
              s.transient.release = -80.0f;
          } },
        { "crusher", 2, [] (ChainSettings& s) {
              s.crusher.amount = 100.0f;
              s.crusher.filter = -60.0f;
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ChainSettings settings;
        c.adjust (settings);
        // Both chains start with the module off and the same settings. Only `used` ever runs it
        // before the comparison.
        Chain used (settings), fresh (settings);
        used.setPower (c.module, true);

        // Switched off in the middle of loud noise: after its 10 ms fade the module is no longer
        // called and keeps what it last saw.
        juce::AudioBuffer<float> history (2, samplesFor (0.3, rate));
        fillNoise (history, 5);
        used.run (history);
        used.setPower (c.module, false);
        // 0.05 s are 2400 samples. The fade takes the first 480, and for the remaining 1920 the
        // noise goes on without reaching the module, so its state dates from loud input.
        juce::AudioBuffer<float> more (2, samplesFor (0.05, rate));
        fillNoise (more, 6);
        used.run (more);

        // Silence long enough to clear the chain's own latency compensation in both chains.
        for (auto* chain : { &used, &fresh })
        {
            // The module is off during the pause, so this silence cannot wear down its old state.
            // Only clearing that state at switch-on can make the two chains agree.
            auto pause = makeSilence (2, samplesFor (0.05, rate));
            chain->run (pause);
            // Both chains switch on at the same point, right before the drums, so their fades line
            // up and the exact comparison can include the fade itself.
            chain->setPower (c.module, true);
        }

        auto a = drums (9), b = drums (9);
        used.run (a);
        fresh.run (b);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < a.getNumSamples(); ++i)
                ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i)) << "channel " << ch << " sample " << i;
    }
}
