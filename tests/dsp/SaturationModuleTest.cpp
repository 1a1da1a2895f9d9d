/*
 * Tests the saturation stage from outside, as a block processor and as one slot of the module
 * chain, and from inside, through its per-sample curve, emphasis and channel state. The fixture
 * tests describe a setup as a row of settings: apply hands it to the module, prepare then fixes
 * the rate and block size, and run sends a copy of a signal through in blocks of that size.
 * Settings go in before prepare, since a change made while running glides. Results are held
 * against the delayed input, closed-form gain and phase, exact silence or a second run.
 */
#include "SaturationTestSignals.h"

#include "engine/dsp/ModuleChain.h"
#include "engine/dsp/SaturationModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using quorvel::SaturationModule;

namespace
{
// These values serve both as the float type in the module's settings and as the integer type given
// to setCurve.
constexpr int tube = 0;
constexpr int tape = 1;

// Rows are filled by position, so the field order matters to each table below. Trailing fields may
// be left out: { "Tape", tape, 24.0f, 60.0f, 3.0f } runs at full mix and full intensity.
struct Settings
{
    const char* name;
    int type;
    float drive = 6.0f, character = 30.0f, tone = 0.0f, mix = 100.0f, intensity = 100.0f;
};

// GoogleTest builds a new fixture for each test, so no module state passes between tests. Cases
// looped over inside one test do share the module, which is why they call prepare again.
class SaturationModuleTest : public ::testing::Test
{
protected:
    void apply (const Settings& s)
    {
        applied.type = (float) s.type;
        applied.drive = s.drive;
        applied.character = s.character;
        applied.tone = s.tone;
        applied.mix = s.mix;
        // Intensity is not part of the module's settings and has its own setter. It is kept here
        // as well so that chainSettings can pass it on.
        intensity = s.intensity;
        module.setSettings (applied);
        module.setIntensity (s.intensity);
    }

    void prepare (double rate, int block = 512, int channels = 2)
    {
        module.prepare ({ rate, (juce::uint32) block, (juce::uint32) channels });
        // Remembered for run, which cuts the signal into blocks of the prepared size.
        blockSize = block;
    }

    // Takes the signal by value because processing is in place: the caller's buffer stays
    // untouched and can be compared with the result.
    juce::AudioBuffer<float> run (juce::AudioBuffer<float> signal)
    {
        quorvel::test::processInBlocks (module, signal, blockSize);
        return signal;
    }

    // The chain's settings for the saturation slot alone, switched on or off.
    quorvel::ModuleChain::Settings chainSettings (bool on) const
    {
        quorvel::ModuleChain::Settings settings;
        settings.intensity = intensity;
        // Slot 1 is the saturation, the same index that getModuleLatency is asked for below. The
        // other slots keep the chain's default power.
        settings.power[1] = on ? 1.0f : 0.0f;
        settings.saturation = applied;
        return settings;
    }

    SaturationModule::Settings applied;
    float intensity = 100.0f;
    SaturationModule module;
    int blockSize = 512;
};

// Brings a phase difference into -pi to pi, so that two angles a full turn apart compare as equal.
// At 5 kHz the all-pass formula gives about -354 degrees while atan2 reports about +6; the
// difference wraps to nearly 0.
double wrapPhase (double radians) { return std::remainder (radians, juce::MathConstants<double>::twoPi); }
} // namespace

TEST_F (SaturationModuleTest, IntensityZeroPassesTheInputDelayedWithinTheOversamplerRipple)
{
    // Both half-band filters have ripple 10^(-90/20) = 3.2e-5: on a 0.8 peak the pair may err by about
    // 5e-5, plus float rounding in the long convolutions.
    const Settings cases[] = { { "Tube, hot settings", tube, 36.0f, 100.0f, 12.0f, 100.0f, 0.0f },
                               { "Tape, hot settings", tape, 36.0f, 0.0f, -12.0f, 100.0f, 0.0f },
                               { "Tape, part mix", tape, 18.0f, 50.0f, 6.0f, 40.0f, 0.0f } };

    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + " at " + juce::String (rate));
            apply (c);
            prepare (rate);
            const int latency = module.getLatencySamples();

            const auto input = quorvel::test::makeSines (rate, (int) (0.25 * rate), { 100.0, 1000.0, 5000.0, 15000.0 }, 0.2f);
            const auto output = run (input);

            float worst = 0.0f;
            // Output sample i is paired with input sample i - latency. The first 1000 samples are
            // skipped because the sines start abruptly, and the filters' response to that edge is
            // not the steady error being bounded.
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 1000 + latency; i < input.getNumSamples(); ++i)
                    worst = std::max (worst, std::abs (output.getSample (ch, i) - input.getSample (ch, i - latency)));
            EXPECT_LT (worst, 1e-4f);
        }
}

