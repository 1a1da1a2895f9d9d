/*
 * Crushes the signal above 300 Hz by sample-holding and rounding it, adds the dry low band back,
 * then applies a low-pass and a high-pass that fade in on opposite sides of centre. For each
 * block, process sets the smoothing targets and works in chunks of up to 16 samples: it fills the
 * per-sample arrays that all channels share, then passes the channels in twos to processPair,
 * which reads them. Held samples and filter memories carry over between chunks. prepare has to run
 * first, because it sizes that state per channel.
 */
#include "engine/dsp/CrusherModule.h"

#include "engine/dsp/Smoothstep.h"

#include <algorithm>
#include <cmath>

namespace quorvel
{
namespace
{
    constexpr double crossoverFrequency = 300.0;

    using Lanes = juce::dsp::SIMDRegister<float>;
    constexpr size_t laneCount = Lanes::SIMDNumElements;
    static_assert (laneCount >= 4, "two channels of two bands need four lanes");
    constexpr size_t laneAlignment = Lanes::SIMDRegisterSize;

    // The first-order filters' gain, as the framework's first-order TPT filter computes it.
    float firstOrderGain (float cutoff, double sampleRate) noexcept
    {
        // The tangent climbs steeply towards half the sample rate, so the cutoffs passed in are
        // held to 0.45 of the rate, where g is about 6.31 and the result about 0.86.
        const auto g = (float) std::tan (juce::MathConstants<double>::pi * cutoff / sampleRate);
        return g / (1.0f + g);
    }

    // Lanes 2 and 3 (the high band) set, the others clear, or the reverse.
    Lanes::vMaskType highBandMask (bool high) noexcept
    {
        alignas (laneAlignment) uint32_t bits[laneCount] {};
        bits[2] = bits[3] = 0xffffffffu;
        if (! high)
            for (auto& b : bits)
                b = ~b;
        return Lanes::vMaskType::fromRawArray (bits);
    }

    // Values read from float parameters come back the same block after block; only a real change
    // restarts a glide.
    template <typename Smoothed>
    void glideTo (Smoothed& smoothed, float target, bool snap) noexcept
    {
        if (snap)
            smoothed.setCurrentAndTargetValue (target);
        else if (! juce::approximatelyEqual (target, smoothed.getTargetValue()))
            smoothed.setTargetValue (target);
    }
} // namespace

CrusherModule::CrusherModule() = default;

void CrusherModule::setTargets (bool snap) noexcept
{
    const float a = intensity / 100.0f * settings.amount / 100.0f;
    const float b = settings.balance / 100.0f;
    const float f = settings.filter / 100.0f;

    // Both reductions are at full strength at balance 50 %, and moving away from it weakens one of
    // them: with a = 1 the centre gives 3 bits and 1500 Hz, balance 0 keeps 16 bits and balance
    // 100 keeps 48000 Hz.
    glideTo (bits, 16.0f - 13.0f * std::min (2.0f * b, 1.0f) * a, snap);
    glideTo (rate, 48000.0f * std::pow (0.03125f, std::min (2.0f * (1.0f - b), 1.0f) * a), snap);
    // The cutoffs move geometrically, the low-pass down to 500 Hz at f = -1 and the high-pass up
    // to 8000 Hz at f = 1. Targets must stay above zero for the multiplicative smoothing.
    glideTo (lowPassCutoff, std::min (maxFrequency, f < 0.0f ? 20000.0f * std::pow (0.025f, -f) : 20000.0f), snap);
    glideTo (highPassCutoff, std::min (maxFrequency, f > 0.0f ? 20.0f * std::pow (400.0f, f) : 20.0f), snap);
    glideTo (wetFade, smoothstep (a / 0.02f), snap);
    glideTo (active, a > 0.0f ? 1.0f : 0.0f, snap);
    glideTo (lowPassFade, smoothstep (-f / 0.02f), snap);
    glideTo (highPassFade, smoothstep (f / 0.02f), snap);
}

void CrusherModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    maxFrequency = (float) (0.45 * sampleRate);

