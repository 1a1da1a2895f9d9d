/*
 * Runs an EqStage on noise and sines and compares the output with computed responses, with the
 * untouched input or with a second stage set up another way. A Controls object plays the host: its
 * settings are changed first and handed to the bound stages, and the next processed blocks act on
 * them. Binding before prepare makes a stage start right on the given values. After prepare,
 * switches fade, frequency, gain and Q glide, and type and slope jump. Noise is built from a seed,
 * so a test can recreate the exact input of a run and demand equality bit for bit.
 */
#include "dsp/AnalogResponse.h"
#include "engine/dsp/EqStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

using namespace quorvel;
using namespace quorvel::test;

namespace
{
constexpr double pi = 3.141592653589793;
constexpr int blockSize = 512;

juce::dsp::ProcessSpec specFor (double sampleRate, int channels = 2)
{
    return { sampleRate, (juce::uint32) blockSize, (juce::uint32) channels };
}

// Fields stand in the order in which the case tables fill them. The slope is a step and not a
// figure in dB: by the case names below, 0 is 6 dB/oct, 1 is 12, 3 is 24, 6 is 48 and 8 is 96.
struct BandValues
{
    int type = bell;
    float frequency = 1000.0f, gainDb = 0.0f, q = 1.0f;
    int slope = 1;
};

// One side's controls, handed to the stages that follow them whenever one moves, as the processor
// hands them over before each block.
struct Controls
{
    EqStage::Settings settings;
    // Not owned. The setters call through these pointers, so a bound stage must still exist
    // whenever a control is moved.
    std::vector<EqStage*> stages;

    // Hands the current settings over at once instead of waiting for the next change. A stage that
    // is bound and then prepared therefore starts on these values without a fade or glide, which
    // the comparisons between two stages rely on.
    void bind (EqStage& stage)
    {
        stages.push_back (&stage);
        stage.setSettings (settings);
    }

    void update()
    {
        for (auto* stage : stages)
            stage->setSettings (settings);
    }

    // Replaces the band's controls except bypass, which keeps its earlier state. Type and slope
    // travel as floats like the other controls, and the stage rounds them back to steps.
    void setBand (int band, const BandValues& v, bool on = true)
    {
        auto& controls = settings.bands[(size_t) band];
        controls.on = on ? 1.0f : 0.0f;
        controls.type = (float) v.type;
        controls.frequency = v.frequency;
        controls.gain = v.gainDb;
        controls.q = v.q;
        controls.slope = (float) v.slope;
        update();
    }

    void setOn (int band, bool on)
    {
        settings.bands[(size_t) band].on = on ? 1.0f : 0.0f;
        update();
    }

    // Leaves the on switch alone, so a band can be on and bypassed at the same time.
    void setBypassed (int band, bool bypassed)
    {
        settings.bands[(size_t) band].bypass = bypassed ? 1.0f : 0.0f;
        update();
    }

    void setEqOn (bool on)
    {
        settings.eqOn = on ? 1.0f : 0.0f;
        update();
    }

    void setFrequency (int band, float frequency)
    {
        settings.bands[(size_t) band].frequency = frequency;
        update();
    }
};

// Samples lie from -0.5 up to 0.5 and depend only on the arguments. One generator fills the
// channels in turn, so channel 1 changes with the length: noise (2, 1000, 1) and noise (2, 2000,
// 1) agree in the first 1000 samples of channel 0 but not in channel 1. A run can be compared only
// with noise of the same channel count, length and seed.
juce::AudioBuffer<float> noise (int channels, int samples, juce::int64 seed)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    juce::Random random (seed);
    for (int c = 0; c < channels; ++c)
        for (int n = 0; n < samples; ++n)
            buffer.setSample (c, n, random.nextFloat() - 0.5f);
    return buffer;
}

