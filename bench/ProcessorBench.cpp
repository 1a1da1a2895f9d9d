/*
 * Measures how many times faster than real time the whole processor runs in several parameter
 * set-ups, then Auto Gain and its K-weighting filter alone at 48 and 96 kHz. Speed and sound come
 * from separate instances: one is timed over 20 s of drums, while a fresh one renders the signal
 * whose deviation from a kept reference is reported beside the speed. Each instance has to be set
 * up for its rate before the first block reaches it.
 */
#include "Bench.h"

#include "engine/QuorvelProcessor.h"
#include "engine/dsp/AutoGain.h"

namespace
{
// One processor serves all three runs, so the second and third start from the state the run before
// left behind. Building the signal and preparing happen outside the measured blocks.
double processorRealTimeFactor (const std::function<void (QuorvelProcessor&)>& configure, double sampleRate)
{
    QuorvelProcessor processor;
    configure (processor);
    // The 512 here is the largest block the processor is told to expect, so it has to change
    // together with the block size given to measureBlocks.
    processor.prepareToPlay (sampleRate, 512);

    const auto signal = bench::makeDrumSignal (sampleRate, 20.0);
    juce::MidiBuffer midi;
    const double factor = bench::bestOf (3, [&]
    {
        return bench::measureBlocks (signal, sampleRate, 512, [&] (auto& block) { processor.processBlock (block, midi); });
    });
    processor.releaseResources();
    return factor;
}

// Starts from a new processor, so that the result depends on the configuration and the rate alone
// and not on what the timed runs left in filters and glides.
juce::AudioBuffer<float> processorRender (const std::function<void (QuorvelProcessor&)>& configure, double sampleRate)
{
    QuorvelProcessor processor;
    configure (processor);
    processor.prepareToPlay (sampleRate, 512);
    juce::MidiBuffer midi;
    return bench::renderBlocks (sampleRate, 512, [&] (auto& block) { processor.processBlock (block, midi); });
}

// The input analysis and the gain alone, with a fixed model gain: what Auto Gain costs in every block,
// without the loudness model's thread.
struct AutoGainAlone
{
    explicit AutoGainAlone (double sampleRate)
    {
        autoGain.setEnabled (true);
        autoGain.setModelTarget (0.7f, true);
        autoGain.prepare (sampleRate, 0);
    }

    void operator() (juce::AudioBuffer<float>& block)
    {
        // Both calls get the same buffer, so the analysis has to come first: after process it
        // would measure a signal that already carries the gain.
        autoGain.analyseInput (block);
        autoGain.process (block);
    }

    quorvel::AutoGain autoGain;
};
} // namespace

QUORVEL_BENCHMARK_WITH_REFERENCES ("Processor, stereo drums in 512-sample blocks, best of three 20 s runs")
{
    struct Configuration
    {
        const char* name;
        /** Names the reference render; empty where none is kept (Auto Gain's answers come from a thread). */
        const char* key;
        /** The least real-time factor the plug-in at rest should reach; 0 where none is set. */
        double target;
        // Runs on a processor that is not prepared yet, and twice where a key is set: once for the
        // timing and once for the render.
        std::function<void (QuorvelProcessor&)> configure;
    } configurations[] = {
        { "defaults (every module off)", "", 2200.0, [] (QuorvelProcessor&) {} },
        { "everything off (modules, bands, Auto Gain)", "processor-off-48k", 2200.0,
          [] (QuorvelProcessor& p) { bench::setParameter (p.getParameterTree(), "autoGain", 0.0f); } },
        { "gains, Link and Delta moving", "", 0.0, [] (QuorvelProcessor& p)
          {
              bench::setParameter (p.getParameterTree(), "inGain", 6.0f);
              bench::setParameter (p.getParameterTree(), "ioLink", 1.0f);
              bench::setParameter (p.getParameterTree(), "delta", 1.0f);
          } },
        { "bypassed", "", 0.0, [] (QuorvelProcessor& p) { bench::setParameter (p.getParameterTree(), "bypass", 1.0f); } },
    };

    for (auto& c : configurations)
    {
        const auto label = std::string ("48 kHz, ") + c.name;
        const double factor = processorRealTimeFactor (c.configure, 48000.0);
        // An empty key starts with the terminating zero and skips the render. Of the four rows
        // only the second has a key, so it is reported against 2200 with its deviation; the first
        // is reported against 2200 alone, the last two as plain factors.
        if (*c.key != 0)
        {
            const double deviation = bench::deviationDb (c.key, processorRender (c.configure, 48000.0));
            if (c.target > 0.0)
                reporter.realTimeTarget (label, factor, c.target, deviation);
            else
                reporter.realTimeFactor (label, factor, deviation);
        }
        else if (c.target > 0.0)
            reporter.realTimeTarget (label, factor, c.target);
        else
            reporter.realTimeFactor (label, factor);
    }

    for (const double rate : { 48000.0, 96000.0 })
    {
        // timed keeps its state over three 20 s runs; fixed sees nothing but the render, which
        // keeps the deviation independent of the timing.
        AutoGainAlone timed (rate), fixed (rate);
        const auto signal = bench::makeDrumSignal (rate, 20.0);
        const double factor = bench::bestOf (3, [&]
        {
            return bench::measureBlocks (signal, rate, 512, [&] (auto& block) { timed (block); });
        });
        const auto rendered = bench::renderBlocks (rate, 512, [&] (auto& block) { fixed (block); });
        // Part of the reference names as well as the labels: 48000 gives "48" and so
        // "autogain-48k". A rate like 44100 would be cut to "44".
        const auto kilohertz = std::to_string ((int) (rate / 1000.0));
        reporter.realTimeFactor (kilohertz + " kHz, Auto Gain alone (input analysis and gain, model gain 0.7)", factor,
                                 bench::deviationDb ("autogain-" + kilohertz + "k", rendered));

        // The loudness weighting's own output, which Auto Gain only sees through its energies.
        const auto weigh = [] (quorvel::KWeightingFilter& weighting)
        {
            // Holds the filter by reference, so its state runs on from block to block and the
            // filter has to outlive the returned function.
            return [&weighting] (juce::AudioBuffer<float>& block)
            {
                for (int c = 0; c < juce::jmin (2, block.getNumChannels()); ++c)
                    for (int i = 0; i < block.getNumSamples(); ++i)
                        block.setSample (c, i, (float) weighting.process (c, block.getSample (c, i)));
            };
        };
        quorvel::KWeightingFilter timedWeighting, fixedWeighting;
        quorvel::kWeighting (timedWeighting, rate);
        quorvel::kWeighting (fixedWeighting, rate);
        // The language leaves open which argument is worked out first; with a filter for each,
        // neither order changes the result.
        reporter.realTimeFactor (kilohertz + " kHz, K-weighting alone",
                                 bench::bestOf (3, [&] { return bench::measureBlocks (signal, rate, 512,
                                                                                      weigh (timedWeighting)); }),
                                 bench::deviationDb ("kweighting-" + kilohertz + "k",
                                                     bench::renderBlocks (rate, 512, weigh (fixedWeighting))));
    }
}
