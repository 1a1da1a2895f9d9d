/*
 * Measures what the loudness model costs, first alone and then inside the processor. The model
 * alone is timed on a request made from a snapshot of the parameters. Inside the processor, drums
 * are rendered in 512-sample blocks, either with settings held or with a callback that moves a
 * parameter before each block. The render helper also counts the measurements made meanwhile, so
 * that a speed can be read together with how often the model worked.
 */
#include "Bench.h"

#include "engine/ParameterLayout.h"
#include "engine/QuorvelProcessor.h"

namespace
{
// Every module on with settings that make each one work, and every band of both equalisers in use.
void everythingOn (juce::AudioProcessorValueTreeState& p)
{
    // These switches, the values below and the bells are what the benchmarks share. autoGain isn't
    // among the parameters named here, so the runs described as having it on depend on the value
    // it already has.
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

// One decimal is kept, so 44100 gives "44.1 kHz" and 96000 gives "96.0 kHz".
std::string rateLabel (double sampleRate) { return juce::String (sampleRate / 1000.0, 1).toStdString() + " kHz"; }

// Drums through the processor with a watched parameter moved in every block.
struct Render
{
    // Seconds of audio per second of processing; cpuSeconds is derived from it, so 60 s at a
    // factor of 100 is 0.6 s.
    double realTimeFactor;
    double cpuSeconds;
    int measurements;
};

// A slow sweep of one band's gain, a new value every block.
void sweepBandGain (juce::AudioProcessorValueTreeState& p, int block)
{
    // Swings between -6 and +6 dB. A full cycle takes about 628 blocks, or 6.7 s at 48 kHz, so 60
    // s holds about nine of them.
    bench::setParameter (p, "outP3Gain", 6.0f * (float) std::sin (0.01 * block));
}

// Intensity between 40 and 100 %, a new value every block, as an automated drum bus moves it.
void sweepIntensity (juce::AudioProcessorValueTreeState& p, int block)
{
    // A cycle is about 314 blocks, roughly 3.4 s at 48 kHz, so even the 10 s bounce covers the
    // full range.
    bench::setParameter (p, "intensity", 70.0f + 30.0f * (float) std::sin (0.02 * block));
}

// The same with Auto Gain off: what the automated render costs without a measurement.
void sweepIntensityWithoutAutoGain (juce::AudioProcessorValueTreeState& p, int block)
{
    // Written ahead of every block, the first included, because the callback runs before
    // processBlock and there is no other hook after everythingOn.
    bench::setParameter (p, "autoGain", 0.0f);
    sweepIntensity (p, block);
}

// Builds a new processor for each call, so no state passes from one render to the next. The
// automate callback gets the tree and a block number that starts at 0.
Render renderWithAutomation (double sampleRate, bool offline, void (*automate) (juce::AudioProcessorValueTreeState&, int),
                             double seconds)
{
    QuorvelProcessor processor;
    everythingOn (processor.getParameterTree());
    // The offline flag, the rate and the block size are set before prepareToPlay, so that it
    // already finds them in place.
    processor.setNonRealtime (offline);
    processor.setRateAndBufferSizeDetails (sampleRate, 512);
    processor.prepareToPlay (sampleRate, 512);

    const auto signal = bench::makeDrumSignal (sampleRate, seconds);
    // Read after prepareToPlay, so measurements made during preparation don't count towards the
    // render.
    const int before = processor.getLoudnessModel().getMeasurementCount();
    juce::MidiBuffer midi;
    int block = 0;
    const double factor = bench::measureBlocks (signal, sampleRate, 512, [&] (auto& buffer)
                                                {
                                                    // The parameter moves first, so the block about to
                                                    // be processed already sees the new value.
                                                    automate (processor.getParameterTree(), block++);
                                                    processor.processBlock (buffer, midi);
                                                });
    const int measurements = processor.getLoudnessModel().getMeasurementCount() - before;
    processor.releaseResources();
    return { factor, seconds / factor, measurements };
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
        for (const float hitLength : { 0.125f, 0.25f })
        {
            const auto request = quorvel::LoudnessModelRunner::makeRequest (settings, quorvel::defaultModuleOrder,
                                                                            0.5f, hitLength);
            // The model is prepared for each request, and one measurement runs untimed, so
            // first-use costs stay out of the median.
            model.prepare (rate, request);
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
        reporter.realTimeFactor (rateLabel (rate) + ", settings held",
                                 bench::measureBlocks (signal, rate, 512, [&] (auto& block)
                                                       { processor.processBlock (block, midi); }));
        processor.releaseResources();
    }

    // Not offline here, so the count shows how often the model answered while the blocks ran; it
    // is text in the label, not a timed figure.
    const auto live = renderWithAutomation (48000.0, false, sweepBandGain, 60.0);
    reporter.realTimeFactor ("48.0 kHz, a band gain moved every block (audio thread; the model answers "
                             + std::to_string (live.measurements) + " times on its own)",
                             live.realTimeFactor);
}

QUORVEL_BENCHMARK ("Loudness model: offline render of 60 s at 48 kHz, every module on, a band gain moved every block")
{
    const auto offline = renderWithAutomation (48000.0, true, sweepBandGain, 60.0);
    // The same render is reported twice, as seconds and as a factor: 1.2 s for the 60 s would be a
    // factor of 50.
    reporter.duration ("whole render on the audio thread (" + std::to_string (offline.measurements)
                           + " measurements)",
                       offline.cpuSeconds);
    reporter.realTimeFactor ("the same as a real-time factor", offline.realTimeFactor);
}

QUORVEL_BENCHMARK ("Loudness model: offline bounce of 10 s at 48 kHz, every module and Auto Gain on, intensity moved every block")
{
    // The runs are reported one by one, not averaged, so their spread stays visible. At the target
    // of 50, the 10 s of audio take 0.2 s.
    for (int run = 0; run < 3; ++run)
    {
        const auto bounce = renderWithAutomation (48000.0, true, sweepIntensity, 10.0);
        reporter.realTimeTarget ("run " + std::to_string (run + 1) + " (" + std::to_string (bounce.measurements)
                                     + " measurements on the audio thread)",
                                 bounce.realTimeFactor, 50.0);
    }
    // Same length, sweep and settings apart from autoGain, so the gap to the runs above is what
    // Auto Gain adds.
    reporter.realTimeFactor ("the same bounce with Auto Gain off (no measurements)",
                             renderWithAutomation (48000.0, true, sweepIntensityWithoutAutoGain, 10.0).realTimeFactor);
}
