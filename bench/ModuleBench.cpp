#include "Bench.h"

#include "engine/QuorvelProcessor.h"
#include "engine/dsp/CrusherModule.h"
#include "engine/dsp/TransientModule.h"

#include <memory>

namespace
{
struct ModuleSetup
{
    const char* name;
    std::function<void (juce::AudioProcessorValueTreeState&)> configure;
    std::function<std::unique_ptr<quorvel::Module> (juce::AudioProcessorValueTreeState&)> make;
};

const ModuleSetup moduleSetups[] = {
    { "crusher (both reductions, low-pass)",
      [] (juce::AudioProcessorValueTreeState& p)
      {
          bench::setParameter (p, "crushAmount", 100.0f);
          bench::setParameter (p, "crushFilter", -40.0f);
      },
      [] (juce::AudioProcessorValueTreeState& p) { return std::make_unique<quorvel::CrusherModule> (p); } },
    { "transient (attack +60 %, release -40 %)",
      [] (juce::AudioProcessorValueTreeState& p)
      {
          bench::setParameter (p, "trAttack", 60.0f);
          bench::setParameter (p, "trRelease", -40.0f);
      },
      [] (juce::AudioProcessorValueTreeState& p) { return std::make_unique<quorvel::TransientModule> (p); } },
};

std::string rateLabel (double sampleRate) { return juce::String (sampleRate / 1000.0, 1).toStdString() + " kHz, "; }

constexpr double rates[] = { 44100.0, 48000.0, 96000.0 };
constexpr int blockSize = 512;
constexpr double seconds = 10.0;

double bestOfFive (const juce::AudioBuffer<float>& signal, double sampleRate,
                   const std::function<void (juce::AudioBuffer<float>&)>& process)
{
    return bench::bestOf (5, [&] { return bench::measureBlocks (signal, sampleRate, blockSize, process); });
}
} // namespace

QUORVEL_BENCHMARK ("Modules alone, stereo drums in 512-sample blocks, best of five 10 s runs")
{
    for (const auto& setup : moduleSetups)
    {
        for (const double rate : rates)
        {
            QuorvelProcessor processor;
            setup.configure (processor.parameters);
            auto module = setup.make (processor.parameters);
            module->prepare ({ rate, (juce::uint32) blockSize, 2 });

            const auto signal = bench::makeDrumSignal (rate, seconds);
            const double factor = bestOfFive (signal, rate, [&] (auto& block) { module->process (block); });
            reporter.realTimeFactor (rateLabel (rate) + setup.name, factor);
        }
    }

    // The crusher's cutoffs redesigned every 16 samples: the filter swept back and forth every block.
    QuorvelProcessor processor;
    moduleSetups[0].configure (processor.parameters);
    auto crusher = moduleSetups[0].make (processor.parameters);
    crusher->prepare ({ 48000.0, (juce::uint32) blockSize, 2 });
    const auto signal = bench::makeDrumSignal (48000.0, seconds);
    bool up = false;
    const double factor = bestOfFive (signal, 48000.0,
                                      [&] (auto& block)
                                      {
                                          bench::setParameter (processor.parameters, "crushFilter",
                                                               (up = ! up) ? 60.0f : -60.0f);
                                          crusher->process (block);
                                      });
    reporter.realTimeFactor ("48.0 kHz, crusher with its filter gliding", factor);
}

QUORVEL_BENCHMARK ("Module chain, stereo drums in 512-sample blocks, best of five 10 s runs")
{
    for (const double rate : rates)
    {
        QuorvelProcessor processor;
        for (const auto& setup : moduleSetups)
            setup.configure (processor.parameters);
        for (const char* power : { "noiseOn", "satOn", "crushOn", "trOn" })
            bench::setParameter (processor.parameters, power, 1.0f);

        quorvel::ModuleChain chain (processor.parameters);
        chain.prepare ({ rate, (juce::uint32) blockSize, 2 });

        const auto signal = bench::makeDrumSignal (rate, seconds);
        const double factor = bestOfFive (signal, rate, [&] (auto& block) { chain.process (block); });
        reporter.realTimeFactor (rateLabel (rate) + "every module on", factor);
    }
}
