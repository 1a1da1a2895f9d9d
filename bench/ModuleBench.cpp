#include "Bench.h"

#include "engine/dsp/ModuleChain.h"

#include <memory>

namespace
{
using ChainSettings = quorvel::ModuleChain::Settings;

struct ModuleSetup
{
    const char* name;
    std::function<void (ChainSettings&)> configure;
    std::function<std::unique_ptr<quorvel::Module> (const ChainSettings&)> make;
};

const ModuleSetup moduleSetups[] = {
    { "crusher (both reductions, low-pass)",
      [] (ChainSettings& s)
      {
          s.crusher.amount = 100.0f;
          s.crusher.filter = -40.0f;
      },
      [] (const ChainSettings& s)
      {
          auto module = std::make_unique<quorvel::CrusherModule>();
          module->setSettings (s.crusher);
          return std::unique_ptr<quorvel::Module> (std::move (module));
      } },
    { "transient (attack +60 %, release -40 %)",
      [] (ChainSettings& s)
      {
          s.transient.attack = 60.0f;
          s.transient.release = -40.0f;
      },
      [] (const ChainSettings& s)
      {
          auto module = std::make_unique<quorvel::TransientModule>();
          module->setSettings (s.transient);
          return std::unique_ptr<quorvel::Module> (std::move (module));
      } },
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
            ChainSettings settings;
            setup.configure (settings);
            auto module = setup.make (settings);
            module->prepare ({ rate, (juce::uint32) blockSize, 2 });

            const auto signal = bench::makeDrumSignal (rate, seconds);
            const double factor = bestOfFive (signal, rate, [&] (auto& block) { module->process (block); });
            reporter.realTimeFactor (rateLabel (rate) + setup.name, factor);
        }
    }

    // The crusher's cutoffs redesigned every 16 samples: the filter swept back and forth every block.
    ChainSettings settings;
    moduleSetups[0].configure (settings);
    quorvel::CrusherModule crusher;
    crusher.setSettings (settings.crusher);
    crusher.prepare ({ 48000.0, (juce::uint32) blockSize, 2 });
    const auto signal = bench::makeDrumSignal (48000.0, seconds);
    bool up = false;
    const double factor = bestOfFive (signal, 48000.0,
                                      [&] (auto& block)
                                      {
                                          settings.crusher.filter = (up = ! up) ? 60.0f : -60.0f;
                                          crusher.setSettings (settings.crusher);
                                          crusher.process (block);
                                      });
    reporter.realTimeFactor ("48.0 kHz, crusher with its filter gliding", factor);
}

QUORVEL_BENCHMARK ("Module chain, stereo drums in 512-sample blocks, best of five 10 s runs")
{
    for (const double rate : rates)
    {
        ChainSettings settings;
        for (const auto& setup : moduleSetups)
            setup.configure (settings);
        settings.power.fill (1.0f);

        quorvel::ModuleChain chain;
        chain.setSettings (settings);
        chain.prepare ({ rate, (juce::uint32) blockSize, 2 });

        const auto signal = bench::makeDrumSignal (rate, seconds);
        const double factor = bestOfFive (signal, rate, [&] (auto& block) { chain.process (block); });
        reporter.realTimeFactor (rateLabel (rate) + "every module on", factor);
    }
}