// Compares bits and not values, so 0.0f and -0.0f count as different. The sizes are checked first
// because memcmp reads as many samples from b as a holds.
bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int c = 0; c < a.getNumChannels(); ++c)
        if (std::memcmp (a.getReadPointer (c), b.getReadPointer (c), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;
    return true;
}

/** Runs `samples` samples of noise through the stage in blocks of the given size and returns the output. */
juce::AudioBuffer<float> run (EqStage& stage, int samples, int block = blockSize, juce::int64 seed = 1)
{
    auto buffer = noise (2, samples, seed);
    for (int start = 0; start < samples; start += block)
    {
        // The last block may be shorter: 4000 samples in blocks of 333 make twelve full blocks and
        // one of 4.
        const int n = juce::jmin (block, samples - start);
        // The slice refers to the memory of buffer and holds no samples itself, so the stage
        // filters buffer in place.
        juce::AudioBuffer<float> slice (buffer.getArrayOfWritePointers(), 2, start, n);
        stage.process (slice);
    }
    return buffer;
}

/** The stage's steady-state gain in dB for a sine, with the same sine on both channels. */
double sineGainDb (EqStage& stage, double fs, double frequency)
{
    // The same stage measures several sines in a row, so the memory of the previous one has to go
    // first.
    stage.reset();
    const double w = 2.0 * pi * frequency / fs;
    // The first 0.4 s are filtered but not summed, which lets the filter's transient die away
    // before the measurement.
    const int settle = (int) (0.4 * fs);
    // Measures whole cycles over about 0.2 s, so that the sine and cosine sums do not leak into
    // each other. At 50 Hz and 48 kHz that is 10 cycles or 9600 samples, after 19200 samples of
    // settling. The minimum of one cycle keeps very low frequencies from measuring nothing.
    const int cycles = juce::jmax (1, (int) std::round (0.2 * frequency));
    const int measured = (int) std::round (cycles * fs / frequency);
    const int total = settle + measured;

    juce::AudioBuffer<float> block (2, blockSize);
    double sinSum = 0.0, cosSum = 0.0;
    bool channelsAgree = true;

    for (int start = 0; start < total; start += blockSize)
    {
        const int n = juce::jmin (blockSize, total - start);
        block.setSize (2, n, false, false, true);
        for (int i = 0; i < n; ++i)
        {
            // The phase counts from the start of the signal and not of the block, so the sine runs
            // on without a jump at block borders.
            const float x = (float) (0.25 * std::sin (w * (start + i)));
            block.setSample (0, i, x);
            block.setSample (1, i, x);
        }

        stage.process (block);

        for (int i = 0; i < n; ++i)
        {
            const int index = start + i;
            channelsAgree = channelsAgree && block.getSample (0, i) == block.getSample (1, i);
            if (index >= settle)
            {
                sinSum += block.getSample (0, i) * std::sin (w * index);
                cosSum += block.getSample (0, i) * std::cos (w * index);
            }
        }
    }

    // EXPECT and not ASSERT, because a failing ASSERT returns without a value and does not compile
    // in a function that returns double.
    EXPECT_TRUE (channelsAgree);
    // An output of amplitude A and phase p gives sums of A * N / 2 * cos p and A * N / 2 * sin p
    // over N samples. The root of their squares is A * N / 2 whatever the phase. The input
    // amplitude is 0.25, so a measured 0.5 reads as about +6.02 dB.
    const double amplitude = 2.0 * std::sqrt (sinSum * sinSum + cosSum * cosSum) / measured;
    return 20.0 * std::log10 (amplitude / 0.25);
}
} // namespace