    const auto channels = (size_t) spec.numChannels;
    held.assign (channels, 0.0f);
    pairs.assign ((channels + 1) / 2, ChannelPair {});
    crossover.setCorner (crossoverFrequency, sampleRate);

    const int rampSteps = (int) std::floor (0.03 * sampleRate);
    for (auto* smoothed : { &bits, &rate, &lowPassCutoff, &highPassCutoff })
        smoothed->reset (rampSteps);
    for (auto* smoothed : { &wetFade, &active, &lowPassFade, &highPassFade })
        smoothed->reset (rampSteps);
    snapToTargets();
    reset();
}

void CrusherModule::snapToTargets()
{
    setTargets (true);
    // process refreshes these gains only while a cutoff is gliding, and a snapped smoother is not,
    // so they must be set here.
    lowPassGain = firstOrderGain (lowPassCutoff.getCurrentValue(), sampleRate);
    highPassGain = firstOrderGain (highPassCutoff.getCurrentValue(), sampleRate);
}

void CrusherModule::reset()
{
    // A full phase makes the very next sample a take, so the output does not begin by holding the
    // zeros in held.
    holdPhase = 1.0f;
    std::fill (held.begin(), held.end(), 0.0f);
    std::fill (pairs.begin(), pairs.end(), ChannelPair {});
}

void CrusherModule::process (juce::AudioBuffer<float>& buffer)
{
    const juce::ScopedNoDenormals noDenormals;

    setTargets (false);

    const int channels = std::min (buffer.getNumChannels(), (int) held.size());
    const int numSamples = buffer.getNumSamples();
    float* const* data = buffer.getArrayOfWritePointers();
    const float hostRate = (float) sampleRate;
    float lastBits = -1.0f, q = 1.0f, lastRate = -1.0f, step = 0.0f;

    for (int start = 0; start < numSamples; start += chunkLength)
    {
        const int length = std::min (chunkLength, numSamples - start);

        // skip returns the value at the end of the chunk, so a filter gain is constant within a
        // chunk while the fades move every sample.
        if (lowPassCutoff.isSmoothing())
            lowPassGain = firstOrderGain (lowPassCutoff.skip (length), sampleRate);
        if (highPassCutoff.isSmoothing())
            highPassGain = firstOrderGain (highPassCutoff.skip (length), sampleRate);

        for (int i = 0; i < length; ++i)
        {
            const float b = bits.getNextValue();
            wet[i] = wetFade.getNextValue();
            on[i] = active.getNextValue();
            lowMix[i] = lowPassFade.getNextValue();
            highMix[i] = highPassFade.getNextValue();
            const float r = rate.getNextValue();

            // Recomputed only while gliding.
            if (b != lastBits)
            {
                lastBits = b;
                // q counts steps per unit of amplitude: 3 bits give 4, so 0.3 is rounded to 0.25,
                // and 16 bits give 32768.
                q = std::exp2 (b - 1.0f);
            }
            if (r != lastRate)
            {
                lastRate = r;
                // The part of a hold period that one host sample covers: 1500 Hz on a 48000 Hz
                // host gives 1/32, a take every 32 samples. With the cap at 1, a single
                // subtraction per take is enough.
                step = std::min (r / hostRate, 1.0f);
            }
            steps[i] = q;
            holdPhase += step;
            take[i] = holdPhase >= 1.0f;
            if (take[i])
                holdPhase -= 1.0f;
        }

        for (int c = 0; c < channels; c += 2)
            processPair (c, data[c] + start, c + 1 < channels ? data[c + 1] + start : nullptr, length);
    }
}

