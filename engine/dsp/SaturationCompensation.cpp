/*
 * Measures how much louder or quieter the saturation makes a fixed noise burst, and reads the
 * result back by interpolation. The constructor runs the burst through SaturationModule's own
 * per-sample path for the grid of curve, drive, character and tone, and stores output RMS over
 * input RMS. lookup then only reads the finished tables. The entries are gains to be divided out,
 * which SaturationModule does when it blends.
 */
#include "engine/dsp/SaturationCompensation.h"

#include "engine/dsp/SharedPerRate.h"
#include "engine/dsp/Crossover.h"
#include "engine/dsp/SaturationModule.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace quorvel
{
namespace
{
    std::atomic<int> measurementCount { 0 };
} // namespace

std::shared_ptr<const SaturationCompensation> SaturationCompensation::forRate (double oversampledRate)
{
    return sharedPerRate<SaturationCompensation> (oversampledRate);
}

int SaturationCompensation::getMeasurementCount() noexcept { return measurementCount.load(); }

std::array<float, SaturationCompensation::burstLength> SaturationCompensation::makeBurst (double oversampledRate)
{
    std::array<float, burstLength> burst {};

    // A fixed seed makes the burst the same on each call at a given rate. The first step gives
    // 176504327430, whose bits from 16 up hold 2693242, so value is about 0.00063 and r about
    // -0.9987.
    uint64_t seed = 7;
    const double pole = std::exp (-juce::MathConstants<double>::twoPi * 3000.0 / oversampledRate);
    double lowState = 0.0;

    // Kept below the oversampled Nyquist, where the state-variable design stops being a filter.
    Crossover smoothing;
    smoothing.setCorner (std::min (21000.0, 0.45 * oversampledRate), oversampledRate);

    float peak = 0.0f;
    for (int i = 0; i < burstLength; ++i)
    {
        seed = (seed * 25214903917ull + 11ull) & ((1ull << 48) - 1ull);
        const double value = std::min ((double) (uint32_t) (seed >> 16) * 0x1p-32, 0.9999999);
        const double r = 2.0 * value - 1.0;
        lowState = (lowState - r) * pole + r;

        // Subtracting the 3 kHz low-passed copy leaves the upper part of the noise. The envelope
        // falls from 1 to about e^-6, or 0.0025, over the burst.
        const float x = smoothing.lowPass ((float) (r - lowState)) * (float) std::exp (-6.0 * i / burstLength);
        burst[(size_t) i] = x;
        peak = std::max (peak, std::abs (x));
    }

    if (peak > 0.0f)
        for (auto& x : burst)
            x *= 0.5f / peak;

    return burst;
}

SaturationCompensation::SaturationCompensation (double oversampledRate) : rate (oversampledRate)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto burst = makeBurst (oversampledRate);

    double inputPower = 0.0;
    for (const float x : burst)
        inputPower += (double) x * x;
    inputPower /= burstLength;

    SaturationModule::Shape shape;
    shape.setRate (oversampledRate);

    for (int type = 0; type < 2; ++type)
        for (int drive = 0; drive < driveSteps; ++drive)
            for (int characterStep = 0; characterStep < characterSteps; ++characterStep)
            {
                // Drive step 12 is 36 dB, a gain of about 63.1, and character step 5 is 1.0.
                shape.setCurve (type, std::pow (10.0, 3.0 * drive / 20.0), characterStep / 5.0);

                for (int toneStep = 0; toneStep < toneSteps; ++toneStep)
                {
                    shape.setTone ((float) (4 * toneStep - 12));

                    // Fresh memories for each entry keep the tail of one measurement out of the
                    // next.
                    SaturationModule::ChannelState state;
                    Crossover crossover;
                    crossover.setCorner (200.0, oversampledRate);

                    double sum = 0.0, sumOfSquares = 0.0;
                    for (const float x : burst)
                    {
                        const double y = crossover.highPass (SaturationModule::saturate (state, shape, x));
                        sum += y;
                        sumOfSquares += y * y;
                    }

                    const double mean = sum / burstLength;
                    // Taking the mean out leaves a constant offset uncounted. Rounding can push
                    // the difference just below zero, which the square root must not see.
                    const double variance = std::max (0.0, sumOfSquares / burstLength - mean * mean);
                    // Tone varies fastest, then character, then drive: drive 2, character 3, tone
                    // 4 is entry (12 + 3) * 7 + 4 = 109. lookup relies on the same layout.
                    tables[(size_t) type][(size_t) ((characterSteps * drive + characterStep) * toneSteps + toneStep)] =
                        (float) std::sqrt (variance / inputPower);
                }
            }

    ++measurementCount;
}

float SaturationCompensation::lookup (int type, float driveGain, float character, float toneDb) const noexcept
{
    // A gain of zero or less has no logarithm; -100 dB then clamps to the first drive step. A gain
    // of 2 is 6.02 dB, so d is about 2.007.
    const float driveDb = driveGain > 0.0f ? 20.0f * std::log10 (driveGain) : -100.0f;
    const float d = juce::jlimit (0.0f, (float) (driveSteps - 1), driveDb / 3.0f);
    const float h = juce::jlimit (0.0f, (float) (characterSteps - 1), 5.0f * character);
    const float t = juce::jlimit (0.0f, (float) (toneSteps - 1), (toneDb + 12.0f) / 4.0f);

    // Stopping one short of the last step keeps the upper neighbour in the table. At full drive d
    // = 12 gives dI = 11 and fd = 1, which reads step 12 alone.
    const int dI = std::min ((int) d, driveSteps - 2);
    const int hI = std::min ((int) h, characterSteps - 2);
    const int tI = std::min ((int) t, toneSteps - 2);
    const float fd = d - (float) dI, fh = h - (float) hI, ft = t - (float) tI;

    constexpr int nextCharacter = toneSteps;
    constexpr int nextDrive = characterSteps * toneSteps;
    const float* v = getTable (type).data() + (characterSteps * dI + hI) * toneSteps + tI;

    const auto lerp = [] (float a, float b, float f) { return a + (b - a) * f; };
    const auto alongTone = [&] (int offset) { return lerp (v[offset], v[offset + 1], ft); };

    // Eight neighbouring entries shrink to four along tone, two along character and one along
    // drive.
    const float low = lerp (alongTone (0), alongTone (nextCharacter), fh);
    const float high = lerp (alongTone (nextDrive), alongTone (nextDrive + nextCharacter), fh);
    return lerp (low, high, fd);
}
} // namespace quorvel
