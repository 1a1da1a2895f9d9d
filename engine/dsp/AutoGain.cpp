#include "engine/dsp/AutoGain.h"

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
    holdOff = (int) (rate * 0.03);
    look = std::min ((int) (rate * 0.0005), latency);
    maxHitLength = (int64_t) (rate * 1.5);
    minHitSpacing = (int64_t) (rate * 0.02);
    windowLength = (int64_t) (rate * 8.0);
    windowCount = 0;
    previousWindowPeak = currentWindowPeak = 0.0f;
    kWeighting (inputWeighting, rate);
    kWeighting (outputWeighting, rate);
    hitLevel = 0.5f;
    hitLength = 0.125;
    reset();
}

void AutoGain::reset()
{
    follower.reset();
    inputWeighting.clear();
    outputWeighting.clear();
    armed = true;
    sinceOnset = 0;
    inputCount = 0;
    lastHitStart = 0;
    evaluationDue = -1;
    inputEnergy = previousHitEnergy = 0.0;
    runningPeak = 0.0f;
    // The gain glide is not built yet: the gain stays at unity.
    appliedGain = 1.0f;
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
        ++sinceOnset;

        bool onset = false;
        if (armed)
        {
            if (follower.fast > onsetFloor && follower.fast > 2.0f * follower.slow)
            {
                onset = true;
                armed = false;
                sinceOnset = 0;
            }
        }
        else if ((follower.fast < 1.2f * follower.slow || follower.fast < onsetFloor) && sinceOnset > holdOff)
        {
            armed = true;
        }

        const int64_t elapsed = inputCount - lastHitStart;
        if (((onset && elapsed >= minHitSpacing) || elapsed >= maxHitLength) && evaluationDue < 0)
            finishHit (onset, elapsed);

        if (++windowCount >= windowLength)
        {
            windowCount = 0;
            previousWindowPeak = currentWindowPeak;
            currentWindowPeak = 0.0f;
        }

        inputEnergy += sumSquares / divisor;
        runningPeak = std::max (runningPeak, peak);
        ++inputCount;
    }
}

void AutoGain::finishHit (bool atOnset, int64_t elapsed) noexcept
{
    // A hit quieter than a mean square of 1e-7 over 20 ms is silence and moves neither figure.
    if (inputEnergy > (double) minHitSpacing * 1e-7)
    {
        currentWindowPeak = std::max (currentWindowPeak, runningPeak);
        hitLevel = std::max (currentWindowPeak, previousWindowPeak);
        if (atOnset)
            hitLength += 0.25 * ((double) elapsed / sampleRate - hitLength);
    }

    previousHitEnergy = inputEnergy;
    inputEnergy = 0.0;
    runningPeak = 0.0f;
    lastHitStart = inputCount;
    evaluationDue = inputCount + latency - look;
}

// The per-sample gain is not built yet.
void AutoGain::process (juce::AudioBuffer<float>&) noexcept {}
} // namespace quorvel