// Sines through a stage, against the band's designed response and its analog prototype, for every band
// position.
TEST (EqStage, SineLevelsFollowTheDesignAndThePrototype)
{
    struct Case
    {
        const char* name;
        int band;
        BandValues values;
    };
    // The names count bands from 1 and the band field counts from 0. The words "in" and "out" are
    // labels only: each case runs through the same kind of stage.
    const Case cases[] = {
        { "in 1 Bell +6 dB 1 kHz", 0, { bell, 1000.0f, 6.0f, 1.0f, 1 } },
        { "out 3 Bell -12 dB 3 kHz Q 4", 2, { bell, 3000.0f, -12.0f, 4.0f, 1 } },
        { "in 2 Low Shelf +12 dB 200 Hz", 1, { lowShelf, 200.0f, 12.0f, 1.0f, 1 } },
        { "out 5 High Shelf -9 dB 4 kHz", 4, { highShelf, 4000.0f, -9.0f, 1.0f, 1 } },
        { "in 4 Tilt +12 dB 1 kHz", 3, { tilt, 1000.0f, 12.0f, 1.0f, 1 } },
        { "in 5 Low Cut 12 dB/oct 100 Hz", 4, { lowCut, 100.0f, 0.0f, 1.0f, 1 } },
        { "out 1 Low Cut 48 dB/oct 300 Hz", 0, { lowCut, 300.0f, 0.0f, 1.0f, 6 } },
        { "in 3 High Cut 24 dB/oct 2 kHz", 2, { highCut, 2000.0f, 0.0f, 1.0f, 3 } },
        { "out 2 High Cut 96 dB/oct 2 kHz", 1, { highCut, 2000.0f, 0.0f, 1.0f, 8 } },
        { "in 1 High Cut 6 dB/oct 5 kHz", 0, { highCut, 5000.0f, 0.0f, 1.0f, 0 } },
    };

    for (const double fs : { 44100.0, 48000.0, 96000.0 })
    {
        for (const auto& c : cases)
        {
            Controls host;
            host.setBand (c.band, c.values);
            EqStage stage;
            host.bind (stage);
            stage.prepare (specFor (fs));

            const EqBandSettings settings { c.values.type, c.values.frequency, c.values.gainDb, c.values.q,
                                            c.values.slope };
            // One octave below the band's frequency, at it and one octave above. The prototype
            // takes this ratio, the digital response takes the frequency in Hz.
            for (const double ratio : { 0.5, 1.0, 2.0 })
            {
                const double f = ratio * c.values.frequency;
                SCOPED_TRACE (std::string (c.name) + " at " + std::to_string ((int) fs) + " Hz, sine "
                              + std::to_string ((int) f) + " Hz");

                const double measured = sineGainDb (stage, fs, f);
                const double designed = bandResponseDb (settings, fs, (float) f);
                // Deep stopbands are measured against the float noise floor of the cascade.
                EXPECT_NEAR (measured, designed, designed > -40.0 ? 0.02 : 0.5);
                // Near Nyquist the digital band departs from its prototype by design (0.5 dB for a first-order
                // cut at 10 kHz): compare with the prototype only well below it.
                if (f <= fs / 8.0)
                {
                    // The 5 kHz cut shows the limit at work: its sine at 10 kHz is compared here
                    // only at 96 kHz, where fs / 8 is 12000, and not at 44.1 or 48 kHz, where it
                    // is 5512.5 and 6000.
                    EXPECT_NEAR (measured, analogDb (settings, ratio), designed > -40.0 ? 0.15 : 0.5);
                }
            }
        }
    }
}