TEST_F (SaturationModuleTest, LatencyIsTheOversamplersWhateverTheSettingsAndMatchesAnImpulse)
{
    const Settings cases[] = { { "Tube, intensity 0", tube, 6.0f, 30.0f, 0.0f, 100.0f, 0.0f },
                               { "Tube, full", tube, 36.0f, 100.0f, 12.0f, 100.0f, 100.0f },
                               { "Tape, full", tape, 0.0f, 0.0f, -12.0f, 0.0f, 100.0f } };

    // -1 marks that no latency has been read yet. The first case sets the value, the remaining
    // rates and settings must repeat it, and the chain check at the end uses it again.
    int expected = -1;
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + " at " + juce::String (rate));
            apply (c);
            prepare (rate);
            // The oversampler's filters are designed relative to the rate, so the delay in samples is one number.
            if (expected < 0)
                expected = module.getLatencySamples();
            EXPECT_EQ (module.getLatencySamples(), expected);
        }
    EXPECT_GT (expected, 0);

    // Measured at intensity 0, where only the oversampler's linear-phase filters act.
    apply ({ "Impulse", tube, 6.0f, 30.0f, 0.0f, 100.0f, 0.0f });
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        // With 256-sample blocks the 2048 samples take eight calls, so the response is also
        // carried across block boundaries.
        prepare (rate, 256, 1);
        juce::AudioBuffer<float> impulse (1, 2048);
        impulse.clear();
        impulse.setSample (0, 100, 1.0f);
        const auto response = run (impulse);

        int peak = 0;
        double sum = 0.0;
        // The sum of an impulse response is its gain at 0 Hz, so it must come to 1. The peak of a
        // symmetric linear-phase response lies at its delay, which makes its distance from sample
        // 100 the latency.
        for (int i = 0; i < response.getNumSamples(); ++i)
        {
            sum += response.getSample (0, i);
            if (std::abs (response.getSample (0, i)) > std::abs (response.getSample (0, peak)))
                peak = i;
        }
        EXPECT_EQ (peak - 100, module.getLatencySamples());
        EXPECT_NEAR (sum, 1.0, 1e-3);
    }

    // The chain records it as the saturation slot's latency.
    quorvel::ModuleChain chain;
    // Prepared with the chain's default settings: the latency has to be recorded without the
    // saturation being configured first.
    chain.prepare ({ 48000.0, 512, 2 });
    EXPECT_EQ (chain.getModuleLatency (1), expected);
}

