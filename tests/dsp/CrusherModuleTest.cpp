/*
 * Drives the crusher through a small rig and compares the output with references worked out in the
 * tests: the input itself, the magnitude of a first-order filter, a staircase split at 300 Hz, or
 * a run with a single channel. Settings given before prepare() hold from the first sample, while
 * later ones are glided to, so a test has to choose its order of calls by which of the two it
 * wants.
 */
#include "engine/dsp/CrusherModule.h"
#include "engine/dsp/Crossover.h"

#include "dsp/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

using quorvel::CrusherModule;
using namespace quorvel::test;

namespace
{
// The defaults leave the sound alone: no amount and a centred filter. Balance runs from rate
// reduction only at 0 to bit reduction only at 100.
struct Settings
{
    float amount = 0.0f, balance = 50.0f, filter = 0.0f, intensity = 100.0f;
};

struct CrusherRig
{
    CrusherModule module;
    double sampleRate;

    // The settings go in ahead of prepare(), so the module starts at them and a test need not wait
    // for a fade.
    CrusherRig (const Settings& s, double rate = 48000.0, int channels = 2) : sampleRate (rate)
    {
        apply (s);
        module.prepare ({ rate, 512, (juce::uint32) channels });
    }

    void apply (const Settings& s)
    {
        module.setSettings ({ s.amount, s.balance, s.filter });
        module.setIntensity (s.intensity);
    }

    // Works on a copy, so the caller can still compare with its input. The module keeps its state
    // between calls: a second run continues where the first one ended.
    juce::AudioBuffer<float> run (const juce::AudioBuffer<float>& input, int blockSize = 512)
    {
        juce::AudioBuffer<float> output (input);
        processInBlocks (output, blockSize, [this] (juce::AudioBuffer<float>& block) { module.process (block); });
        return output;
    }

    // Gain of a sine at one frequency, from its in-phase and quadrature parts over whole cycles after
    // 0.2 s of settling.
    double gainDbAt (double frequency)
    {
        const int from = samplesFor (0.2, sampleRate);
        // At least 0.3 s, rounded up to whole cycles: 500 Hz gives 150 cycles, 14400 samples at 48
        // kHz. Over a broken cycle the sums below would keep a remainder of the term at twice the
        // frequency and bias the gain.
        const int length = (int) std::lround (std::ceil (0.3 * frequency) * sampleRate / frequency);
        auto sine = makeSilence (1, from + length);
        addSine (sine, sampleRate, frequency, 0.25f);
        const auto out = run (sine);
        std::complex<double> in, y;
        for (int i = from; i < sine.getNumSamples(); ++i)
        {
            // Turning both signals by the same phasor leaves the sine as a constant that adds up,
            // while other frequencies largely cancel. The ratio of the sums is the gain, whatever
            // the sine's level and starting phase.
            const auto w = std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * frequency * i / sampleRate);
            in += (double) sine.getSample (0, i) * w;
            y += (double) out.getSample (0, i) * w;
        }
        return decibels (std::abs (y) / std::abs (in));
    }
};

juce::AudioBuffer<float> music (double rate, double seconds = 0.5)
{
    juce::AudioBuffer<float> signal (2, samplesFor (seconds, rate));
    fillNoise (signal, 3);
    // Scales the noise alone, because the sines are added afterwards.
    signal.applyGain (0.2f);
    addSine (signal, rate, 110.0, 0.4f);
    addSine (signal, rate, 1870.0, 0.3f);
    return signal;
}
} // namespace

TEST (CrusherModule, CentredFilterWithoutAmountPassesTheInputBitForBit)
{
    // The crushing is absent in two ways: by an amount of 0, at two balances, and by an intensity
    // of 0 with the amount at 100.
    const Settings cases[] = { { 0.0f, 50.0f, 0.0f, 100.0f }, { 100.0f, 50.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 0.0f, 0.0f } };
    for (const auto& s : cases)
    {
        SCOPED_TRACE (juce::String (s.amount) + " % at intensity " + juce::String (s.intensity));
        CrusherRig rig (s);
        const auto in = music (rig.sampleRate);
        const auto out = rig.run (in);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < in.getNumSamples(); ++i)
                ASSERT_EQ (out.getSample (c, i), in.getSample (c, i)) << "channel " << c << " sample " << i;
    }
}