// Checks the three ways to silence a band one at a time: its on switch, its bypass and the switch
// of the whole equaliser. The output must keep the input's bits, so a mix of zero that still did
// arithmetic on the samples could fail here.
TEST (EqStage, EveryBandOffLeavesTheBufferBitExact)
{
    struct Case
    {
        const char* name;
        bool on, bypassed, eqOn;
    };
    const Case cases[] = {
        { "bands off", false, false, true },
        { "bands on and bypassed", true, true, true },
        { "bands on, equaliser off", true, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Controls host;
        for (int band = 0; band < EqStage::numBands; ++band)
        {
            // Each band gets a strong setting, so one that was processed by mistake would clearly
            // change the noise.
            host.setBand (band, { band % 6, 300.0f * (float) (band + 1), 9.0f, 2.0f, 8 }, c.on);
            host.setBypassed (band, c.bypassed);
        }
        host.setEqOn (c.eqOn);

        EqStage stage;
        host.bind (stage);
        stage.prepare (specFor (48000.0));
        EXPECT_TRUE (identical (run (stage, 4000, 333), noise (2, 4000, 1)));
    }

    // Bands switched off mid-stream are untouched once their 30 ms fade (1440 samples at 48 kHz) is over.
    Controls host;
    for (int band = 0; band < EqStage::numBands; ++band)
        host.setBand (band, { band, 500.0f * (float) (band + 1), -6.0f, 1.0f, 3 });
    EqStage stage;
    host.bind (stage);
    stage.prepare (specFor (48000.0));
    run (stage, 4800);

    for (int band = 0; band < EqStage::numBands; ++band)
        host.setOn (band, false);
    // One block covers exactly the 1440 samples of the fade, in which the bands are still partly
    // heard. The run after it starts with the first sample past the fade and must equal its input.
    EXPECT_FALSE (identical (run (stage, 1440, 1440, 2), noise (2, 1440, 2)));
    EXPECT_TRUE (identical (run (stage, 2000, 500, 3), noise (2, 2000, 3)));
}

// The equaliser switch works through the same per-band mix as the band's own switch, so both bands
// that are on must move in step while the others stay at zero.
TEST (EqStage, EqOnFadesEveryOnBandInTogetherOver30Milliseconds)
{
    Controls host;
    host.setEqOn (false);
    host.setBand (0, { bell, 1000.0f, 12.0f, 1.0f, 1 });
    host.setBand (2, { highShelf, 5000.0f, -6.0f, 1.0f, 1 });

    EqStage stage;
    host.bind (stage);
    stage.prepare (specFor (48000.0));
    EXPECT_TRUE (identical (run (stage, 1000), noise (2, 1000, 1)));

    host.setEqOn (true);
    EXPECT_FALSE (identical (run (stage, 720, 720, 2), noise (2, 720, 2)));
    // 720 of 1440 samples are half the fade, so the mix stands at 0.5. Band 1 was never switched
    // on and must not rise with the others.
    EXPECT_NEAR (stage.getBand (0).mix.getCurrentValue(), 0.5f, 1e-5f);
    EXPECT_NEAR (stage.getBand (2).mix.getCurrentValue(), 0.5f, 1e-5f);
    EXPECT_EQ (stage.getBand (1).mix.getCurrentValue(), 0.0f);

    run (stage, 720, 720, 3);
    for (const int band : { 0, 2 })
    {
        // The second 720 samples end the fade. The mix has to land on exactly 1 and stop
        // smoothing, not merely come close.
        EXPECT_EQ (stage.getBand (band).mix.getCurrentValue(), 1.0f);
        EXPECT_FALSE (stage.getBand (band).mix.isSmoothing());
    }
}

// From silence a band's filter starts from zero memory, so during the fade-in the output is the dry signal
// blended linearly over 1440 samples (30 ms at 48 kHz) with what an always-on band gives.
TEST (EqStage, FadeInBlendsDryAndFilteredLinearly)
{
    Controls fading, always;
    for (auto* controls : { &fading, &always })
        controls->setBand (4, { lowShelf, 400.0f, 12.0f, 1.0f, 1 });
    // Switched off before prepare, so this stage starts silent, while the other one has its band
    // fully on from the first sample.
    fading.setOn (4, false);

    EqStage a, b;

    fading.bind (a);

    always.bind (b);
    a.prepare (specFor (48000.0));
    b.prepare (specFor (48000.0));
    run (a, 1000);

    fading.setOn (4, true);
    const auto dry = noise (2, 2000, 6);
    const auto faded = run (a, 2000, 400, 6);
    const auto wet = run (b, 2000, 400, 6);

    for (int n = 0; n < 2000; ++n)
    {
        // The mix steps before it is applied: sample 0 already has 1/1440, sample 719 has one half
        // and sample 1439 is the first that is fully filtered.
        const float m = juce::jmin (1.0f, (float) (n + 1) / 1440.0f);
        const float x = dry.getSample (1, n);
        ASSERT_NEAR (faded.getSample (1, n), x + (wet.getSample (1, n) - x) * m, 1e-5f) << "sample " << n;
    }
}

// Both switches must take the same path through the fade. The outputs are compared during it as
// well as after it: 30 ms at 44.1 kHz are 1323 samples, well inside the 3000 of the second run.
TEST (EqStage, BypassAndOffSilenceABandAlike)
{
    Controls bypassed, switchedOff;
    for (auto* controls : { &bypassed, &switchedOff })
        controls->setBand (1, { lowShelf, 250.0f, 9.0f, 1.0f, 1 });

    EqStage a, b;

    bypassed.bind (a);

    switchedOff.bind (b);
    a.prepare (specFor (44100.0));
    b.prepare (specFor (44100.0));
    EXPECT_TRUE (identical (run (a, 2000), run (b, 2000)));

    bypassed.setBypassed (1, true);
    switchedOff.setOn (1, false);
    EXPECT_TRUE (identical (run (a, 3000, 256, 4), run (b, 3000, 256, 4)));
    EXPECT_TRUE (identical (run (a, 1000, 256, 5), noise (2, 1000, 5)));
}

// A new type or slope designs at once from cleared memory: the next block is exactly what a stage prepared
// with the new shape gives.
TEST (EqStage, TypeAndSlopeChangesSwitchAtOnceWithClearedMemory)
{
    struct Case
    {
        const char* name;
        BandValues before, after;
    };
    // Frequency, gain and Q are the same before and after in each case. If one of them differed,
    // the switched stage would glide to it while the fresh one started there, and the outputs
    // could not match.
    const Case cases[] = {
        { "Bell to High Cut", { bell, 1200.0f, 6.0f, 2.0f, 3 }, { highCut, 1200.0f, 6.0f, 2.0f, 3 } },
        { "High Cut 24 to 96 dB/oct", { highCut, 900.0f, 0.0f, 1.0f, 3 }, { highCut, 900.0f, 0.0f, 1.0f, 8 } },
        { "Low Cut to Tilt", { lowCut, 150.0f, -8.0f, 1.0f, 6 }, { tilt, 150.0f, -8.0f, 1.0f, 6 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Controls switched, fresh;
        switched.setBand (3, c.before);
        fresh.setBand (3, c.after);

        EqStage a, b;

        switched.bind (a);

        fresh.bind (b);
        a.prepare (specFor (48000.0));
        b.prepare (specFor (48000.0));
        // Fills the filter memory with the old shape's signal, so that leftovers would show in the
        // comparison after the switch.
        run (a, 5000, blockSize, 7);

        switched.setBand (3, c.after);
        EXPECT_TRUE (identical (run (a, 2048, blockSize, 8), run (b, 2048, blockSize, 8)));
        EXPECT_EQ (a.getBand (3).settings.type, c.after.type);
        EXPECT_EQ (a.getBand (3).settings.slope, c.after.slope);
    }
}

// Frequency, gain and Q glide over 50 ms (2400 samples at 48 kHz) and the sections always hold the design at
// the end of the last chunk.
TEST (EqStage, FrequencyGainAndQGlideOver50Milliseconds)
{
    Controls host;
    host.setBand (2, { bell, 1000.0f, 6.0f, 1.0f, 1 });
    EqStage stage;
    host.bind (stage);
    stage.prepare (specFor (48000.0));

    host.setBand (2, { bell, 4000.0f, -6.0f, 2.0f, 1 });
    const auto& band = stage.getBand (2);

    int done = 0;
    // The blocks add up to 2400 samples and are multiples of 16, so each check falls on the end of
    // a chunk.
    for (const int block : { 16, 48, 512, 1024, 800 })
    {
        run (stage, block, block, done);
        done += block;
        SCOPED_TRACE (done);

        // The glides run in 32-bit floats.
        const double t = done / 2400.0;
        // Frequency and Q move by equal ratios and gain by equal steps in dB. After 1600 samples t
        // is 2/3, which gives about 2520 Hz, -2 dB and a Q of about 1.59.
        EXPECT_NEAR (band.settings.frequency / (1000.0 * std::pow (4.0, t)), 1.0, 1e-4);
        EXPECT_NEAR (band.settings.gainDb, 6.0 - 12.0 * t, 1e-4);
        EXPECT_NEAR (band.settings.q / std::pow (2.0, t), 1.0, 1e-4);

        BiquadSection expected[8];
        // The count has to match before the memcmp, which takes its length from the band's own
        // section count.
        ASSERT_EQ (designEqBand (band.settings, 48000.0, expected), band.sectionCount);
        EXPECT_EQ (std::memcmp (expected, band.sections, sizeof (BiquadSection) * (size_t) band.sectionCount), 0);
    }

    // The glides land exactly on the target values.
    EXPECT_EQ (done, 2400);
    EXPECT_EQ (band.settings.frequency, 4000.0f);
    EXPECT_EQ (band.settings.gainDb, -6.0f);
    EXPECT_EQ (band.settings.q, 2.0f);
    EXPECT_FALSE (band.frequencySmoother.isSmoothing());
}

// While a band glides, a 40-sample block is three chunks of 16, 16 and 8: the same as three blocks of those
// sizes, and not the same as five chunks of 8.
TEST (EqStage, BlocksAreWorkedInChunksOf16Samples)
{
    Controls host;
    host.setBand (0, { highCut, 2000.0f, 0.0f, 3.0f, 5 });

    EqStage whole, thirds, eighths;
    host.bind (whole);
    host.bind (thirds);
    host.bind (eighths);
    for (auto* stage : { &whole, &thirds, &eighths })
        stage->prepare (specFor (48000.0));

    // Starts the glide after prepare. With settled controls the chunk borders would make no
    // difference and all three stages would agree.
    host.setFrequency (0, 200.0f);

    const auto input = noise (2, 40, 9);
    // These are full copies, so each stage filters its own samples of the same input.
    auto a = input, b = input, c = input;
    whole.process (a);
    const int chunkStarts[] = { 0, 16, 32, 40 };
    for (int i = 0; i < 3; ++i)
    {
        juce::AudioBuffer<float> slice (b.getArrayOfWritePointers(), 2, chunkStarts[i],
                                        chunkStarts[i + 1] - chunkStarts[i]);
        thirds.process (slice);
    }
    for (int start = 0; start < 40; start += 8)
    {
        juce::AudioBuffer<float> slice (c.getArrayOfWritePointers(), 2, start, 8);
        eighths.process (slice);
    }

    EXPECT_TRUE (identical (a, b));
    EXPECT_FALSE (identical (a, c));
    // 40 of 2400 samples are a sixtieth of the way down one decade: 2000 * 0.1^(1/60) is about
    // 1924.7 Hz.
    EXPECT_NEAR (whole.getBand (0).settings.frequency, 2000.0 * std::pow (0.1, 40.0 / 2400.0), 0.01);
}

// The upper limit moves with the sample rate: 0.45 * 44100 is 19845 and 0.45 * 48000 is 21600,
// while at 96 kHz it is 43200 and lets 30000 Hz through.
TEST (EqStage, FrequenciesAreHeldBetween10HzAnd45PercentOfTheRate)
{
    struct Case
    {
        double fs;
        float value, designed;
    };
    const Case cases[] = {
        { 48000.0, 5.0f, 10.0f },         { 48000.0, 9.99f, 10.0f },       { 48000.0, 10.0f, 10.0f },
        { 44100.0, 20000.0f, 19845.0f },  { 48000.0, 20000.0f, 20000.0f }, { 48000.0, 30000.0f, 21600.0f },
        { 96000.0, 30000.0f, 30000.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.value) + " Hz at " + std::to_string (c.fs));
        Controls host;
        host.setBand (0, { bell, c.value, 12.0f, 4.0f, 1 });
        EqStage stage;
        host.bind (stage);
        stage.prepare (specFor (c.fs));
        EXPECT_FLOAT_EQ (stage.getBand (0).settings.frequency, c.designed);

        // The same limits hold for a value that arrives while running.
        const int glide = (int) (0.06 * c.fs);
        host.setBand (0, { bell, 1000.0f, 12.0f, 4.0f, 1 });
        run (stage, glide);
        host.setBand (0, { bell, c.value, 12.0f, 4.0f, 1 });
        run (stage, glide);
        EXPECT_FLOAT_EQ (stage.getBand (0).settings.frequency, c.designed);
    }

    // The top of the parameter range at 44.1 kHz, heard.
    Controls host;
    host.setBand (4, { highShelf, 20000.0f, 3.0f, 1.0f, 1 });
    EqStage stage;
    host.bind (stage);
    stage.prepare (specFor (44100.0));
    EXPECT_EQ (stage.getBand (4).settings.frequency, 19845.0f);
    EXPECT_NEAR (sineGainDb (stage, 44100.0, 19845.0), bandResponseDb ({ highShelf, 19845.0f, 3.0f, 1.0f, 1 }, 44100.0, 19845.0f), 0.02);
}

// Type and slope are rounded first and end up inside their ranges: 3.4 becomes 3, 5.6 becomes 6,
// and a slope of 12 ends at 8. Gain and Q have no limits here, so 40 dB and a Q of 50 must come
// through unchanged.
TEST (EqStage, TypesAndSlopesAreRoundedIntoTheirRangesAndGainAndQPassAsTheyAre)
{
    struct Case
    {
        const char* name;
        float type, slope;
        int designedType, designedSlope;
    };
    const Case cases[] = {
        { "in range", 2.0f, 4.0f, bell, 4 },
        { "between steps", 3.4f, 5.6f, 3, 6 },
        { "below the first", -2.0f, -3.0f, lowCut, 0 },
        { "past the last", 7.0f, 12.0f, highCut, 8 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EqStage::BandControls controls;
        controls.on = 1.0f;
        controls.type = c.type;
        controls.slope = c.slope;
        controls.gain = 40.0f;
        controls.q = 50.0f;
        const auto s = EqStage::bandSettings (controls, 48000.0);
        EXPECT_EQ (s.type, c.designedType);
        EXPECT_EQ (s.slope, c.designedSlope);
        EXPECT_EQ (s.gainDb, 40.0f);
        EXPECT_EQ (s.q, 50.0f);

        // What the stage designs from.
        EqStage stage;
        // Set before prepare, so the stage designs straight from these controls and its settings
        // can be compared without waiting for a glide.
        EqStage::Settings settings;
        settings.bands[0] = controls;
        stage.setSettings (settings);
        stage.prepare (specFor (48000.0));
        const auto& designed = stage.getBand (0).settings;
        EXPECT_EQ (designed.type, c.designedType);
        EXPECT_EQ (designed.slope, c.designedSlope);
        EXPECT_EQ (designed.gainDb, 40.0f);
        EXPECT_EQ (designed.q, 50.0f);
    }
}

// A stage that has run and is then reset must give the same bits as one that was only prepared. A
// lost design or any remaining memory would break the equality.
TEST (EqStage, ResetClearsTheFilterMemoryAndKeepsTheDesign)
{
    Controls host;
    host.setBand (1, { lowCut, 120.0f, 0.0f, 1.0f, 8 });
    host.setBand (3, { bell, 2500.0f, 8.0f, 3.0f, 1 });
    EqStage used, fresh;
    host.bind (used);
    host.bind (fresh);
    used.prepare (specFor (96000.0));
    fresh.prepare (specFor (96000.0));

    run (used, 10000, blockSize, 11);
    used.reset();
    EXPECT_TRUE (identical (run (used, 3000, blockSize, 12), run (fresh, 3000, blockSize, 12)));
}

// The target moves while the band is off, and the band is switched on before the 2400 samples of
// the glide have passed. Its sections must then fit the settings it has reached, not those it held
// when it fell silent.
TEST (EqStage, ABandThatGlidesWhileSilentIsHeardWithItsCurrentDesign)
{
    Controls host;
    host.setBand (0, { bell, 1000.0f, 6.0f, 1.0f, 1 }, false);
    EqStage stage;
    host.bind (stage);
    stage.prepare (specFor (48000.0));

    host.setBand (0, { bell, 8000.0f, -9.0f, 1.0f, 1 }, false);
    EXPECT_TRUE (identical (run (stage, 1200, 600, 2), noise (2, 1200, 2)));

    host.setOn (0, true);
    run (stage, 512, 512, 3);
    const auto& band = stage.getBand (0);
    BiquadSection expected[8];
    ASSERT_EQ (designEqBand (band.settings, 48000.0, expected), band.sectionCount);
    EXPECT_EQ (std::memcmp (expected, band.sections, sizeof (BiquadSection) * (size_t) band.sectionCount), 0);
}

// The stage is prepared for one channel and given three. It may filter only the first and must
// leave the samples of the others as they were.
TEST (EqStage, ChannelsBeyondThePreparedCountAreLeftAlone)
{
    Controls host;
    host.setBand (0, { highShelf, 3000.0f, 10.0f, 1.0f, 1 });
    EqStage stage;
    host.bind (stage);
    stage.prepare (specFor (48000.0, 1));

    const auto input = noise (3, 512, 4);
    auto buffer = input;
    stage.process (buffer);
    EXPECT_NE (std::memcmp (buffer.getReadPointer (0), input.getReadPointer (0), 512 * sizeof (float)), 0);
    for (const int channel : { 1, 2 })
        EXPECT_EQ (std::memcmp (buffer.getReadPointer (channel), input.getReadPointer (channel), 512 * sizeof (float)), 0);
}

// Each channel of the three must equal the same samples run alone through a mono stage, which
// would fail if channels shared filter memory or the last one were skipped.
TEST (EqStage, EveryChannelOfAnOddCountIsFilteredOnItsOwn)
{
    Controls host;
    host.setBand (1, { highCut, 1500.0f, 0.0f, 2.0f, 5 });
    EqStage three, mono;
    host.bind (three);
    host.bind (mono);
    three.prepare (specFor (44100.0, 3));
    mono.prepare (specFor (44100.0, 1));

    const auto input = noise (3, 3000, 13);
    auto all = input;
    for (int start = 0; start < 3000; start += 500)
    {
        juce::AudioBuffer<float> slice (all.getArrayOfWritePointers(), 3, start, 500);
        three.process (slice);
    }

    for (int channel = 0; channel < 3; ++channel)
    {
        SCOPED_TRACE (channel);
        // One mono stage serves the three channels in turn, so the memory of the previous channel
        // has to be cleared first.
        mono.reset();
        juce::AudioBuffer<float> alone (1, 3000);
        alone.copyFrom (0, 0, input, channel, 0, 3000);
        for (int start = 0; start < 3000; start += 500)
        {
            juce::AudioBuffer<float> slice (alone.getArrayOfWritePointers(), 1, start, 500);
            mono.process (slice);
        }
        EXPECT_EQ (std::memcmp (alone.getReadPointer (0), all.getReadPointer (channel), 3000 * sizeof (float)), 0);
    }
}