TEST_F (SaturationModuleTest, MixZeroGivesTheCrossoverAllPassWithUnityCompensation)
{
    // Low-pass squared plus high-pass squared of a 200 Hz Butterworth pair: unity gain, the phase of a
    // second-order all-pass (-180 degrees at 200 Hz). The filters run at twice the host rate, warped by
    // the bilinear transform. A compensation other than 1 would scale the band above 200 Hz.
    constexpr double rate = 48000.0;
    constexpr double oversampled = 2.0 * rate;
    const auto allPassPhase = [] (double f)
    {
        // Frequency relative to the corner after bilinear warping, so x is 1 at exactly 200 Hz.
        const double x = std::tan (juce::MathConstants<double>::pi * f / oversampled)
                       / std::tan (juce::MathConstants<double>::pi * 200.0 / oversampled);
        // The sum of the squared responses is (1 + s^4) / (1 + sqrt(2) s + s^2)^2, which reduces
        // to a second-order all-pass. At x = 1 the angle is atan2 (1.414, 0) = 90 degrees, giving
        // -180. The two-argument form keeps the angle continuous once 1 - x * x turns negative
        // above the corner.
        return -2.0 * std::atan2 (std::sqrt (2.0) * x, 1.0 - x * x);
    };

    const Settings cases[] = { { "Tube", tube, 36.0f, 100.0f, 12.0f, 0.0f, 100.0f },
                               { "Tape", tape, 36.0f, 0.0f, -12.0f, 0.0f, 100.0f } };
    constexpr int window = 9600; // whole periods of every test frequency

    for (const auto& c : cases)
        for (const double f : { 50.0, 200.0, 1000.0, 5000.0 })
        {
            SCOPED_TRACE (juce::String (c.name) + " at " + juce::String (f) + " Hz");
            apply (c);
            prepare (rate);
            const int latency = module.getLatencySamples();
            // Half a second for the filters to settle, then the measured window at the very end.
            // The latency is added so that the settling time is counted from the delayed signal.
            const int length = 24000 + window + latency;
            const auto output = run (quorvel::test::makeSines (rate, length, { f }, 0.5f));

            for (int ch = 0; ch < 2; ++ch)
            {
                double inPhase = 0.0, quadrature = 0.0;
                for (int i = length - window; i < length; ++i)
                {
                    // Taking the latency off the time index leaves just the crossover's phase in
                    // the result. The 0.7 radian offset of the second channel has to match the one
                    // makeSines gives its signal.
                    const double phase = juce::MathConstants<double>::twoPi * f * (i - latency) / rate + 0.7 * ch;
                    inPhase += output.getSample (ch, i) * std::sin (phase);
                    quadrature += output.getSample (ch, i) * std::cos (phase);
                }
                // Over whole periods a sine of amplitude a correlates to a * window / 2. Unity
                // gain on the 0.5 input gives 0.5 * 9600 / 2 = 2400, and 2 * 2400 / 9600 / 0.5 =
                // 1.
                const double gain = 2.0 * std::hypot (inPhase, quadrature) / window / 0.5;
                EXPECT_NEAR (20.0 * std::log10 (gain), 0.0, 0.01);
                EXPECT_NEAR (wrapPhase (std::atan2 (quadrature, inPhase) - allPassPhase (f)), 0.0,
                             juce::degreesToRadians (0.5));
            }
        }
}

