/*
 * Finds the gain that cancels the loudness change a set of stage settings makes. prepare readies
 * the stages, sizes both buffers and builds the reference; each measure copies that reference into
 * work, takes its weighted energy, runs it through the stages in place and takes the energy again.
 * Both share the buffers, filter and stage state, so calls must not overlap.
 */
#include "engine/dsp/LoudnessModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quorvel
{
namespace
{
    // bufferLength sizes the buffers for longestHit, so clamping to it lets measure rebuild the
    // reference without outgrowing them.
    constexpr double shortestHit = 0.06, longestHit = 0.25;
    constexpr float quietestHit = 0.001f, loudestHit = 1.0f;
    constexpr double lowestGain = 0.0631, highestGain = 15.85; // -24 and +24 dB

    // Clamps that also send NaN to the lower limit, so a broken input never reaches the buffers.
    double clampedLength (double seconds) noexcept
    {
        if (! (seconds >= shortestHit))
            return shortestHit;
        return std::min (seconds, longestHit);
    }

    float clampedLevel (float level) noexcept
    {
        if (! (level >= quietestHit))
            return quietestHit;
        return std::min (level, loudestHit);
    }
} // namespace

int LoudnessModel::referenceTotalLength (int burstLength, int latency) noexcept
{
    // A whole number of blocks, with more than one and at most two to spare: four bursts of 6000
    // samples without latency give 94 * 256 + 256 = 24320.
    return (latency + 4 * burstLength + blockLength) / blockLength * blockLength + blockLength;
}

int LoudnessModel::bufferLength (double rate, int latency) noexcept
{
    return latency + 2 * blockLength + 4 * (int) (longestHit * rate);
}

void LoudnessModel::apply (const Request& request) noexcept
{
    inputEq.setSettings (request.inputEq);
    chain.setSettings (request.chain);
    chain.setOrder (request.order);
    outputEq.setSettings (request.outputEq);
}

void LoudnessModel::prepare (double rate, const Request& request)
{
    sampleRate = rate;
    // The settings go in first, because the chain's prepare takes the starting state of its fades
    // from the power switches.
    apply (request);
    const juce::dsp::ProcessSpec spec { rate, (juce::uint32) blockLength, 1 };
    inputEq.prepare (spec);
    chain.prepare (spec);
    outputEq.prepare (spec);
    kWeighting (weighting, rate);

    const int size = bufferLength (rate, chain.getTotalLatency());
    if (reference.getNumSamples() != size)
    {
        reference.setSize (1, size);
        work.setSize (1, size);
    }
    buildReference (request.hitLength);
}

void LoudnessModel::buildReference (double seconds) noexcept
{
    seconds = clampedLength (seconds);
    referenceLength = seconds;
    const int d = (int) (sampleRate * seconds);
    totalLength = referenceTotalLength (d, chain.getTotalLatency());
    leadIn = d;
    reference.clear();

    // White noise from a fixed xorshift seed minus its 3 kHz low-pass: the bright noise of a clap or a hat.
    const double lowPass = std::exp (-2.0 * juce::MathConstants<double>::pi * 3000.0 / sampleRate);
    const double decay = std::exp (-1.0 / (0.025 * sampleRate));
    constexpr double burstLevels[] = { 1.0, 1.0, 0.42, 0.178 };

    uint32_t x = 12345u;
    double lp = 0.0;
    float* out = reference.getWritePointer (0);

    // x and lp run on from burst to burst, so the noise differs each time, while the amplitude
    // starts afresh.
    for (int b = 0; b < 4; ++b)
    {
        double amplitude = burstLevels[b];
        for (int k = 0; k < d; ++k)
        {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            const double r = (double) static_cast<int32_t> (x) * (1.0 / 2147483648.0);
            lp = (lp - r) * lowPass + r;
            out[b * d + k] = (float) ((r - lp) * amplitude);
            amplitude *= decay;
        }
    }

    // Scaling by the first burst's peak brings that burst to 1, so hitLevel later becomes its
    // peak.
    const float peak = reference.getMagnitude (0, 0, d);
    if (peak > 0.0f)
        reference.applyGain (0, 0, 4 * d, 1.0f / peak);
}

double LoudnessModel::weightedEnergy (int weightedUpTo, int measuredFrom) noexcept
{
    weighting.clear();
    const float* samples = work.getReadPointer (0);
    double energy = 0.0;
    // The filter also runs over the samples that are not counted, so its state at measuredFrom
    // reflects the signal before it.
    for (int i = 0; i < weightedUpTo; ++i)
    {
        const double y = weighting.process (0, (double) samples[i]);
        if (i >= measuredFrom)
            energy += y * y;
    }
    return energy;
}

float LoudnessModel::measure (const Request& request) noexcept
{
    const juce::ScopedNoDenormals noDenormals;
    ++measurementCount;

    float gain = 1.0f;
    if (reference.getNumSamples() > 0)
    {
        const double length = clampedLength (request.hitLength);
        // A reference within 15 % is kept: one built for 0.125 s serves hits from about 0.106 to
        // 0.144 s.
        if (std::abs (length / referenceLength - 1.0) > 0.15)
            buildReference (length);

        apply (request);
        inputEq.reset();
        chain.reset();
        outputEq.reset();

        // Whatever the current prefix of the work buffer holds is overwritten; the rest stays silent.
        work.copyFrom (0, 0, reference, 0, 0, totalLength);
        work.applyGain (0, 0, totalLength, clampedLevel (request.hitLevel));

        const int latency = chain.getTotalLatency();
        // Longer than three bursts, thanks to the spare blocks. Both energy windows have this
        // length, so their ratio needs no normalising.
        const int measured = totalLength - leadIn - latency - blockLength;

        // The first burst only primes the modules that follow each hit; bursts 2 to 4 and the tail count.
        const double dry = weightedEnergy (leadIn + measured, leadIn);

        // The stages overwrite work, which is why dry is taken before this loop.
        for (int offset = 0; offset < totalLength; offset += blockLength)
        {
            juce::AudioBuffer<float> block (work.getArrayOfWritePointers(), 1, offset, blockLength);
            inputEq.process (block);
            chain.process (block);
            outputEq.process (block);
        }

        // Shifted by the chain latency, the window covers the same bursts as dry.
        const double wet = weightedEnergy (leadIn + latency + measured, leadIn + latency);

        // Energy goes with the square of level, so four times the energy gives a gain of 0.5.
        // Silent or non-finite output leaves it at 1.
        if (dry > 0.0 && wet > 1e-20 && std::isfinite (wet))
            gain = (float) juce::jlimit (lowestGain, highestGain, std::sqrt (dry / wet));
    }

    return gain;
}
} // namespace quorvel
