#include "SaturationTestSignals.h"

#include "engine/dsp/Crossover.h"
#include "engine/dsp/SaturationCompensation.h"
#include "engine/dsp/SaturationModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using quorvel::SaturationCompensation;
using quorvel::SaturationModule;

namespace
{
void prepare (SaturationModule& module, double rate) { module.prepare ({ rate, 512, 2 }); }

// RMS of the band above 200 Hz, split as the module splits it.
double rmsAbove200Hz (const juce::AudioBuffer<float>& signal, double rate)
{
    double sum = 0.0;
    for (int c = 0; c < signal.getNumChannels(); ++c)
    {
        quorvel::Crossover split;
        split.setCorner (200.0, rate);
        for (int i = 0; i < signal.getNumSamples(); ++i)
        {
            const double y = split.highPass (signal.getSample (c, i));
            sum += y * y;
        }
    }
    return std::sqrt (sum / (signal.getNumSamples() * signal.getNumChannels()));
}

// A hit: noise above about 1 kHz with a 10 ms exponential decay, after 10 ms of silence.
juce::AudioBuffer<float> makeDrumBurst (double rate, int seed)
{
    juce::AudioBuffer<float> burst (2, (int) (0.15 * rate));
    burst.clear();
    juce::Random random (seed);
    const double pole = std::exp (-juce::MathConstants<double>::twoPi * 1000.0 / rate);
    const int start = (int) (0.01 * rate);

    for (int c = 0; c < 2; ++c)
    {
        double low = 0.0;
        for (int i = start; i < burst.getNumSamples(); ++i)
        {
            const double white = 2.0 * random.nextDouble() - 1.0;
            low = (low - white) * pole + white;
            burst.setSample (c, i, (float) ((white - low) * std::exp (-(i - start) / (0.01 * rate))));
        }
    }
    return burst;
}

// Power over six time constants, the span the table's own burst decays through.
double burstLevel (const juce::AudioBuffer<float>& burst, double samplesPerTimeConstant)
{
    double energy = 0.0;
    for (int c = 0; c < burst.getNumChannels(); ++c)
        for (int i = 0; i < burst.getNumSamples(); ++i)
            energy += (double) burst.getSample (c, i) * burst.getSample (c, i);
    return std::sqrt (energy / burst.getNumChannels() / (6.0 * samplesPerTimeConstant));
}
} // namespace

TEST (SaturationCompensation, TablesAreSharedPerRateAndRebuiltOnlyForANewRate)
{
    // Rates no other test uses, so that nothing else holds their tables.
    SaturationModule first, second;

    const int before = SaturationCompensation::getMeasurementCount();
    prepare (first, 37800.0);
    EXPECT_EQ (SaturationCompensation::getMeasurementCount(), before + 1);
    EXPECT_EQ (first.getCompensationRate(), 75600.0);

    prepare (first, 37800.0);
    prepare (second, 37800.0); // as the loudness model's own chain does
    EXPECT_EQ (SaturationCompensation::getMeasurementCount(), before + 1);

    prepare (first, 41000.0);
    EXPECT_EQ (SaturationCompensation::getMeasurementCount(), before + 2);
    EXPECT_EQ (first.getCompensationRate(), 82000.0);

    prepare (second, 37800.0); // still its own, shared table
    prepare (second, 41000.0);
    EXPECT_EQ (SaturationCompensation::getMeasurementCount(), before + 2);
}

TEST (SaturationCompensation, ConcurrentFirstRequestsMeasureOnce)
{
    const int before = SaturationCompensation::getMeasurementCount();
    std::shared_ptr<const SaturationCompensation> tables[4];
    {
        std::thread threads[4];
        for (int i = 0; i < 4; ++i)
            threads[i] = std::thread ([&tables, i] { tables[i] = SaturationCompensation::forRate (70000.0); });
        for (auto& t : threads)
            t.join();
    }
    EXPECT_EQ (SaturationCompensation::getMeasurementCount(), before + 1);
    for (const auto& t : tables)
        EXPECT_EQ (t.get(), tables[0].get());
}

