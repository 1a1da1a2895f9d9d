#include "engine/ModuleChain.h"
#include "engine/dsp/CrusherModule.h"
#include "engine/dsp/NoiseModule.h"
#include "engine/dsp/TransientModule.h"

#include "dsp/ParameterHost.h"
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

struct ModuleCase
{
    const char* name;
    std::function<std::unique_ptr<quorvel::Module> (ParameterHost&)> make;
};

const ModuleCase moduleCases[] = {
    { "crusher with low-pass",
      [] (ParameterHost& t)
      {
          t.set ("crushAmount", 100.0f);
          t.set ("crushFilter", -100.0f);
          return std::make_unique<quorvel::CrusherModule> (t.parameters);
      } },
    { "crusher with high-pass, rate only",
      [] (ParameterHost& t)
      {
          t.set ("crushAmount", 70.0f);
          t.set ("crushBalance", 0.0f);
          t.set ("crushFilter", 100.0f);
          return std::make_unique<quorvel::CrusherModule> (t.parameters);
      } },
    { "white noise, shortened, dark, +18 dB",
      [] (ParameterHost& t)
      {
          t.set ("noiseLevel", 18.0f);
          t.set ("noiseLength", -100.0f);
          t.set ("noiseTone", -12.0f);
          return std::make_unique<quorvel::NoiseModule> (t.parameters);
      } },
    { "pink noise, bright",
      [] (ParameterHost& t)
      {
          t.set ("noiseType", 1.0f);
          t.set ("noiseTone", 12.0f);
          return std::make_unique<quorvel::NoiseModule> (t.parameters);
      } },
    { "cassette noise, longest tail, +18 dB",
      [] (ParameterHost& t)
      {
          t.set ("noiseType", 2.0f);
          t.set ("noiseLevel", 18.0f);
          t.set ("noiseLength", 100.0f);
          return std::make_unique<quorvel::NoiseModule> (t.parameters);
      } },
    { "old cassette noise, long tail, narrow",
      [] (ParameterHost& t)
      {
          t.set ("noiseType", 3.0f);
          t.set ("noiseLength", 60.0f);
          t.set ("noiseWidth", 0.0f);
          return std::make_unique<quorvel::NoiseModule> (t.parameters);
      } },
    { "transient boosting",
      [] (ParameterHost& t)
      {
          t.set ("trAttack", 100.0f);
          t.set ("trRelease", 100.0f);
          return std::make_unique<quorvel::TransientModule> (t.parameters);
      } },
    { "transient cutting",
      [] (ParameterHost& t)
      {
          t.set ("trAttack", -100.0f);
          t.set ("trRelease", -100.0f);
          return std::make_unique<quorvel::TransientModule> (t.parameters);
      } },
};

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
            ParameterHost tree;
            auto module = m.make (tree);
            module->prepare ({ rate, 512, 2 });

            // The signal, then three seconds of silence in which every state decays.
            juce::AudioBuffer<float> signal (2, samplesFor (1.0, rate));
            s.fill (signal);
            auto tail = makeSilence (2, samplesFor (3.0, rate));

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
struct Chain
{
    ParameterHost tree;
    quorvel::ModuleChain chain { tree.parameters };

    Chain (std::initializer_list<std::pair<const char*, float>> settings)
    {
        for (const auto& s : settings)
            tree.set (s.first, s.second);
        chain.prepare ({ rate, 480, 2 });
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
    for (int k = 0; k < 4; ++k)
        addNoiseBurst (signal, rate, samplesFor (0.01 + 0.12 * k, rate), 0.1, 0.02, 0.9f, seed + k);
    return signal;
}
} // namespace

TEST (ModuleSafety, TransientAtZeroLeavesTheChainAsIfItWereOff)
{
    Chain on ({ { "trOn", 1.0f }, { "trAttack", 0.0f }, { "trRelease", 0.0f } });
    Chain off ({ { "trOn", 0.0f }, { "trAttack", 0.0f }, { "trRelease", 0.0f } });
    EXPECT_EQ (on.chain.getModuleLatency (3), 24);
    EXPECT_EQ (on.chain.getTotalLatency(), off.chain.getTotalLatency());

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
        const char* power;
        std::initializer_list<std::pair<const char*, float>> settings;
    } cases[] = {
        { "trOn", { { "trAttack", 100.0f }, { "trRelease", -80.0f } } },
        { "crushOn", { { "crushAmount", 100.0f }, { "crushFilter", -60.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.power);
        Chain used (c.settings), fresh (c.settings);
        used.tree.set (c.power, 1.0f);

        // Switched off in the middle of loud noise: after its 10 ms fade the module is no longer
        // called and keeps what it last saw.
        juce::AudioBuffer<float> history (2, samplesFor (0.3, rate));
        fillNoise (history, 5);
        used.run (history);
        used.tree.set (c.power, 0.0f);
        juce::AudioBuffer<float> more (2, samplesFor (0.05, rate));
        fillNoise (more, 6);
        used.run (more);

        // Silence long enough to clear the chain's own latency compensation in both chains.
        for (auto* chain : { &used, &fresh })
        {
            auto pause = makeSilence (2, samplesFor (0.05, rate));
            chain->run (pause);
            chain->tree.set (c.power, 1.0f);
        }

        auto a = drums (9), b = drums (9);
        used.run (a);
        fresh.run (b);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < a.getNumSamples(); ++i)
                ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i)) << "channel " << ch << " sample " << i;
    }
}
