/*
 * Times sound modules outside the processor, one at a time and then together in a chain. A
 * processor is created just for its parameter tree: a setup writes parameters, and settings read
 * back from the tree go to the module before it is prepared. Some runs also render a fixed signal
 * and report its deviation from a stored reference, to show whether the sound changed along with
 * the speed. Timing and reference renders use separate module instances, since a module keeps
 * state between blocks.
 */
#include "Bench.h"

#include "engine/QuorvelProcessor.h"
#include "engine/dsp/ModuleChain.h"

#include <memory>

namespace
{
std::unique_ptr<quorvel::CrusherModule> makeCrusher (juce::AudioProcessorValueTreeState& parameters)
{
    // The settings are a snapshot: later changes to the tree reach the module only through another
    // setSettings.
    auto module = std::make_unique<quorvel::CrusherModule>();
    module->setSettings (bench::readSettings (parameters).sound.chain.crusher);
    return module;
}

struct ModuleSetup
{
    const char* name;
    /** Names the module's reference renders. */
    const char* key;
    // Must run before make, which reads the values that configure wrote.
    std::function<void (juce::AudioProcessorValueTreeState&)> configure;
    std::function<std::unique_ptr<quorvel::Module> (juce::AudioProcessorValueTreeState&)> make;
};

// The gliding run below picks the crusher as entry 0, so it has to stay first.
const ModuleSetup moduleSetups[] = {
    { "crusher (both reductions, low-pass)", "crusher",
      [] (juce::AudioProcessorValueTreeState& p)
      {
          bench::setParameter (p, "crushAmount", 100.0f);
          bench::setParameter (p, "crushFilter", -40.0f);
      },
      [] (juce::AudioProcessorValueTreeState& p) { return makeCrusher (p); } },
    { "transient (attack +60 %, release -40 %)", "transient",
      [] (juce::AudioProcessorValueTreeState& p)
      {
          bench::setParameter (p, "trAttack", 60.0f);
          bench::setParameter (p, "trRelease", -40.0f);
      },
      [] (juce::AudioProcessorValueTreeState& p)
      {
          auto module = std::make_unique<quorvel::TransientModule>();
          module->setSettings (bench::readSettings (p).sound.chain.transient);
          return module;
      } },
};

std::string rateLabel (double sampleRate) { return juce::String (sampleRate / 1000.0, 1).toStdString() + " kHz, "; }

// Cuts off the fraction, so 44100 would give "44k"; together with the setup's key, 48000 gives
// names such as "crusher-48k". Changing this changes which references are looked up.
std::string rateKey (double sampleRate) { return std::to_string ((int) (sampleRate / 1000.0)) + "k"; }

constexpr double rates[] = { 44100.0, 48000.0, 96000.0 };
constexpr int blockSize = 512;
constexpr double seconds = 10.0;

// The five runs share whatever process captures, so a module carries its state from one run into
// the next.
double bestOfFive (const juce::AudioBuffer<float>& signal, double sampleRate,
                   const std::function<void (juce::AudioBuffer<float>&)>& process)
{
    return bench::bestOf (5, [&] { return bench::measureBlocks (signal, sampleRate, blockSize, process); });
}
} // namespace

QUORVEL_BENCHMARK_WITH_REFERENCES ("Modules alone, stereo drums in 512-sample blocks, best of five 10 s runs")
{
    for (const auto& setup : moduleSetups)
    {
        for (const double rate : rates)
        {
            QuorvelProcessor processor;
            setup.configure (processor.getParameterTree());
            auto module = setup.make (processor.getParameterTree());
            module->prepare ({ rate, (juce::uint32) blockSize, 2 });

            const auto signal = bench::makeDrumSignal (rate, seconds);
            const double factor = bestOfFive (signal, rate, [&] (auto& block) { module->process (block); });

            // At 44.1 kHz only the speed is reported. The exact comparison works because rate is
            // copied from the same literal in the table.
            if (rate == 44100.0)
            {
                reporter.realTimeFactor (rateLabel (rate) + setup.name, factor);
                continue;
            }
            // A fresh module for the fixed render, so that it starts from the same state every run.
            auto fresh = setup.make (processor.getParameterTree());
            fresh->prepare ({ rate, (juce::uint32) blockSize, 2 });
            const auto rendered = bench::renderBlocks (rate, blockSize, [&] (auto& block) { fresh->process (block); });
            reporter.realTimeFactor (rateLabel (rate) + setup.name, factor,
                                     bench::deviationDb (std::string (setup.key) + "-" + rateKey (rate), rendered));
        }
    }

    // The crusher's cutoffs redesigned every 16 samples: the filter swept back and forth every block.
    QuorvelProcessor processor;
    auto& parameters = processor.getParameterTree();
    moduleSetups[0].configure (parameters);
    // Each call returns a block processor with a crusher of its own, so the timed run and the
    // reference render don't share filter state. It holds parameters by reference and mustn't
    // outlive the processor.
    const auto gliding = [&]
    {
        auto crusher = makeCrusher (parameters);
        crusher->prepare ({ 48000.0, (juce::uint32) blockSize, 2 });
        // std::function needs a callable that can be copied, which a captured unique_ptr would
        // prevent; hence the shared_ptr.
        return [&parameters, crusher = std::shared_ptr<quorvel::CrusherModule> (std::move (crusher)), up = false] (auto& block) mutable
        {
            // up flips before it is used, so the first block gets 60, the second -60, and so on.
            bench::setParameter (parameters, "crushFilter", (up = ! up) ? 60.0f : -60.0f);
            crusher->setSettings (bench::readSettings (parameters).sound.chain.crusher);
            crusher->process (block);
        };
    };
    const auto signal = bench::makeDrumSignal (48000.0, seconds);
    const double factor = bestOfFive (signal, 48000.0, gliding());
    // Timing leaves the filter at 60 or -60. Going back to -40 gives the second crusher the same
    // starting settings as the first, however many blocks were timed.
    bench::setParameter (parameters, "crushFilter", -40.0f);
    const auto rendered = bench::renderBlocks (48000.0, blockSize, gliding());
    reporter.realTimeFactor ("48.0 kHz, crusher with its filter gliding", factor,
                             bench::deviationDb ("crusher-gliding-48k", rendered));
}

QUORVEL_BENCHMARK ("Module chain, stereo drums in 512-sample blocks, best of five 10 s runs")
{
    for (const double rate : rates)
    {
        QuorvelProcessor processor;
        // The setups write different parameters, so they add up. Noise and saturation are only
        // switched on below and otherwise keep the values they have.
        for (const auto& setup : moduleSetups)
            setup.configure (processor.getParameterTree());
        for (const char* power : { "noiseOn", "satOn", "crushOn", "trOn" })
            bench::setParameter (processor.getParameterTree(), power, 1.0f);

        quorvel::ModuleChain chain;
        // The chain gets its settings once, before prepare, and they stay fixed for all five runs.
        chain.setSettings (bench::readSettings (processor.getParameterTree()).sound.chain);
        chain.prepare ({ rate, (juce::uint32) blockSize, 2 });

        const auto signal = bench::makeDrumSignal (rate, seconds);
        const double factor = bestOfFive (signal, rate, [&] (auto& block) { chain.process (block); });
        reporter.realTimeFactor (rateLabel (rate) + "every module on", factor);
    }
}
