/*
 * Times the noise module by itself for several types and lengths, then its preparation and the
 * building of the tape loops. Each setup in the table is turned into settings for a module that
 * processes drums block by block. Setups with a key also get a fixed render from a second module,
 * compared with a stored reference. Those without one report speed alone.
 */
#include "Bench.h"

#include "engine/dsp/NoiseModule.h"
#include "engine/dsp/TapeLoops.h"

#include <limits>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

struct NoiseSetup
{
    std::string name;
    int type;
    float length;
    bool toneGliding;
    /** Names the reference render; empty for the tapes, whose start is random. */
    std::string key;
};

// Fills in type and length; the other settings, tone among them, keep their defaults.
quorvel::NoiseModule::Settings settingsFor (const NoiseSetup& setup)
{
    quorvel::NoiseModule::Settings settings;
    settings.type = (float) setup.type;
    settings.length = setup.length;
    return settings;
}

// The best of five runs, so that a busy machine disturbs the figure less.
double noiseRealTimeFactor (const NoiseSetup& setup, const juce::AudioBuffer<float>& signal)
{
    // A copy that can change, since the gliding setup rewrites its tone during the run.
    auto settings = settingsFor (setup);

    quorvel::NoiseModule module;
    module.setSettings (settings);
    module.prepare ({ rate, (juce::uint32) blockSize, 2 });

    return bench::bestOf (5, [&]
                          {
                              // Counts from 0 in each of the five runs, so each starts with the
                              // same tone, though the module itself carries on from the run
                              // before.
                              int blocks = 0;
                              return bench::measureBlocks (signal, rate, blockSize, [&] (auto& block)
                                                           {
                                                               // A new tone every 100 ms: the tone filter is
                                                               // redesigned every 16 samples while it glides.
                                                               if (setup.toneGliding && blocks++ % 10 == 0)
                                                               {
                                                                   // blocks has already been advanced here: block 0
                                                                   // sees 1 / 10 = 0 and gets 9, block 10 sees 11 / 10
                                                                   // = 1 and gets -9. Ten blocks are 5120 samples,
                                                                   // about 107 ms.
                                                                   settings.tone = (blocks / 10) % 2 == 0 ? 9.0f : -9.0f;
                                                                   module.setSettings (settings);
                                                               }
                                                               module.process (block);
                                                           });
                          });
}

// Call this only for a setup with a key. toneGliding isn't applied here, so a gliding setup given
// a key would be compared without its glide.
double noiseDeviationDb (const NoiseSetup& setup)
{
    quorvel::NoiseModule module;
    module.setSettings (settingsFor (setup));
    module.prepare ({ rate, (juce::uint32) blockSize, 2 });
    return bench::deviationDb (setup.key, bench::renderBlocks (rate, blockSize, [&] (auto& block) { module.process (block); }));
}
} // namespace

QUORVEL_BENCHMARK_WITH_REFERENCES ("Noise module alone, 48 kHz stereo drums in 512-sample blocks, best of five 10 s runs")
{
    const auto signal = bench::makeDrumSignal (rate, 10.0);
    const NoiseSetup setups[] = {
        { "White", 0, 0.0f, false, "noise-white-48k" },
        { "Pink", 1, 0.0f, false, "noise-pink-48k" },
        { "Cassette", 2, 0.0f, false, "" },
        { "Old Cassette", 3, 0.0f, false, "" },
        { "White, length -100 %", 0, -100.0f, false, "noise-white-shorter-48k" },
        { "White, length +100 %", 0, 100.0f, false, "noise-white-longer-48k" },
        { "Cassette, length +100 %, tone gliding", 2, 100.0f, true, "" },
    };

    for (const auto& setup : setups)
    {
        const double factor = noiseRealTimeFactor (setup, signal);
        if (setup.key.empty())
            reporter.realTimeFactor (setup.name, factor);
        else
            reporter.realTimeFactor (setup.name, factor, noiseDeviationDb (setup));
    }

    quorvel::NoiseModule module;
    // The loops are fetched before the clock starts, which keeps their build out of the prepare
    // time.
    const auto cached = quorvel::TapeLoops::get (rate);
    reporter.duration ("prepare, loops cached (tone compensation table)",
                       bench::timeCpu ([&] { module.prepare ({ rate, (juce::uint32) blockSize, 2 }); }));
}

QUORVEL_BENCHMARK ("Tape loops, one build (decode, resample, normalise), best of three")
{
    // Built directly, past the cache, so that each run is a whole build.
    for (const double sampleRate : { 44100.0, 48000.0, 96000.0 })
    {
        // Starts at the largest double, so the first run always replaces it.
        double best = std::numeric_limits<double>::max();
        for (int run = 0; run < 3; ++run)
            best = std::min (best, bench::timeCpu ([&] { const quorvel::TapeLoops loops (sampleRate); }));
        reporter.duration (juce::String (sampleRate / 1000.0, 1).toStdString() + " kHz", best);
    }
}
