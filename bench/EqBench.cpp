/*
 * Measures the two equaliser stages alone and inside the whole processor, with the bands at rest
 * or with their frequencies moved before each block. Stages copies settings from a processor's
 * parameter tree into two EqStage objects and runs them in series. reportStages times one such
 * pair and renders a second one for the comparison with the reference, while
 * processorRealTimeFactor drives processBlock and is only timed.
 */
#include "Bench.h"

#include "engine/ParameterLayout.h"
#include "engine/QuorvelProcessor.h"
#include "engine/dsp/EqStage.h"

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

struct BandSetting
{
    // Type and slope are kept as the display texts of the choice parameters; the numbers are in
    // the parameters' own units.
    const char* type;
    float frequency, gainDb, q;
    const char* slope;
};

// Every band on, with both cuts at 96 dB/oct: 19 sections a side.
const BandSetting bandSettings[quorvel::numEqBands] = {
    { "Low Cut", 40.0f, 0.0f, 1.0f, "96 dB/oct" },     { "Low Shelf", 120.0f, 4.0f, 0.8f, "12 dB/oct" },
    { "Bell", 1000.0f, -6.0f, 2.0f, "12 dB/oct" },     { "High Shelf", 6000.0f, 3.0f, 1.0f, "12 dB/oct" },
    { "High Cut", 16000.0f, 0.0f, 1.0f, "96 dB/oct" },
};

void setChoice (juce::AudioProcessorValueTreeState& parameters, const juce::String& id, const juce::String& text)
{
    auto* parameter = parameters.getParameter (id);
    // The parameter itself turns the text into its normalised value, so the text must be spelled
    // as the parameter knows it.
    parameter->setValueNotifyingHost (parameter->getValueForText (text));
}

void switchAllBandsOn (juce::AudioProcessorValueTreeState& parameters)
{
    for (const char* prefix : { "in", "out" })
    {
        for (int band = 0; band < quorvel::numEqBands; ++band)
        {
            const auto& s = bandSettings[band];
            const auto id = [&] (const char* suffix) { return quorvel::makeBandParamId (prefix, band, suffix); };
            bench::setParameter (parameters, id ("On"), 1.0f);
            setChoice (parameters, id ("Type"), s.type);
            bench::setParameter (parameters, id ("Freq"), s.frequency);
            bench::setParameter (parameters, id ("Gain"), s.gainDb);
            bench::setParameter (parameters, id ("Q"), s.q);
            setChoice (parameters, id ("Slope"), s.slope);
        }
    }
}

/** Moves every band's frequency to a new target, a quarter up or back down, so that all ten keep gliding. */
struct GlideEveryBlock
{
    void operator() (juce::AudioProcessorValueTreeState& parameters)
    {
        // The first call goes up and the second returns: the 1000 Hz band gets 1250, then 1000
        // again. Targets derive from the table, so they do not drift over a long run.
        up = ! up;
        for (const char* prefix : { "in", "out" })
            for (int band = 0; band < quorvel::numEqBands; ++band)
                bench::setParameter (parameters, quorvel::makeBandParamId (prefix, band, "Freq"),
                                     bandSettings[band].frequency * (up ? 1.25f : 1.0f));
    }

    bool up = false;
};

/** What the bands are set to: off, the settings above, or ten bells as the whole-chain benchmarks set them. */
enum class Bands
{
    off,
    mixed,
    bells
};

/** The two stages alone; the processor only lends its parameter tree, read before every block. */
struct Stages
{
    Stages (Bands bands, bool glideEveryBlock) : glide (glideEveryBlock)
    {
        // Bands::off sets no parameter and thus measures the tree as a new processor leaves it.
        if (bands == Bands::mixed)
            switchAllBandsOn (owner.getParameterTree());
        else if (bands == Bands::bells)
            bench::switchBellsOn (owner.getParameterTree());
        // Hands the settings over before prepare, so that the stages are prepared with the bands
        // already chosen.
        apply();

        const juce::dsp::ProcessSpec spec { rate, (juce::uint32) blockSize, 2 };
        input.prepare (spec);
        output.prepare (spec);
    }