// The tube curve works around a bias, so silence comes out as exact zero only if the curve's
// resting value is subtracted exactly. Mix and intensity are left at 100 to keep the curve fully
// in the path.
TEST_F (SaturationModuleTest, SilenceStaysSilenceForBothTypes)
{
    const Settings cases[] = { { "Tube", tube, 36.0f, 100.0f, 12.0f }, { "Tube, dark", tube, 36.0f, 0.0f, -12.0f },
                               { "Tape", tape, 36.0f, 100.0f, 12.0f }, { "Tape, dark", tape, 36.0f, 0.0f, -12.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        apply (c);
        prepare (48000.0);
        juce::AudioBuffer<float> silence (2, 48000);
        silence.clear();
        const auto output = run (silence);
        EXPECT_EQ (output.getMagnitude (0, output.getNumSamples()), 0.0f);
    }
}

TEST_F (SaturationModuleTest, ResetClearsEveryMemory)
{
    apply ({ "Tape", tape, 36.0f, 100.0f, 12.0f });
    prepare (48000.0);
    run (quorvel::test::makeNoise (4800, 1.0f, 3));

    // Reset alone stands between the noise and the silence, with no new prepare, so any filter,
    // curve or oversampler memory left over would show up as a nonzero sample.
    module.reset();
    juce::AudioBuffer<float> silence (2, 4800);
    silence.clear();
    const auto output = run (silence);
    EXPECT_EQ (output.getMagnitude (0, output.getNumSamples()), 0.0f);
}

TEST_F (SaturationModuleTest, SwitchedBackOnAfterFullyOffItStartsFromCleanState)
{
    apply ({ "Tube", tube, 36.0f, 100.0f, 12.0f });
    quorvel::ModuleChain chain;
    // Set before prepare so that the slot is already on when the noise block arrives.
    chain.setSettings (chainSettings (true));
    chain.prepare ({ 48000.0, 480, 2 });

    auto block = quorvel::test::makeNoise (480, 1.0f, 5);
    chain.process (block); // on, loud: the oversampler and filters fill with noise

    chain.setSettings (chainSettings (false));
    for (int i = 0; i < 10; ++i) // 100 ms of silence: fully off and the latency delay flushed
    {
        block.clear();
        chain.process (block);
    }

    // The input stays silent from here on, so anything heard must come from state kept since the
    // noise. Ten blocks are watched, as leftovers could emerge late, after the latency.
    chain.setSettings (chainSettings (true));
    float loudest = 0.0f;
    for (int i = 0; i < 10; ++i)
    {
        block.clear();
        chain.process (block);
        loudest = std::max (loudest, block.getMagnitude (0, block.getNumSamples()));
    }
    EXPECT_EQ (loudest, 0.0f);
}

TEST_F (SaturationModuleTest, StaysFiniteAndFreeOfDenormalsOnSilenceNoiseAndDc)
{
    struct Input
    {
        const char* name;
        std::function<juce::AudioBuffer<float> (int)> make;
    };
    const auto dc = [] (float value)
    {
        // The value is captured by copy because the inner function is called long after dc has
        // returned and its parameter is gone.
        return [value] (int length)
        {
            juce::AudioBuffer<float> b (2, length);
            for (int c = 0; c < 2; ++c)
                juce::FloatVectorOperations::fill (b.getWritePointer (c), value, length);
            return b;
        };
    };
    const Input inputs[] = {
        { "silence", dc (0.0f) },
        { "full-scale noise", [] (int length) { return quorvel::test::makeNoise (length, 1.0f, 9); } },
        { "DC +1", dc (1.0f) },
        { "DC -1", dc (-1.0f) },
    };
    const Settings settings[] = { { "Tube bright", tube, 36.0f, 100.0f, 12.0f }, { "Tube dark", tube, 36.0f, 0.0f, -12.0f },
                                  { "Tape bright", tape, 36.0f, 100.0f, 12.0f }, { "Tape dark", tape, 36.0f, 0.0f, -12.0f },
                                  { "Tube clean", tube, 0.0f, 0.0f, 0.0f } };

    for (const auto& s : settings)
        for (const auto& in : inputs)
        {
            SCOPED_TRACE (juce::String (s.name) + ", " + in.name);
            apply (s);
            prepare (48000.0);

            // Half a second of the input, then one of silence for the filters to ring out.
            auto signal = in.make (72000);
            // Clears 48000 samples from index 24000 on, so a DC input also ends in a full-height
            // step that the filters must decay from.
            signal.clear (24000, 48000);
            const auto output = run (signal);

            int bad = 0, denormal = 0;
            float loudest = 0.0f;
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < output.getNumSamples(); ++i)
                {
                    const float y = output.getSample (c, i);
                    bad += std::isfinite (y) ? 0 : 1;
                    // Exact zero is classed as FP_ZERO, not subnormal, so a tail that has been
                    // flushed to zero passes.
                    denormal += std::fpclassify (y) == FP_SUBNORMAL ? 1 : 0;
                    loudest = std::max (loudest, std::abs (y));
                }
            EXPECT_EQ (bad, 0);
            EXPECT_EQ (denormal, 0);
            EXPECT_LT (loudest, 8.0f);
            // The last 100 ms must have died away. The limit is far above the float subnormal
            // range, which is why subnormals are counted separately.
            EXPECT_LT (output.getMagnitude (output.getNumSamples() - 4800, 4800), 1e-20f);
        }
}

TEST_F (SaturationModuleTest, BlockLongerThanPreparedIsProcessedInPieces)
{
    apply ({ "Tape", tape, 24.0f, 60.0f, 3.0f });
    const auto input = quorvel::test::makeNoise (1000, 0.7f, 11);

    prepare (48000.0, 64);
    auto whole = input;
    // Calls process directly with 1000 samples on a module prepared for 64, which makes 15 full
    // pieces and one of 40. The result must equal, bit for bit, that of a caller who splits the
    // signal itself.
    module.process (whole);

    // The second run must start from the same state as the first, so this prepare has to leave
    // nothing of the noise just processed.
    prepare (48000.0, 64);
    const auto pieces = run (input);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (whole.getSample (c, i), pieces.getSample (c, i)) << "channel " << c << ", sample " << i;
}