TEST (SaturationCompensation, BurstStaysAFilteredBurstAtLowRates)
{
    // Below 46.7 kHz (twice a 23.3 kHz host rate) the 21 kHz smoothing corner would sit at or past
    // 0.45 of the rate; it is held there, below Nyquist, so the burst stays finite.
    for (const double oversampled : { 16000.0, 32000.0, 44100.0, 88200.0, 192000.0 })
    {
        SCOPED_TRACE (oversampled);
        const auto burst = SaturationCompensation::makeBurst (oversampled);
        float peak = 0.0f;
        bool finite = true;
        for (const float x : burst)
        {
            finite = finite && std::isfinite (x);
            peak = std::max (peak, std::abs (x));
        }
        EXPECT_TRUE (finite);
        EXPECT_FLOAT_EQ (peak, 0.5f);

        // Its first half holds most of the energy: the decay e^(-6 i / 1024) leaves 1 - e^-6 in it.
        double early = 0.0, all = 0.0;
        for (size_t i = 0; i < burst.size(); ++i)
        {
            all += (double) burst[i] * burst[i];
            early += i < burst.size() / 2 ? (double) burst[i] * burst[i] : 0.0;
        }
        EXPECT_GT (early / all, 0.98);
    }

    for (const double host : { 8000.0, 16000.0, 22050.0 })
    {
        SCOPED_TRACE (host);
        const auto tables = SaturationCompensation::forRate (2.0 * host);
        for (const int type : { 0, 1 })
            for (const float v : tables->getTable (type))
                ASSERT_TRUE (std::isfinite (v) && v > 0.0f && v < 2.0f) << v;
    }
}

TEST (SaturationCompensation, DrumBurstKeepsItsLoudnessAbove200HzAcrossTheDriveRange)
{
    // The table makes the band above 200 Hz of its own burst exactly as loud as the burst at its grid
    // points. Another hit at the same level but with its own noise, decay and spectrum drives the
    // curves a little differently: the promise is about 1 dB for a hit of the calibration level. (At a
    // different level the compensation is off by the curve's change of gain with level, up to several
    // dB at high drive; the auto gain answers for that.)
    constexpr double rate = 48000.0;
    struct Case
    {
        const char* name;
        int type;
        float character, tone;
    } cases[] = {
        { "Tube", 0, 0.0f, 0.0f },      { "Tube", 0, 30.0f, 0.0f },        { "Tube", 0, 100.0f, 0.0f },
        { "Tube, bright", 0, 30.0f, 12.0f }, { "Tube, dark", 0, 30.0f, -12.0f },
        { "Tape", 1, 0.0f, 0.0f },      { "Tape", 1, 30.0f, 0.0f },        { "Tape", 1, 100.0f, 0.0f },
        { "Tape, bright", 1, 30.0f, 12.0f }, { "Tape, dark", 1, 30.0f, -12.0f },
    };

    const auto calibration = SaturationCompensation::makeBurst (2.0 * rate);
    juce::AudioBuffer<float> calibrationBuffer (1, (int) calibration.size());
    for (size_t i = 0; i < calibration.size(); ++i)
        calibrationBuffer.setSample (0, (int) i, calibration[i]);
    const double calibrationLevel = burstLevel (calibrationBuffer, SaturationCompensation::burstLength / 6.0);

    auto input = makeDrumBurst (rate, 17);
    input.applyGain ((float) (calibrationLevel / burstLevel (input, 0.01 * rate)));
    const double inputLevel = rmsAbove200Hz (input, rate);

    SaturationModule module;

    for (const auto& c : cases)
        for (float drive = 0.0f; drive <= 36.0f; drive += 4.5f) // on and between the 3 dB grid steps
        {
            SCOPED_TRACE (juce::String (c.name) + ", character " + juce::String (c.character) + ", drive "
                          + juce::String (drive));
            SaturationModule::Settings settings;
            settings.type = (float) c.type;
            settings.character = c.character;
            settings.tone = c.tone;
            settings.drive = drive;
            module.setSettings (settings);
            prepare (module, rate);
            module.reset();

            auto output = input;
            quorvel::test::processInBlocks (module, output, 512);
            EXPECT_NEAR (20.0 * std::log10 (rmsAbove200Hz (output, rate) / inputLevel), 0.0, 1.0);
        }
}
