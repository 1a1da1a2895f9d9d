/*
 * Times the loudness model alone, by calling its measure directly, and inside a processor whose
 * blocks are run over 60 s of drums. The direct case reads settings from a processor's parameter
 * tree, turns them into a request and hands that request to a separate model, which has to be
 * prepared before it measures. The processor cases go from parameter tree to prepareToPlay to
 * processBlock. One helper does the render with a moving gain for both the live and the offline
 * case, and returns speed and measurement count from the same run.
 */
#include "Bench.h"

#include "engine/ParameterLayout.h"
#include "engine/QuorvelProcessor.h"

namespace
{
// Every module on with settings that make each one work, and every band of both equalisers in use.
void everythingOn (juce::AudioProcessorValueTreeState& p)
{
    for (const char* id : { "noiseOn", "satOn", "crushOn", "trOn" })
        bench::setParameter (p, id, 1.0f);
    bench::setParameter (p, "noiseType", 1.0f);
    bench::setParameter (p, "noiseLevel", -18.0f);
    bench::setParameter (p, "noiseLength", 40.0f);
    bench::setParameter (p, "satDrive", 18.0f);
    bench::setParameter (p, "crushAmount", 70.0f);
    bench::setParameter (p, "crushFilter", -30.0f);
    bench::setParameter (p, "trAttack", 60.0f);
    bench::setParameter (p, "trRelease", -40.0f);

    bench::switchBellsOn (p);
}

constexpr double rates[] = { 44100.0, 48000.0, 96000.0 };

// One decimal is kept even for whole values, so 44100 gives "44.1 kHz" and 96000 gives "96.0 kHz".
std::string rateLabel (double sampleRate) { return juce::String (sampleRate / 1000.0, 1).toStdString() + " kHz"; }

// 60 s of drums through the processor with a watched parameter moved in every block.
struct Render
{
    // Seconds of audio per second of processing, so a higher figure is faster.
    double realTimeFactor;
    double cpuSeconds;
    int measurements;
};

Render renderWithAutomation (double sampleRate, bool offline)
{
    QuorvelProcessor processor;
    everythingOn (processor.getParameterTree());
    // The mode is set ahead of prepareToPlay, so the processor already knows while preparing
    // whether it renders offline.
    processor.setNonRealtime (offline);
    // prepareToPlay does not store the rate and block size in the JUCE base class. This call does,
    // so that getSampleRate and getBlockSize answer correctly.
    processor.setRateAndBufferSizeDetails (sampleRate, 512);
    processor.prepareToPlay (sampleRate, 512);

    const auto signal = bench::makeDrumSignal (sampleRate, 60.0);
    // Read after prepareToPlay, so that measurements counted up to here are subtracted and only
    // those of the render remain.
    const int before = processor.getLoudnessModel().getMeasurementCount();
    juce::MidiBuffer midi;
    int block = 0;
    // The counter goes up once per block, so the gain runs 0, 0.06, 0.12 and so on. A full swing
    // takes about 628 blocks, which is 6.7 s at 48 kHz.
    const double factor = bench::measureBlocks (signal, sampleRate, 512, [&] (auto& buffer)
                                                {
                                                    // A slow sweep of one band's gain, a new value every block.
                                                    bench::setParameter (processor.getParameterTree(), "outP3Gain",
                                                                         6.0f * (float) std::sin (0.01 * block++));
                                                    processor.processBlock (buffer, midi);
                                                });
    const int measurements = processor.getLoudnessModel().getMeasurementCount() - before;
    processor.releaseResources();
    // The 60.0 has to match the length of the signal made above. A factor of 120, for example,
    // gives 0.5 s of processing.
    return { factor, 60.0 / factor, measurements };
}
} // namespace

QUORVEL_BENCHMARK ("Loudness model: one measurement with every module on (median of 50, thread CPU time)")
{
    for (const double rate : rates)
    {
        // The processor only lends its parameter tree; the model runs alone.
        QuorvelProcessor processor;
        everythingOn (processor.getParameterTree());
        const auto settings = bench::readSettings (processor.getParameterTree());

        quorvel::LoudnessModel model;
        // The same model is prepared again for each hit length, so each rate gives two figures.
        for (const float hitLength : { 0.125f, 0.25f })
        {
            const auto request = quorvel::LoudnessModelRunner::makeRequest (settings, quorvel::defaultModuleOrder,
                                                                            0.5f, hitLength);
            model.prepare (rate, request);
            // An untimed run first, so that one-off costs of the first measurement stay out of the
            // median.
            model.measure (request);
            reporter.duration (rateLabel (rate) + ", hit length " + juce::String (hitLength, 3).toStdString() + " s",
                               bench::medianSeconds (50, [&] { model.measure (request); }));
        }
    }
}

QUORVEL_BENCHMARK ("Loudness model: processor with Auto Gain and every module on, 60 s of stereo drums, 512-sample blocks")
{
    for (const double rate : rates)
    {
        QuorvelProcessor processor;
        everythingOn (processor.getParameterTree());
        processor.setRateAndBufferSizeDetails (rate, 512);
        processor.prepareToPlay (rate, 512);
        const auto signal = bench::makeDrumSignal (rate, 60.0);
        juce::MidiBuffer midi;
        // No parameter changes after prepareToPlay here, in contrast to the automated render
        // below.
        reporter.realTimeFactor (rateLabel (rate) + ", settings held",
                                 bench::measureBlocks (signal, rate, 512, [&] (auto& block)
                                                       { processor.processBlock (block, midi); }));
        processor.releaseResources();
    }

    // Rendered before anything is reported, because the label itself contains the measurement
    // count.
    const auto live = renderWithAutomation (48000.0, false);
    reporter.realTimeFactor ("48.0 kHz, a band gain moved every block (audio thread; the model answers "
                             + std::to_string (live.measurements) + " times on its own)",
                             live.realTimeFactor);
}

QUORVEL_BENCHMARK ("Loudness model: offline render of 60 s at 48 kHz, every module on, a band gain moved every block")
{
    const auto offline = renderWithAutomation (48000.0, true);
    reporter.duration ("whole render on the audio thread (" + std::to_string (offline.measurements)
                           + " measurements)",
                       offline.cpuSeconds);
    reporter.realTimeFactor ("the same as a real-time factor", offline.realTimeFactor);
}