TEST (SaturationCurve, TubeBiasAndAsymmetryFollowCharacter)
{
    // Above the bias the curve tends to 1 - tanh(B), below it to -(C + tanh(B)).
    struct Case
    {
        // The long decimals in the rows are tanh of the bias: 0.2449 for 0.25 and 0.5370 for 0.6.
        double character, bias, asymmetry, top, bottom;
    } cases[] = { { 0.0, 0.25, 1.5, 1.0 - 0.2449186624, -1.5 - 0.2449186624 },
                  { 1.0, 0.6, 2.5, 1.0 - 0.5370495670, -2.5 - 0.5370495670 } };

    for (const auto& c : cases)
        for (const double drive : { 1.0, 8.0 })
        {
            SCOPED_TRACE ("character " + std::to_string (c.character) + ", drive " + std::to_string (drive));
            SaturationModule::Shape shape;
            shape.setRate (96000.0);
            // At this level drive is a linear gain and character runs from 0 to 1, unlike the
            // decibels and 0 to 100 of the module's settings.
            shape.setCurve (tube, drive, c.character);

            EXPECT_DOUBLE_EQ (shape.bias, c.bias);
            EXPECT_DOUBLE_EQ (shape.asymmetry, c.asymmetry);
            // Dividing by the drive puts the tanh argument near 60 whatever the drive is (7.5 * 8
            // = 60), where tanh equals 1 in double precision and the curve has reached its limit.
            EXPECT_NEAR (shape.curve (60.0 / drive), c.top, 1e-9);
            EXPECT_NEAR (shape.curve (-60.0 / drive), c.bottom, 1e-9);
            EXPECT_EQ (shape.curve (0.0), 0.0);

            // Normalised, the small-signal gain is 1.
            const double slope = (shape.curve (1e-7) - shape.curve (-1e-7)) / 2e-7;
            // The slope is a central difference around zero, and the normaliser must be its
            // reciprocal. For bias 0.25 and drive 1 the slope is 1 - 0.2449^2 = 0.940, so the
            // normaliser is about 1.064.
            EXPECT_NEAR (slope * shape.normaliser, 1.0, 1e-6);
        }
}

TEST (SaturationCurve, ToneZeroLeavesTheEmphasisAtUnity)
{
    SaturationModule::Shape shape;
    shape.setRate (96000.0);
    shape.setCurve (tube, 1.0, 0.3);
    shape.setTone (0.0f);
    EXPECT_EQ (shape.emphasisGain, 1.0f);
    EXPECT_EQ (shape.emphasisDirect, 1.0f);

    SaturationModule::ChannelState state;
    juce::Random random (2);
    for (int i = 0; i < 1000; ++i)
    {
        const float x = random.nextFloat() - 0.5f;
        // The return value is ignored: the pre-emphasis output is read from the channel state,
        // ahead of the curve that would distort it.
        SaturationModule::saturate (state, shape, x);
        ASSERT_NEAR (state.emphasisOut, x, 1e-6f);
    }

    // Otherwise the pre-emphasis lifts DC by tone / 2 dB (1/g = 10^(tone / 40)).
    for (const float tone : { 12.0f, -12.0f })
    {
        SCOPED_TRACE (tone);
        shape.setTone (tone);
        SaturationModule::ChannelState dc;
        for (int i = 0; i < 2000; ++i)
            SaturationModule::saturate (dc, shape, 0.01f);
        // Each tone starts from a new state and gets 2000 equal samples to settle. A tone of 12
        // gives 10^0.3, about 2.0 times, and -12 gives about 0.5.
        EXPECT_NEAR (dc.emphasisOut / 0.01f, std::pow (10.0f, tone / 40.0f), 1e-4f);
    }
}

