#include "engine/dsp/LoudnessModel.h"

#include "dsp/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using quorvel::LoudnessModel;
using namespace quorvel::test;

namespace
{
constexpr double rate = 48000.0;

// The shapes' indices in the band Type choice.
constexpr float highShelf = 4.0f;

// A model and the request it is asked about.
struct Model
{
    LoudnessModel::Request request;
    LoudnessModel model;

    // Bands from band 1 on as broad-band gains: a high shelf at 20 Hz moves everything above 40 Hz.
    void broadGain (quorvel::EqStage::Settings& side, float decibels, int bands = 1)
    {
        for (int b = 0; b < bands; ++b)
        {
            auto& band = side.bands[(size_t) b];
            band.on = 1.0f;
            band.type = highShelf;
            band.frequency = 20.0f;
            band.gain = decibels / (float) bands;
        }
    }

    // Prepared and measured once, as before the first block.
    float prepare (double sampleRate = rate)
    {
        model.prepare (sampleRate, request);
        return model.measure (request);
    }

    float measure() { return model.measure (request); }
};

double energy (const float* samples, int from, int to)
{
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += (double) samples[i] * samples[i];
    return sum;
}
} // namespace

TEST (LoudnessModel, ReferenceSpanHoldsFourBurstsBehindTheLatency)
{
    struct Case
    {
        double sampleRate, seconds;
        int latency, burst, total, buffer;
    } cases[] = {
        // 94 whole blocks of 256 and one more; the buffers hold four 0.25 s bursts and two blocks.
        { 48000.0, 0.125, 0, 6000, 24320, 48512 },
        { 48000.0, 0.125, 200, 6000, 24576, 48712 },
        { 44100.0, 0.25, 0, 11025, 44544, 44612 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.sampleRate) + " Hz, " + juce::String (c.seconds) + " s, latency "
                      + juce::String (c.latency));
        const int burst = (int) (c.sampleRate * c.seconds);
        EXPECT_EQ (burst, c.burst);
        EXPECT_EQ (LoudnessModel::referenceTotalLength (burst, c.latency), c.total);
        EXPECT_EQ (LoudnessModel::bufferLength (c.sampleRate, c.latency), c.buffer);
        // The measured span, moved by the latency, ends at least one block before the end.
        EXPECT_GE (c.total, c.latency + 4 * burst + 256);
    }
}

TEST (LoudnessModel, ReferenceIsFourDecayingBurstsAndTheSameEveryTime)
{
    Model a, b;
    a.prepare();
    b.prepare();

    const auto& reference = a.model.getReference();
    const int d = a.model.getLeadIn();
    ASSERT_EQ (d, 6000);
    EXPECT_EQ (a.model.getTotalLength(), LoudnessModel::referenceTotalLength (d, a.model.getChainLatency()));
    EXPECT_EQ (reference.getNumSamples(), LoudnessModel::bufferLength (rate, a.model.getChainLatency()));

    const float* x = reference.getReadPointer (0);
    EXPECT_EQ (reference.getMagnitude (0, 0, d), 1.0f);
    EXPECT_EQ (reference.getMagnitude (0, 4 * d, reference.getNumSamples() - 4 * d), 0.0f);

    // Bursts 2 to 4 start at 1, 0.42 and 0.178 of the first; each decays with 25 ms.
    const double first = energy (x, 0, d);
    const double startLevels[] = { 1.0, 0.42, 0.178 };
    for (int burst = 1; burst < 4; ++burst)
    {
        SCOPED_TRACE ("burst " + juce::String (burst + 1));
        EXPECT_NEAR (decibels (std::sqrt (energy (x, burst * d, (burst + 1) * d) / first)),
                     decibels (startLevels[burst - 1]), 1.0);
    }
    const int span = (int) (0.025 * rate);
    EXPECT_NEAR (10.0 * std::log10 (energy (x, 0, span) / energy (x, span, 2 * span)), 20.0 / std::log (10.0), 1.0);

    // Noise minus its 3 kHz low-pass: little is left of the low end.
    double lowPass = 0.0, low = 0.0;
    const double c = std::exp (-2.0 * juce::MathConstants<double>::pi * 300.0 / rate);
    for (int i = 0; i < 4 * d; ++i)
    {
        lowPass = (lowPass - x[i]) * c + x[i];
        low += lowPass * lowPass;
    }
    EXPECT_LT (10.0 * std::log10 (low / energy (x, 0, 4 * d)), -20.0);

    for (int i = 0; i < reference.getNumSamples(); ++i)
        ASSERT_EQ (x[i], b.model.getReference().getSample (0, i)) << "sample " << i;
}

