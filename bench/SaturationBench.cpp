/*
 * Measures the saturation module's speed in four settings at three sample rates and reports beside
 * each how far a short render deviates from its reference. Two bare 2x oversampling stages are
 * timed on the same drums, followed by a mono signal and a sweep. Settings travel from the table
 * through a processor's parameter tree into a module that Fixture builds anew for each run and
 * render. The last two figures, the cost of prepare, depend on those modules being gone by then.
 */
#include "Bench.h"

#include "engine/QuorvelProcessor.h"
#include "engine/dsp/HalfBandOversampler.h"
#include "engine/dsp/SaturationModule.h"

#include <cmath>

namespace
{
// Used both for preparing and for cutting the signal, so no block is larger than what the module
// or oversampler was prepared for.
constexpr int blockSize = 512;

struct Setting
{
    const char* name;
    int type;
    float driveDb, character, toneDb;
};

// The order matters: a row's index becomes part of its reference name, and rows 0, 1 and 3 are
// also picked by number below. Add new rows at the end.
const Setting settings[] = {
    { "Tube, typical (18 dB)", 0, 18.0f, 30.0f, 0.0f },
    { "Tube, heavy (36 dB, character 80 %, tone +6 dB)", 0, 36.0f, 80.0f, 6.0f },
    { "Tape, typical (18 dB)", 1, 18.0f, 30.0f, 0.0f },
    { "Tape, heavy (36 dB, character 80 %, tone +6 dB)", 1, 36.0f, 80.0f, 6.0f },
};

// For display only, with one decimal: 44100 gives "44.1 kHz" and 48000 gives "48.0 kHz".
std::string rateLabel (double rate) { return juce::String (rate / 1000.0, 1).toStdString() + " kHz"; }

// The processor only lends its parameter tree, so that the module sees the values as the parameters
// hold them; the module runs alone.
struct Fixture
{
    Fixture (const Setting& s, double rate, int channels)
    {
        auto& parameters = owner.getParameterTree();
        bench::setParameter (parameters, "satType", (float) s.type);
        bench::setParameter (parameters, "satDrive", s.driveDb);
        bench::setParameter (parameters, "satCharacter", s.character);
        bench::setParameter (parameters, "satTone", s.toneDb);
        // Read back only after all four parameters are written; the rest of the settings is
        // dropped.
        module.setSettings (bench::readSettings (parameters).sound.chain.saturation);
        module.prepare ({ rate, (juce::uint32) blockSize, (juce::uint32) channels });
    }

    QuorvelProcessor owner;
    quorvel::SaturationModule module;
};

// Every run builds its own fixture, so none inherits the state of the one before. This happens
// ahead of measureBlocks and stays out of the block timing.
double moduleRealTimeFactor (const Setting& s, double rate, const juce::AudioBuffer<float>& signal)
{
    return bench::bestOf (3, [&]
    {
        Fixture fixture (s, rate, signal.getNumChannels());
        return bench::measureBlocks (signal, rate, blockSize, [&] (auto& block) { fixture.module.process (block); });
    });
}

// A fresh module's output for signal, rendered in place block by block.
juce::AudioBuffer<float> render (const Setting& s, double rate, juce::AudioBuffer<float> signal)
{
    Fixture fixture (s, rate, signal.getNumChannels());
    for (int start = 0; start < signal.getNumSamples(); start += blockSize)
    {
        // Refers to the signal's own memory, so the module writes straight into the buffer that is
        // returned; the caller's signal stays intact because it was passed by value. The last
        // block may be short: 22050 samples make 43 full blocks and one of 34.
        juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), signal.getNumChannels(), start,
                                        juce::jmin (blockSize, signal.getNumSamples() - start));
        fixture.module.process (block);
    }
    return signal;
}

// A full-scale logarithmic sweep from 20 Hz to 20 kHz, a quarter turn apart on the two channels.
juce::AudioBuffer<float> makeSweep (double rate, double seconds)
{
    const int length = (int) std::lround (rate * seconds);
    juce::AudioBuffer<float> sweep (2, length);
    // The sweep covers a ratio of 20 kHz to 20 Hz, which is 1000.
    const double ratio = std::log (1000.0);
    for (int i = 0; i < length; ++i)
    {
        const double t = i / rate;
        // The integral of the rising frequency 20 * exp (ratio * t / seconds), times two pi. Over
        // one second the frequency is 20 Hz at the start, about 632 Hz halfway and 20 kHz at the
        // end.
        const double phase = juce::MathConstants<double>::twoPi * 20.0 * seconds / ratio * (std::exp (ratio * t / seconds) - 1.0);
        sweep.setSample (0, i, (float) std::sin (phase));
        sweep.setSample (1, i, (float) std::cos (phase));
    }
    return sweep;
}