// The antialiased curve divides a difference of antiderivatives by the step between inputs, which
// loses precision as the step nears zero. The cases bracket the changeover to the direct curve
// between steps of 9e-6 and 2e-5, and the negative steps show that it goes by the size of the
// step, not its sign.
TEST (SaturationCurve, NearEqualCurveInputsUseTheDirectCurveAtTheMidpoint)
{
    struct Case
    {
        const char* name;
        int type;
        double previous, step;
        bool direct;
    } cases[] = {
        { "Tube, equal", tube, 0.3, 0.0, true },          { "Tube, 4e-6 apart", tube, 0.3, 4e-6, true },
        { "Tube, below zero", tube, -0.8, -9e-6, true },  { "Tube, 2e-5 apart", tube, 0.3, 2e-5, false },
        { "Tape, equal", tape, 0.3, 0.0, true },          { "Tape, 4e-6 apart", tape, 0.3, 4e-6, true },
        { "Tape, below zero", tape, -0.8, -9e-6, true },  { "Tape, 2e-5 apart", tape, 0.3, 2e-5, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SaturationModule::Shape shape;
        shape.setRate (96000.0);
        shape.setCurve (c.type, 4.0, 0.5);

        SaturationModule::ChannelState state;
        // Called just to store the previous input in the state; the result is dropped.
        SaturationModule::antialiasedCurve (state, shape, c.previous);
        const double u = c.previous + c.step;
        const double y = SaturationModule::antialiasedCurve (state, shape, u);
        const double midpoint = shape.curve (0.5 * (u + c.previous));

        ASSERT_TRUE (std::isfinite (y));
        // The direct branch must match the curve exactly, as it is the same evaluation. The
        // quotient can only come close.
        if (c.direct)
            EXPECT_EQ (y, midpoint);
        else
            EXPECT_NEAR (y, midpoint, 1e-6); // the antiderivative's difference quotient
    }

    // A constant input settles on the curve itself: N (tanh(A x + B) - tanh(B)) for the tube at tone 0.
    SaturationModule::Shape shape;
    shape.setRate (96000.0);
    shape.setCurve (tube, 1.0, 0.0);
    shape.setTone (0.0f);
    SaturationModule::ChannelState state;
    float out = 0.0f;
    for (int i = 0; i < 4000; ++i)
        out = SaturationModule::saturate (state, shape, 0.5f);
    const double t = std::tanh (0.25);
    // The midpoint of two equal inputs is the input itself, so the output becomes 1.0638 * (tanh
    // (0.75) - 0.2449), about 0.415.
    EXPECT_NEAR (out, (std::tanh (0.75) - t) / (1.0 - t * t), 1e-5);
}

TEST (SaturationChannels, EachChannelComesOutAsItWouldAlone)
{
    // Channels run two to a register and a lone last one fills both lanes of its own; either way each
    // channel's output is the one it gets when processed by itself, on steady and on gliding settings.
    for (const int type : { tube, tape })
    {
        SCOPED_TRACE (type == tube ? "Tube" : "Tape");
        SaturationModule::Settings settings;
        settings.type = (float) type;
        settings.drive = 24.0f;
        settings.tone = 5.0f;

        // Three is the smallest count that gives both a full pair and a lone last channel.
        constexpr int channels = 3, block = 256;
        SaturationModule together;
        together.setSettings (settings);
        together.prepare ({ 48000.0, (juce::uint32) block, (juce::uint32) channels });
        std::vector<std::unique_ptr<SaturationModule>> alone;
        for (int c = 0; c < channels; ++c)
        {
            alone.push_back (std::make_unique<SaturationModule>());
            alone.back()->setSettings (settings);
            alone.back()->prepare ({ 48000.0, (juce::uint32) block, 1 });
        }

        auto signal = quorvel::test::makeNoise (block * 40, 0.8f, 5, channels);
        for (int b = 0; b < 40; ++b)
        {
            if (b == 10)
            {
                // 30 ms is 1440 samples, or a little under six blocks, so the 30 blocks left cover
                // the glide and the steady state after it. Every module must get the change before
                // the same block, or the glides would not line up.
                settings.drive = 6.0f; // glides over the next 30 ms
                together.setSettings (settings);
                for (auto& module : alone)
                    module->setSettings (settings);
            }

            juce::AudioBuffer<float> both (signal.getArrayOfWritePointers(), channels, b * block, block);
            // The buffer named both refers to the signal's own memory and is overwritten by
            // process, so the input is copied out first for the modules that run alone.
            juce::AudioBuffer<float> single (channels, block);
            for (int c = 0; c < channels; ++c)
                single.copyFrom (c, 0, both, c, 0, block);

            together.process (both);
            for (int c = 0; c < channels; ++c)
            {
                // Offsetting the pointer array by c makes channel c of single the one channel of
                // this buffer, without copying, and process writes its result back there.
                juce::AudioBuffer<float> one (single.getArrayOfWritePointers() + c, 1, block);
                alone[(size_t) c]->process (one);
                for (int i = 0; i < block; ++i)
                    ASSERT_EQ (both.getSample (c, i), one.getSample (0, i)) << "channel " << c << ", block " << b;
            }
        }
    }
}
