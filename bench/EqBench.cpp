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
    parameter->setValueNotifyingHost (parameter->getValueForText (text));
}

void switchAllBandsOn (juce::AudioProcessorValueTreeState& parameters)
{
    namespace ids = quorvel::parameterIds;
    for (const char* prefix : { ids::inputSide, ids::outputSide })
    {
        for (int band = 0; band < quorvel::numEqBands; ++band)
        {
            const auto& s = bandSettings[band];
            const auto id = [&] (const char* suffix) { return quorvel::makeBandParamId (prefix, band, suffix); };
            bench::setParameter (parameters, id (ids::bandOn), 1.0f);
            setChoice (parameters, id (ids::bandType), s.type);
            bench::setParameter (parameters, id (ids::bandFrequency), s.frequency);
            bench::setParameter (parameters, id (ids::bandGain), s.gainDb);
            bench::setParameter (parameters, id (ids::bandQ), s.q);
            setChoice (parameters, id (ids::bandSlope), s.slope);
        }
    }
}

// The same bands as plain settings, for the stages alone.
quorvel::EqStage::Settings allBandsOn()
{
    quorvel::EqStage::Settings settings;
    for (int band = 0; band < quorvel::numEqBands; ++band)
    {
        const auto& s = bandSettings[band];
        auto& controls = settings.bands[(size_t) band];
        controls.on = 1.0f;
        controls.type = (float) quorvel::eqTypeNames().indexOf (s.type);
        controls.frequency = s.frequency;
        controls.gain = s.gainDb;
        controls.q = s.q;
        controls.slope = (float) quorvel::eqSlopeNames().indexOf (s.slope);
    }
    return settings;
}

/** Moves every band's frequency to a new target, a quarter up or back down, so that all ten keep gliding. */
struct GlideEveryBlock
{
    void operator() (juce::AudioProcessorValueTreeState& parameters)
    {
        up = ! up;
        for (const char* prefix : { quorvel::parameterIds::inputSide, quorvel::parameterIds::outputSide })
            for (int band = 0; band < quorvel::numEqBands; ++band)
                bench::setParameter (parameters, quorvel::makeBandParamId (prefix, band, quorvel::parameterIds::bandFrequency),
                                     frequency (band));
    }

    void operator() (quorvel::EqStage::Settings& settings)
    {
        up = ! up;
        for (int band = 0; band < quorvel::numEqBands; ++band)
            settings.bands[(size_t) band].frequency = frequency (band);
    }

    float frequency (int band) const { return bandSettings[band].frequency * (up ? 1.25f : 1.0f); }

    bool up = false;
};

double stagesRealTimeFactor (bool bandsOn, bool glide, const juce::AudioBuffer<float>& signal)
{
    auto settings = bandsOn ? allBandsOn() : quorvel::EqStage::Settings {};
    quorvel::EqStage input, output;
    input.setSettings (settings);
    output.setSettings (settings);
    const juce::dsp::ProcessSpec spec { rate, (juce::uint32) blockSize, 2 };
    input.prepare (spec);
    output.prepare (spec);

    GlideEveryBlock mover;
    const juce::ScopedNoDenormals noDenormals;
    return bench::measureBlocks (signal, rate, blockSize, [&] (juce::AudioBuffer<float>& block) {
        if (glide)
        {
            mover (settings);
            input.setSettings (settings);
            output.setSettings (settings);
        }
        input.process (block);
        output.process (block);
    });
}

double processorRealTimeFactor (bool glide, const juce::AudioBuffer<float>& signal)
{
    QuorvelProcessor processor;
    switchAllBandsOn (processor.getParameterTree());
    processor.prepareToPlay (rate, blockSize);

    GlideEveryBlock mover;
    juce::MidiBuffer midi;
    const double factor = bench::measureBlocks (signal, rate, blockSize, [&] (juce::AudioBuffer<float>& block) {
        if (glide)
            mover (processor.getParameterTree());
        processor.processBlock (block, midi);
    });
    processor.releaseResources();
    return factor;
}
} // namespace

QUORVEL_BENCHMARK ("Equalisers, 60 s of stereo drums at 48 kHz in 512-sample blocks")
{
    const auto signal = bench::makeDrumSignal (rate, 60.0);

    reporter.realTimeFactor ("both EQ stages, every band off", stagesRealTimeFactor (false, false, signal));
    reporter.realTimeFactor ("both EQ stages, ten bands on (96 dB/oct cuts), at rest",
                             stagesRealTimeFactor (true, false, signal));
    reporter.realTimeFactor ("both EQ stages, ten bands on, frequency glide every block",
                             stagesRealTimeFactor (true, true, signal));
    reporter.realTimeFactor ("processor, ten bands on, at rest", processorRealTimeFactor (false, signal));
    reporter.realTimeFactor ("processor, ten bands on, frequency glide every block",
                             processorRealTimeFactor (true, signal));
}
