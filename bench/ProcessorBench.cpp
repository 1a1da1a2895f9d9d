#include "Bench.h"

#include "engine/QuorvelProcessor.h"

namespace
{
double processorRealTimeFactor (const std::function<void (QuorvelProcessor&)>& configure, double sampleRate)
{
    QuorvelProcessor processor;
    configure (processor);
    processor.prepareToPlay (sampleRate, 512);

    const auto signal = bench::makeDrumSignal (sampleRate, 60.0);
    juce::MidiBuffer midi;
    const double factor = bench::measureBlocks (signal, sampleRate, 512, [&] (auto& block)
                                                { processor.processBlock (block, midi); });
    processor.releaseResources();
    return factor;
}
} // namespace

QUORVEL_BENCHMARK ("Processor, 60 s of stereo drums in 512-sample blocks")
{
    struct Configuration
    {
        const char* name;
        std::function<void (QuorvelProcessor&)> configure;
    } configurations[] = {
        { "defaults (every module off)", [] (QuorvelProcessor&) {} },
        { "gains, Link and Delta moving", [] (QuorvelProcessor& p)
          {
              bench::setParameter (p.getParameterTree(), "inGain", 6.0f);
              bench::setParameter (p.getParameterTree(), "ioLink", 1.0f);
              bench::setParameter (p.getParameterTree(), "delta", 1.0f);
          } },
        { "bypassed", [] (QuorvelProcessor& p) { bench::setParameter (p.getParameterTree(), "bypass", 1.0f); } },
    };

    for (auto& c : configurations)
        reporter.realTimeFactor (std::string ("48 kHz, ") + c.name, processorRealTimeFactor (c.configure, 48000.0));
}