// The low-pass runs from 20 kHz down to 500 Hz over the negative half, the high-pass from 20 Hz up
// to 8 kHz over the positive half, both first order (bilinear, so exactly 3 dB down at the corner),
// whatever the crushing amount and intensity.
TEST (CrusherModule, BipolarFilterCornersAreThreeDbDown)
{
    // The corner moves geometrically with the setting. At -50 % it is 20000 x (500 / 20000)^0.5 =
    // 3162.28 Hz, at +25 % it is 20 x (8000 / 20)^0.25 = 89.443 Hz. Two cases have amount 100 at
    // intensity 0, where the filter must still work.
    struct Case
    {
        Settings settings;
        bool lowPass;
        double corner;
    } cases[] = {
        { { 0.0f, 50.0f, -100.0f, 100.0f }, true, 500.0 },
        { { 0.0f, 50.0f, -50.0f, 100.0f }, true, 3162.28 },
        { { 0.0f, 50.0f, -25.0f, 100.0f }, true, 7952.7 },
        { { 100.0f, 50.0f, -100.0f, 0.0f }, true, 500.0 },
        { { 0.0f, 50.0f, 25.0f, 100.0f }, false, 89.443 },
        { { 0.0f, 50.0f, 50.0f, 100.0f }, false, 400.0 },
        { { 0.0f, 50.0f, 100.0f, 100.0f }, false, 8000.0 },
        { { 100.0f, 50.0f, 50.0f, 0.0f }, false, 400.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.settings.filter) + " % filter, " + juce::String (c.settings.amount)
                      + " % amount at intensity " + juce::String (c.settings.intensity));
        CrusherRig rig (c.settings);
        EXPECT_NEAR (rig.gainDbAt (c.corner), -3.01, 0.01);

        // The bilinear transform bends the frequency axis by this tangent, so the first-order
        // formula matches the digital filter when both the corner and the probe are warped.
        const double warpedCorner = std::tan (juce::MathConstants<double>::pi * c.corner / rig.sampleRate);
        for (const double f : { c.corner / 4.0, c.corner * 2.0 })
        {
            // Keeps the probe away from Nyquist, where the tangent grows without limit. The
            // highest probe of the listed cases is 16000 Hz, below the limit of 21600 Hz.
            if (f > 0.45 * rig.sampleRate)
                continue;
            SCOPED_TRACE (f);
            const double warped = std::tan (juce::MathConstants<double>::pi * f / rig.sampleRate);
            // First order with corner c: the low-pass is c / sqrt(w^2 + c^2), the high-pass w /
            // sqrt(w^2 + c^2).
            const double magnitude = (c.lowPass ? warpedCorner : warped) / std::hypot (warped, warpedCorner);
            EXPECT_NEAR (rig.gainDbAt (f), decibels (magnitude), 0.01);
        }
    }
}

TEST (CrusherModule, FilterGlidesToANewCorner)
{
    CrusherRig rig ({ 0.0f, 50.0f, -100.0f, 100.0f });
    // Running a block first makes the next settings a change in mid-stream.
    rig.run (makeSilence (2, 512));
    rig.apply ({ 0.0f, 50.0f, -50.0f, 100.0f });
    // Lets the glide run for 50 ms; the measurement then skips another 0.2 s before it listens.
    rig.run (makeSilence (2, samplesFor (0.05, rig.sampleRate)));
    EXPECT_NEAR (rig.gainDbAt (3162.28), -3.01, 0.01);
}

// Reference: the input split at 300 Hz with the crusher's own crossover; the high band is taken
// from a staircase of the input, quantised to the step size and held for a number of samples. The
// first sample always takes a value and the hold clock starts from it, so the first hold is one
// sample short.
TEST (CrusherModule, QuantisesAndHoldsTheHighBand)
{
    // Three bits divide the range -1 to 1 into 8 steps of 0.25, sixteen bits into 65536 steps of
    // 1/32768. Holding at 1500 Hz means 48000 / 1500 = 32 samples.
    struct Case
    {
        const char* name;
        float balance;
        float step;
        int hold;
    } cases[] = {
        { "both: 3 bits held at 1500 Hz", 50.0f, 0.25f, 32 },
        { "bits only: 3 bits, a new sample every sample", 100.0f, 0.25f, 1 },
        { "rate only: 16 bits held at 1500 Hz", 0.0f, 1.0f / 32768.0f, 32 },
    };

    constexpr double rate = 48000.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CrusherRig rig ({ 100.0f, c.balance, 0.0f, 100.0f }, rate);
        const auto in = music (rate, 0.25);

        // The second pass expects the same samples, so reset() has to clear the filter memory, the
        // held value and the hold clock.
        for (int pass = 0; pass < 2; ++pass)
        {
            SCOPED_TRACE (pass == 0 ? "after prepare" : "after reset");
            // Blocks of 500 are no multiple of 32, so holds run on across block borders.
            const auto out = rig.run (in, 500);

            for (int ch = 0; ch < 2; ++ch)
            {
                // A new split for each channel and pass starts with empty filters, as the module
                // does.
                quorvel::Crossover split;
                split.setCorner (300.0, rate);
                float held = 0.0f;
                for (int i = 0; i < in.getNumSamples(); ++i)
                {
                    const float x = in.getSample (ch, i);
                    // With a hold of 32 new values are taken at samples 0, 31, 63 and so on; with
                    // a hold of 1 at each sample.
                    if (i == 0 || (i + 1) % c.hold == 0)
                        held = std::round (x / c.step) * c.step;
                    const float expected = split.highPass (held) + split.lowPass (x);
                    ASSERT_NEAR (out.getSample (ch, i), expected, 2e-6f) << "channel " << ch << " sample " << i;
                }
            }
            rig.module.reset();
        }
    }
}