// Two channels (second may be null) through the crushing, the crossover and the bipolar filter: the
// arithmetic of each lane is that of one channel on its own.
void CrusherModule::processPair (int firstChannel, float* first, float* second, int length) noexcept
{
    auto& pair = pairs[(size_t) firstChannel / 2];
    float* const samples[2] = { first, second };
    // Filled lane by lane below; lanes past the fourth, on wider registers, only need to be finite.
    alignas (laneAlignment) float split[chunkLength][laneCount];
    if constexpr (laneCount > 4)
        for (auto& row : split)
            std::fill (std::begin (row) + 4, std::end (row), 0.0f);

    // Lanes 0 and 1 take the dry input (the low band), lanes 2 and 3 the crushed one (the high band).
    for (int lane = 0; lane < 2; ++lane)
    {
        if (samples[lane] == nullptr)
        {
            // split starts uninitialised, and whatever these lanes hold would enter the filter
            // memories.
            for (int i = 0; i < length; ++i)
                split[i][lane] = split[i][2 + lane] = 0.0f;
            continue;
        }
        float h = held[(size_t) (firstChannel + lane)];
        for (int i = 0; i < length; ++i)
        {
            const float x = samples[lane][i];
            // Between takes h keeps its old value, so a gliding step size reaches the output only
            // at the next take.
            if (take[i])
                h = std::round (x * steps[i]) / steps[i];
            split[i][lane] = x;
            split[i][2 + lane] = x + wet[i] * (h - x);
        }
        held[(size_t) (firstChannel + lane)] = h;
    }

    const auto a1 = Lanes::expand (crossover.a1), a2 = Lanes::expand (crossover.a2), a3 = Lanes::expand (crossover.a3);
    const auto k = Lanes::expand (Crossover::k), two = Lanes::expand (2.0f);
    const auto highLanes = highBandMask (true), lowLanes = highBandMask (false);

    // One trapezoidal state-variable stage on all four lanes: the low-pass output in the low lanes,
    // the high-pass output in the high lanes.
    const auto stage = [&] (Lanes& band, Lanes& low, Lanes x) noexcept
    {
        // t, m and l all need the old state, so band and low may be overwritten only after them.
        const auto t = x - low;
        const auto m = a1 * band + a2 * t;
        const auto l = low + a2 * band + a3 * t;
        band = two * m - band;
        low = two * l - low;
        return ((x - k * m - l) & highLanes) + (l & lowLanes);
    };

    Lanes band1 = pair.stage1Band, low1 = pair.stage1Low, band2 = pair.stage2Band, low2 = pair.stage2Low;
    for (int i = 0; i < length; ++i)
        stage (band2, low2, stage (band1, low1, Lanes::fromRawArray (split[i]))).copyToRawArray (split[i]);
    pair.stage1Band = band1;
    pair.stage1Low = low1;
    pair.stage2Band = band2;
    pair.stage2Low = low2;

    // The two bands summed and faded in by the amount, in lanes 0 and 1.
    for (int i = 0; i < length; ++i)
        for (int lane = 0; lane < 2; ++lane)
        {
            const float x = samples[lane] != nullptr ? samples[lane][i] : 0.0f;
            // The summed bands differ in phase from the dry input even without crushing, so on[i]
            // fades between the two; at 0 the output is x itself.
            split[i][lane] = x + on[i] * ((split[i][2 + lane] + split[i][lane]) - x);
        }

    const auto lowGain = Lanes::expand (lowPassGain), highGain = Lanes::expand (highPassGain);
    Lanes lowMemory = pair.lowPassMemory, highMemory = pair.highPassMemory;
    for (int i = 0; i < length; ++i)
    {
        const auto u = Lanes::fromRawArray (split[i]);
        // Both filters run even when their mix is 0, which keeps their memories in step with the
        // signal for the next fade.
        const auto lowV = lowGain * (u - lowMemory);
        const auto lowPassed = lowV + lowMemory;
        lowMemory = lowPassed + lowV;
        const auto v = u + Lanes::expand (lowMix[i]) * (lowPassed - u);

        const auto highV = highGain * (v - highMemory);
        const auto highY = highV + highMemory;
        // highY is the low-passed part and v - highY the high-pass output, so the mix below
        // subtracts a growing share of highY from v.
        highMemory = highY + highV;
        (v + Lanes::expand (highMix[i]) * ((v - highY) - v)).copyToRawArray (split[i]);
    }
    pair.lowPassMemory = lowMemory;
    pair.highPassMemory = highMemory;

    for (int lane = 0; lane < 2; ++lane)
        if (samples[lane] != nullptr)
            for (int i = 0; i < length; ++i)
                samples[lane][i] = split[i][lane];
}
} // namespace quorvel
