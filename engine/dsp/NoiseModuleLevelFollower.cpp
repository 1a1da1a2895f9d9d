#include "engine/dsp/NoiseModule.h"

#include "engine/dsp/OnePole.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace quorvel
{
namespace
{
    constexpr float quietFloor = 0.0001f;         // -80 dB: below this the detector sees no hit
    constexpr float onsetRatio = 1.9952623f;      // +6 dB
    constexpr float tailStartDrop = 40.0f;        // dB below the hit peak at which the tail fades out
    constexpr float maximumDrop = 60.0f;

    float decibelsToGain (float decibels) noexcept
    {
        return std::exp (decibels * 0.11512925f); // ln(10) / 20
    }
} // namespace

void NoiseModule::LevelFollower::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    blockLength = std::max (1, (int) (0.0005 * sampleRate));
    detector.prepare (sampleRate);

    release = onePole (sampleRate, 0.01);
    dropSmoothing = 1.0f - onePole (sampleRate, 0.02);
    gainSmoothing = 1.0f - onePole (sampleRate, 0.001);
    tailDecay = onePole (sampleRate, 0.02);
    referenceRise = 1.0f - onePole (sampleRate, 0.05);

    attackMsSet = -1.0f;
    lengthPercentSet = -1000.0f;
    reset();
}

void NoiseModule::LevelFollower::setParameters (float attackMs, float lengthPercent) noexcept
{
    if (attackMs != attackMsSet)
    {
        attackMsSet = attackMs;
        attack = onePole (sampleRate, attackMs * 0.001);
    }

    if (lengthPercent != lengthPercentSet)
    {
        lengthPercentSet = lengthPercent;
        length = std::abs (lengthPercent) < 0.05f ? 0.0f : juce::jlimit (-1.0f, 1.0f, lengthPercent / 100.0f);
        tailLength = (float) std::max (1.0, sampleRate * length);
        tailSlope = -(1.0f - 0.9f * length);
    }
}

void NoiseModule::LevelFollower::reset() noexcept
{
    std::fill (std::begin (peaks), std::end (peaks), 0.0f);
    blockPeak = 0.0f;
    heldPeak = 0.0f;
    blockCount = 0;
    ringIndex = 0;
    detector.reset();

    envelope = 0.0f;
    hitPeak = 0.0f;
    drop = 0.0f;
    shortening = 0.0f;
    tail = 0.0f;
    tailCount = 0;
    reference = 0.0f;
}

float NoiseModule::LevelFollower::process (float x) noexcept
{
    // Peak hold over the last 16 sub-blocks of 0.5 ms.
    blockPeak = std::max (blockPeak, x);
    if (++blockCount >= blockLength)
    {
        peaks[ringIndex] = blockPeak;
        ringIndex = (ringIndex + 1) % ringSize;
        blockPeak = 0.0f;
        blockCount = 0;
        heldPeak = *std::max_element (std::begin (peaks), std::end (peaks));
    }
    const float peak = std::max (blockPeak, heldPeak);

    envelope = peak + (envelope - peak) * (peak > envelope ? attack : release);
    if (envelope < 1.0e-9f)
        envelope = 0.0f;

    detector.process (x);
    const float f = detector.fast;
    const float s = detector.slow;

    if (reference > f)
        reference = f;
    else
        reference += (f - reference) * referenceRise;

    // A rise of more than 6 dB of the fast envelope over the slow one, or over the reference, starts a hit.
    const bool audible = f > quietFloor;
    if ((audible && f > onsetRatio * std::max (0.000001f, s)) || (audible && f > onsetRatio * reference))
    {
        hitPeak = std::max (tail, f);
        reference = f;
        tailCount = 0;
        drop = 0.0f;
    }
    hitPeak = std::max (hitPeak, f);

    if (length == 0.0f && shortening == 0.0f && tail == 0.0f)
        return envelope;

    // How far, in dB, the input has fallen below the hit's peak.
    float dropTarget = 0.0f;
    if (hitPeak > quietFloor)
        dropTarget = f <= quietFloor ? maximumDrop : std::min (20.0f * std::log10 (hitPeak / f), maximumDrop);
    drop += (std::max (dropTarget, 0.0f) - drop) * dropSmoothing;

    const float shorteningTarget = length < 0.0f ? 2.0f * length * drop : 0.0f;
    shortening += (shorteningTarget - shortening) * gainSmoothing;
    if (shorteningTarget == 0.0f && std::abs (shortening) < 0.0001f)
        shortening = 0.0f;

    if (length > 0.0f)
    {
        tailCount = drop >= tailStartDrop ? tailCount + 1 : 0;
        // Before the fade starts it is exactly 1: no cosine to take.
        float fade = 1.0f;
        if (tailCount > 0)
        {
            const float u = (float) tailCount / tailLength;
            fade = u < 1.0f ? 0.5f * std::cos (juce::MathConstants<float>::pi * u) + 0.5f : 0.0f;
        }
        tail = fade > 0.0f ? hitPeak * fade * decibelsToGain (tailSlope * drop) : 0.0f;
    }
    else
    {
        tail *= tailDecay;
        if (tail < 1.0e-9f)
            tail = 0.0f;
        tailCount = 0;
    }

    // No shortening is a gain of exactly 1; skipping it spares an exp per sample whenever the length is positive.
    return std::max (tail, shortening == 0.0f ? envelope : envelope * decibelsToGain (shortening));
}
} // namespace quorvel