// While crushing, the band below 300 Hz comes from the clean input: a tone quieter than half the
// 3-bit step, which the crusher alone would turn into silence, passes below 300 Hz and not above.
TEST (CrusherModule, LowBandBypassesTheCrushing)
{
    // The tone peaks at 0.1, under half a step (0.125), so rounding alone makes it zero. At 60 Hz
    // it survives through the clean low band; at 3000 Hz what the crossover's low-pass lets
    // through has to be at least 40 dB down.
    struct Case
    {
        double frequency;
        double minDb, maxDb;
    } cases[] = { { 60.0, -0.1, 0.05 }, { 100.0, -0.2, 0.05 }, { 3000.0, -200.0, -40.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.frequency);
        CrusherRig rig ({ 100.0f, 100.0f, 0.0f, 100.0f });
        auto tone = makeSilence (2, samplesFor (0.5, rig.sampleRate));
        addSine (tone, rig.sampleRate, c.frequency, 0.1f);
        const auto out = rig.run (tone);
        // Levels are compared after 0.2 s, when the crossover has settled.
        const int from = samplesFor (0.2, rig.sampleRate), n = tone.getNumSamples() - from;
        const double db = decibels (rms (out.getReadPointer (0, from), n) / rms (tone.getReadPointer (0, from), n));
        EXPECT_GE (db, c.minDb);
        EXPECT_LE (db, c.maxDb);
    }
}

TEST (CrusherModule, AmountFadesInOverThirtyMilliseconds)
{
    CrusherRig rig ({ 0.0f, 100.0f, 0.0f, 100.0f });
    const auto in = music (rig.sampleRate, 0.1);
    // Set after prepare(), so the amount fades in from 0. Balance 100 takes the hold out of the
    // comparison.
    rig.apply ({ 100.0f, 100.0f, 0.0f, 100.0f });
    const auto out = rig.run (in, 480);

    // Hardly changed at first, fully crushed from 30 ms on (1440 samples at 48 kHz).
    double early = 0.0, late = 0.0;
    // Covers the first millisecond, when the fade has barely begun.
    for (int i = 1; i < 48; ++i)
        early = std::max (early, (double) std::abs (out.getSample (0, i) - in.getSample (0, i)));
    for (int i = 1440; i < in.getNumSamples(); ++i)
        late = std::max (late, (double) std::abs (out.getSample (0, i) - in.getSample (0, i)));
    EXPECT_LT (early, 0.02);
    EXPECT_GT (late, 0.1);
}

TEST (CrusherModule, ChannelsBeyondThePreparedCountPassUntouched)
{
    // The rig is prepared for one channel and then given three. The module has to leave the extra
    // two alone, as it has no state for them.
    CrusherRig rig ({ 100.0f, 50.0f, 60.0f, 100.0f }, 44100.0, 1);
    juce::AudioBuffer<float> in (3, 4410);
    fillNoise (in);
    const auto out = rig.run (in);
    for (int c = 1; c < 3; ++c)
        for (int i = 0; i < in.getNumSamples(); ++i)
            ASSERT_EQ (out.getSample (c, i), in.getSample (c, i));
    // Shows that the first channel was processed, so the other two are not untouched merely
    // because nothing ran.
    EXPECT_NE (out.getSample (0, 100), in.getSample (0, 100));
}

TEST (CrusherModule, EachChannelComesOutAsIfProcessedAlone)
{
    // Channels share registers in processing; none may leak into another, whatever their count.
    const Settings settings[] = { { 100.0f, 50.0f, -40.0f, 100.0f }, { 70.0f, 20.0f, 60.0f, 100.0f } };
    for (const auto& s : settings)
        for (const int channels : { 1, 2, 3 })
        {
            SCOPED_TRACE (juce::String (channels) + " channels, filter " + juce::String (s.filter));
            juce::AudioBuffer<float> in (channels, 4800);
            fillNoise (in, 11);
            // The levels are 0.3, 0.5 and 0.7, so that a value from a neighbouring channel would
            // stand out.
            for (int c = 0; c < channels; ++c)
                in.applyGain (c, 0, in.getNumSamples(), 0.3f + 0.2f * (float) c);

            CrusherRig together (s, 48000.0, channels);
            const auto out = together.run (in, 100);

            for (int c = 0; c < channels; ++c)
            {
                // A new mono rig for each channel means its state can come from that channel only.
                // The match has to be exact, so the grouping of channels must not alter the
                // arithmetic.
                CrusherRig alone (s, 48000.0, 1);
                juce::AudioBuffer<float> single (1, in.getNumSamples());
                single.copyFrom (0, 0, in, c, 0, in.getNumSamples());
                const auto expected = alone.run (single, 100);
                for (int i = 0; i < in.getNumSamples(); ++i)
                    ASSERT_EQ (out.getSample (c, i), expected.getSample (0, i)) << "channel " << c << ", sample " << i;
            }
        }
}
