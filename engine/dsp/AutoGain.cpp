#include "engine/dsp/AutoGain.h"

#include "engine/dsp/OnePole.h"

#include <algorithm>
#include <cmath>

namespace quorvel
{
namespace
{
    // -80 dBFS: the fast envelope must be above it for an onset. Once it has fallen below, the hit is
    // over even when both envelopes released together (clicks shorter than the slow attack).
    constexpr float onsetFloor = 0.0001f;

} // namespace

void AutoGain::prepare (double rate, int chainLatency)
{
    sampleRate = rate;
    latency = chainLatency;
    follower.prepare (rate);
    analysis.holdOff = (int) (rate * 0.03);
    analysis.look = std::min ((int) (rate * 0.0005), latency);
    analysis.maxHitLength = (int64_t) (rate * 1.5);
    analysis.minHitSpacing = (int64_t) (rate * 0.02);
    analysis.windowLength = (int64_t) (rate * 8.0);
    analysis.windowCount = 0;
    analysis.previousWindowPeak = analysis.currentWindowPeak = 0.0f;
    kWeighting (inputWeighting, rate);
    kWeighting (outputWeighting, rate);
    applyCoefficient = onePole (rate, 0.0001);
    fastCoefficient = onePole (rate, 0.02);
    slowCoefficient = onePole (rate, 1.0);
    smoothedInputEnergy = smoothedOutputEnergy = 0.0;
    correction = 1.0f;
    gainAtEvaluation = modelGainSmoothed = targetGain;
    analysis.hitLevel = 0.5f;
    analysis.hitLength = 0.125;
    reset();
}

void AutoGain::reset()
{
    follower.reset();
    inputWeighting.clear();
    outputWeighting.clear();
    analysis.armed = true;
    analysis.sinceOnset = 0;
    analysis.inputCount = outputCount = 0;
    analysis.lastHitStart = lastEvaluation = 0;
    analysis.evaluationDue = -1;
    analysis.inputEnergy = outputEnergy = analysis.previousHitEnergy = 0.0;
    analysis.runningPeak = 0.0f;
    modelGainSmoothed = targetGain;
    appliedGain = enabled ? limited (targetGain * correction) : 1.0f;
}

void AutoGain::analyseInput (const juce::AudioBuffer<float>& buffer) noexcept
{
    const int channels = buffer.getNumChannels();
    const int numSamples = buffer.getNumSamples();
    const float* const* data = buffer.getArrayOfReadPointers();
    const int weighted = std::min (channels, KWeightingFilter::maxChannels);
    const double divisor = (double) std::max (1, channels);

    for (int j = 0; j < numSamples; ++j)
    {
        double sumSquares = 0.0;
        float peak = 0.0f;

        for (int c = 0; c < weighted; ++c)
        {
            const float x = data[c][j];
            const double y = inputWeighting.process (c, (double) x);
            sumSquares += y * y;
            peak = std::max (peak, std::abs (x));
        }
        for (int c = weighted; c < channels; ++c)
        {
            const float x = data[c][j];
            sumSquares += (double) x * (double) x;
            peak = std::max (peak, std::abs (x));
        }

        follower.process (peak);
        // Counted only as far as the hold-off, so that a long silence cannot overflow it.
        if (analysis.sinceOnset <= analysis.holdOff)
            ++analysis.sinceOnset;

        bool onset = false;
        if (analysis.armed)
        {
            if (follower.fast > onsetFloor && follower.fast > 2.0f * follower.slow)
            {
                onset = true;
                analysis.armed = false;
                analysis.sinceOnset = 0;
            }
        }
        else if ((follower.fast < 1.2f * follower.slow || follower.fast < onsetFloor) && analysis.sinceOnset > analysis.holdOff)
        {
            analysis.armed = true;
        }

        const int64_t elapsed = analysis.inputCount - analysis.lastHitStart;
        if (((onset && elapsed >= analysis.minHitSpacing) || elapsed >= analysis.maxHitLength) && analysis.evaluationDue < 0)
            finishHit (onset, elapsed);

        if (++analysis.windowCount >= analysis.windowLength)
        {
            analysis.windowCount = 0;
            analysis.previousWindowPeak = analysis.currentWindowPeak;
            analysis.currentWindowPeak = 0.0f;
        }

        analysis.inputEnergy += sumSquares / divisor;
        analysis.runningPeak = std::max (analysis.runningPeak, peak);
        ++analysis.inputCount;
    }
}

void AutoGain::finishHit (bool atOnset, int64_t elapsed) noexcept
{
    // A hit quieter than a mean square of 1e-7 over 20 ms is silence and moves neither figure.
    if (analysis.inputEnergy > (double) analysis.minHitSpacing * 1e-7)
    {
        analysis.currentWindowPeak = std::max (analysis.currentWindowPeak, analysis.runningPeak);
        analysis.hitLevel = std::max (analysis.currentWindowPeak, analysis.previousWindowPeak);
        if (atOnset)
            analysis.hitLength += 0.25 * ((double) elapsed / sampleRate - analysis.hitLength);
    }

    analysis.previousHitEnergy = analysis.inputEnergy;
    analysis.inputEnergy = 0.0;
    analysis.runningPeak = 0.0f;
    analysis.lastHitStart = analysis.inputCount;
    analysis.evaluationDue = analysis.inputCount + latency - analysis.look;
}

void AutoGain::evaluateHit() noexcept
{
    const double floor = (double) analysis.minHitSpacing * 1e-7;
    if (analysis.previousHitEnergy > floor && outputEnergy > floor)
    {
        // Evidence fades over 8 s and with any movement of the model gain; a hit heard across a move of
        // more than 1 dB says nothing about the gain and is left out.
        const double movedDb = 20.0 * std::log10 ((double) modelGainSmoothed / (double) gainAtEvaluation);
        const double decay = std::exp (-(double) (outputCount - lastEvaluation) / (8.0 * sampleRate)
                                       - std::abs (movedDb) / 6.0);
        const bool keep = std::abs (movedDb) <= 1.0;
        smoothedInputEnergy = decay * smoothedInputEnergy + (keep ? analysis.previousHitEnergy : 0.0);
        smoothedOutputEnergy = decay * smoothedOutputEnergy + (keep ? outputEnergy : 0.0);
        if (smoothedInputEnergy > 0.0 && smoothedOutputEnergy > 0.0)
            correction = std::clamp ((float) std::sqrt (smoothedInputEnergy / smoothedOutputEnergy), 0.251f, 3.98f);
    }

    outputEnergy = 0.0;
    analysis.evaluationDue = -1;
    lastEvaluation = outputCount;
    gainAtEvaluation = modelGainSmoothed;
}

void AutoGain::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const int channels = buffer.getNumChannels();
    const int numSamples = buffer.getNumSamples();
    float* const* data = buffer.getArrayOfWritePointers();
    const int weighted = std::min (channels, KWeightingFilter::maxChannels);
    const double divisor = (double) std::max (1, channels);
    const float glide = fastGlide ? fastCoefficient : slowCoefficient;

    for (int j = 0; j < numSamples; ++j)
    {
        if (analysis.evaluationDue >= 0 && outputCount >= analysis.evaluationDue)
            evaluateHit();

        modelGainSmoothed = targetGain + (modelGainSmoothed - targetGain) * glide;

        double sumSquares = 0.0;
        for (int c = 0; c < weighted; ++c)
        {
            const double y = outputWeighting.process (c, (double) data[c][j]);
            sumSquares += y * y;
        }
        for (int c = weighted; c < channels; ++c)
            sumSquares += (double) data[c][j] * (double) data[c][j];

        // Measured before the gain but weighted by the model gain: the correction is what the model misses.
        outputEnergy += (double) modelGainSmoothed * (double) modelGainSmoothed * sumSquares / divisor;

        const float goal = enabled ? limited (correction * modelGainSmoothed) : 1.0f;
        appliedGain = goal + (appliedGain - goal) * applyCoefficient;
        ++outputCount;

        for (int c = 0; c < channels; ++c)
            data[c][j] *= appliedGain;
    }
}
} // namespace quorvel