    void operator() (juce::AudioBuffer<float>& block)
    {
        if (glide)
        {
            // The tree has to change before apply reads it. Both happen inside the timed call, so
            // the glide figures include setting the parameters and reading them back.
            mover (owner.getParameterTree());
            apply();
        }
        input.process (block);
        output.process (block);
    }

    void apply()
    {
        const auto settings = bench::readSettings (owner.getParameterTree());
        input.setSettings (settings.sound.inputEq);
        output.setSettings (settings.sound.outputEq);
    }

    // Its processBlock is never called here.
    QuorvelProcessor owner;
    quorvel::EqStage input, output;
    GlideEveryBlock mover;
    bool glide;
};

void reportStages (bench::Reporter& reporter, const std::string& label, const std::string& key, Bands bands,
                   bool glide, const juce::AudioBuffer<float>& signal)
{
    // The stages are called directly, so denormals are switched off for this thread here; decaying
    // filter states could otherwise slow the arithmetic down.
    const juce::ScopedNoDenormals noDenormals;
    // Two separate pairs, because the timed one carries its filter state and glide direction from
    // run to run. The render needs a fresh one, or it would depend on how many timed runs came
    // before.
    Stages timed (bands, glide), fixed (bands, glide);
    const double factor = bench::bestOf (3, [&]
    {
        return bench::measureBlocks (signal, rate, blockSize, [&] (auto& block) { timed (block); });
    });
    const auto rendered = bench::renderBlocks (rate, blockSize, [&] (auto& block) { fixed (block); });
    // key names the stored file, so it must be unique among all renders; a renamed key finds no
    // reference until one is written again.
    reporter.realTimeFactor (label, factor, bench::deviationDb (key, rendered));
}

double processorRealTimeFactor (bool glide, const juce::AudioBuffer<float>& signal)
{
    QuorvelProcessor processor;
    switchAllBandsOn (processor.getParameterTree());
    processor.prepareToPlay (rate, blockSize);

    GlideEveryBlock mover;
    juce::MidiBuffer midi;
    // The same processor serves all three runs without being prepared again. In a check run
    // measureBlocks returns 0 without processing, and the reporter prints no line for it.
    const double factor = bench::bestOf (3, [&]
    {
        return bench::measureBlocks (signal, rate, blockSize, [&] (juce::AudioBuffer<float>& block) {
            if (glide)
                mover (processor.getParameterTree());
            processor.processBlock (block, midi);
        });
    });
    processor.releaseResources();
    return factor;
}
} // namespace

QUORVEL_BENCHMARK_WITH_REFERENCES ("Equalisers, stereo drums at 48 kHz in 512-sample blocks, best of three 20 s runs")
{
    // 960000 samples are exactly 1875 blocks of 512, so the timed runs leave no remainder.
    const auto signal = bench::makeDrumSignal (rate, 20.0);

    reportStages (reporter, "both EQ stages, every band off", "eq-off-48k", Bands::off, false, signal);
    reportStages (reporter, "both EQ stages, ten bells (one section each), at rest", "eq-bells-48k", Bands::bells, false, signal);
    reportStages (reporter, "both EQ stages, ten bands on (96 dB/oct cuts), at rest", "eq-mixed-48k", Bands::mixed,
                  false, signal);
    reportStages (reporter, "both EQ stages, ten bands on, frequency glide every block", "eq-mixed-glide-48k",
                  Bands::mixed, true, signal);
    reporter.realTimeFactor ("processor, ten bands on, at rest", processorRealTimeFactor (false, signal));
    reporter.realTimeFactor ("processor, ten bands on, frequency glide every block",
                             processorRealTimeFactor (true, signal));
}
