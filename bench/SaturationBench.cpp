#include "Bench.h"

#include "engine/dsp/HalfBandOversampler.h"
#include "engine/dsp/SaturationModule.h"

namespace
{
constexpr int blockSize = 512;

double moduleRealTimeFactor (int type, double rate, const juce::AudioBuffer<float>& signal)
{
    quorvel::SaturationModule::Settings settings;
    settings.type = (float) type;
    settings.drive = 18.0f;

    quorvel::SaturationModule module;
    module.setSettings (settings);
    module.prepare ({ rate, (juce::uint32) blockSize, 2 });
    return bench::measureBlocks (signal, rate, blockSize, [&] (auto& block) { module.process (block); });
}

double oversamplerRealTimeFactor (double rate, const juce::AudioBuffer<float>& signal)
{
    quorvel::HalfBandOversampler oversampler;
    oversampler.prepare (2, blockSize);

    return bench::measureBlocks (signal, rate, blockSize, [&] (auto& block)
    {
        juce::dsp::AudioBlock<float> audio (block);
        oversampler.processSamplesUp (audio);
        oversampler.processSamplesDown (audio);
    });
}

double frameworkOversamplerRealTimeFactor (double rate, const juce::AudioBuffer<float>& signal)
{
    using Filter = juce::dsp::Oversampling<float>;
    Filter oversampler (2);
    oversampler.clearOversamplingStages();
    oversampler.addOversamplingStage (Filter::filterHalfBandFIREquiripple, 0.03f, -90.0f, 0.03f, -90.0f);
    oversampler.setUsingIntegerLatency (true);
    oversampler.initProcessing ((size_t) blockSize);

    return bench::measureBlocks (signal, rate, blockSize, [&] (auto& block)
    {
        juce::dsp::AudioBlock<float> audio (block);
        oversampler.processSamplesUp (audio);
        oversampler.processSamplesDown (audio);
    });
}
} // namespace

QUORVEL_BENCHMARK ("Saturation module, 20 s of stereo drums in 512-sample blocks, drive 18 dB")
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        const auto signal = bench::makeDrumSignal (rate, 20.0);
        const auto at = juce::String (rate / 1000.0, 1).toStdString() + " kHz";

        reporter.realTimeFactor ("Tube, " + at, moduleRealTimeFactor (0, rate, signal));
        reporter.realTimeFactor ("Tape, " + at, moduleRealTimeFactor (1, rate, signal));
        // The 2x stage on its own: the floor under the module's cost.
        reporter.realTimeFactor ("2x oversampler alone, " + at, oversamplerRealTimeFactor (rate, signal));
        // The framework's stage with the same filters, for comparison.
        reporter.realTimeFactor ("framework's 2x oversampler, " + at, frameworkOversamplerRealTimeFactor (rate, signal));
    }

    // Nothing alive holds a 48 kHz table any more, so the first prepare measures it.
    quorvel::SaturationModule first, second;
    const juce::dsp::ProcessSpec spec { 48000.0, (juce::uint32) blockSize, 2 };
    reporter.duration ("prepare, measuring the gain table (2 x 546 bursts)", bench::timeCpu ([&] { first.prepare (spec); }));
    reporter.duration ("prepare, gain table shared", bench::timeCpu ([&] { second.prepare (spec); }));
}