// Drums in row 0 at 48000 Hz give "saturation-drums-0-48000". Any change to this pattern cuts the
// link to the references kept under the old names.
std::string referenceName (const std::string& what, int index, double rate)
{
    return "saturation-" + what + "-" + std::to_string (index) + "-" + std::to_string ((int) rate);
}

// A single pass, with nothing done to the signal between the way up and the way down.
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
    // The constructor given only a channel count puts in a pass-through stage, which is removed
    // here so that the one added next stands alone and gives 2x.
    oversampler.clearOversamplingStages();
    // The same transition width (0.03) and stopband level (-90 dB) for the way up and the way
    // down.
    oversampler.addOversamplingStage (Filter::filterHalfBandFIREquiripple, 0.03f, -90.0f, 0.03f, -90.0f);
    oversampler.setUsingIntegerLatency (true);
    // Has to follow the adding of stages, since it sizes the buffers of those present.
    oversampler.initProcessing ((size_t) blockSize);

    return bench::measureBlocks (signal, rate, blockSize, [&] (auto& block)
    {
        juce::dsp::AudioBlock<float> audio (block);
        oversampler.processSamplesUp (audio);
        oversampler.processSamplesDown (audio);
    });
}
} // namespace

QUORVEL_BENCHMARK_WITH_REFERENCES ("Saturation module, best of three 20 s runs of stereo drums in 512-sample blocks")
{
    // Each speed stands beside the deviation of a fixed half second of drums at the same setting.
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        const auto signal = bench::makeDrumSignal (rate, 20.0);
        const auto excerpt = bench::makeDrumSignal (rate, 0.5);

        for (int index = 0; index < (int) std::size (settings); ++index)
        {
            const auto& s = settings[index];
            const double factor = moduleRealTimeFactor (s, rate, signal);
            const double deviation = bench::deviationDb (referenceName ("drums", index, rate), render (s, rate, excerpt));
            reporter.realTimeFactor (std::string (s.name) + ", " + rateLabel (rate), factor, deviation);
        }

        // The 2x stage on its own: the floor under the module's cost.
        reporter.realTimeFactor ("2x oversampler alone, " + rateLabel (rate), oversamplerRealTimeFactor (rate, signal));
        // The framework's stage with the same filters, for comparison.
        reporter.realTimeFactor ("framework's 2x oversampler, " + rateLabel (rate),
                                 frameworkOversamplerRealTimeFactor (rate, signal));
    }

    // One channel alone, and a full-scale sweep that reaches every part of both curves.
    const double rate = 48000.0;
    // The last argument asks for one channel; Fixture takes the count from the buffer and prepares
    // the module for mono.
    const auto mono = bench::makeDrumSignal (rate, 5.0, 1);
    const auto monoExcerpt = bench::makeDrumSignal (rate, 0.5, 1);
    reporter.realTimeFactor ("Tube, typical, mono, " + rateLabel (rate), moduleRealTimeFactor (settings[0], rate, mono),
                             bench::deviationDb (referenceName ("mono", 0, rate), render (settings[0], rate, monoExcerpt)));

    const auto sweep = makeSweep (rate, 1.0);
    // The heavy rows of Tube and Tape. Here the same one-second sweep is both timed and compared.
    for (const int index : { 1, 3 })
        reporter.realTimeFactor (std::string (settings[index].name) + ", sweep, " + rateLabel (rate),
                                 moduleRealTimeFactor (settings[index], rate, sweep),
                                 bench::deviationDb (referenceName ("sweep", index, rate), render (settings[index], rate, sweep)));

    // Nothing alive holds a 48 kHz table any more, so the first prepare measures it.
    quorvel::SaturationModule first, second;
    const juce::dsp::ProcessSpec spec { 48000.0, (juce::uint32) blockSize, 2 };
    reporter.duration ("prepare, measuring the gain table (2 x 546 bursts)", bench::timeCpu ([&] { first.prepare (spec); }));
    // first is still in scope and keeps its table alive, which is what second finds. Swapping
    // these two lines would swap what the labels describe.
    reporter.duration ("prepare, gain table shared", bench::timeCpu ([&] { second.prepare (spec); }));
}