TEST (LoudnessModel, GainMakesTheProcessedReferenceAsLoudAsTheDry)
{
    struct Case
    {
        const char* name;
        std::function<void (Model&)> configure;
        float expected, tolerance;
    } cases[] = {
        { "every module off, both equalisers flat", [] (Model&) {}, 1.0f, 1e-5f },
        { "output equaliser +6 dB", [] (Model& m) { m.broadGain (m.request.outputEq, 6.0f); }, 0.5012f, 0.005f },
        { "input equaliser -6 dB", [] (Model& m) { m.broadGain (m.request.inputEq, -6.0f); }, 1.9953f, 0.02f },
        { "+54 dB is answered with -24 dB", [] (Model& m) { m.broadGain (m.request.outputEq, 54.0f, 3); }, 0.0631f, 1e-6f },
        { "-54 dB is answered with +24 dB", [] (Model& m) { m.broadGain (m.request.inputEq, -54.0f, 3); }, 15.85f, 1e-5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Model m;
        c.configure (m);
        EXPECT_NEAR (m.prepare(), c.expected, c.tolerance);
    }
}

TEST (LoudnessModel, AChangeIsMeasuredRightAfterIt)
{
    // The first burst carries the equaliser's glide; the measured bursts see the new setting.
    Model m;
    m.prepare();
    m.broadGain (m.request.outputEq, 6.0f);
    EXPECT_NEAR (m.measure(), 0.5012f, 0.01f);
}

TEST (LoudnessModel, HitLengthPicksTheReferenceOrReusesIt)
{
    Model m;
    m.request.hitLength = 0.03f;
    m.prepare();
    EXPECT_DOUBLE_EQ (m.model.getReferenceLength(), 0.06);

    struct Step
    {
        float hitLength;
        double referenceLength;
        int leadIn;
    } steps[] = {
        { 0.125f, 0.125, 6000 },
        { 0.4f, 0.25, 12000 },  // held at the longest
        { 0.22f, 0.25, 12000 }, // 12 % away: reused
        { 0.2f, 0.2, 9600 },    // 20 % away: rebuilt
        { 0.18f, 0.2, 9600 },   // 10 %
        { 0.01f, 0.06, 2880 },  // held at the shortest
    };

    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.hitLength);
        m.request.hitLength = s.hitLength;
        m.measure();
        EXPECT_NEAR (m.model.getReferenceLength(), s.referenceLength, 1e-6);
        EXPECT_EQ (m.model.getLeadIn(), s.leadIn);
        EXPECT_EQ (m.model.getTotalLength(), LoudnessModel::referenceTotalLength (s.leadIn, m.model.getChainLatency()));
    }
}

TEST (LoudnessModel, FollowsTheRequestedOrderAndIgnoresAnInvalidOne)
{
    Model m;
    m.request.chain.power[1] = 1.0f;
    m.request.chain.saturation.drive = 24.0f;
    m.request.chain.power[2] = 1.0f;
    m.request.chain.crusher.amount = 100.0f;
    m.prepare();

    auto gainFor = [&m] (uint32_t word)
    {
        m.request.order = quorvel::unpackOrder (word);
        return m.measure();
    };

    const float saturationFirst = gainFor (quorvel::packOrder ({ 0, 1, 2, 3 }));
    const float crusherFirst = gainFor (quorvel::packOrder ({ 0, 2, 1, 3 }));
    EXPECT_GT (std::abs (decibels (saturationFirst / crusherFirst)), 0.05);

    // Each measurement starts from cleared filters and modules: the same settings give the same gain.
    EXPECT_EQ (gainFor (quorvel::packOrder ({ 0, 1, 2, 3 })), saturationFirst);
    // Two slots naming the crusher: the model keeps the order it had.
    EXPECT_EQ (gainFor (0x3221u), saturationFirst);
}
