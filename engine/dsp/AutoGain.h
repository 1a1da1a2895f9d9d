#pragma once

#include "engine/dsp/EnvelopeFollower.h"
#include "engine/dsp/KWeighting.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace quorvel
{
/** The processor's input analysis and auto-gain state. */
struct AutoGain
{
    /** Prepares the analysis and the gain for a rate and the chain latency. */
    void prepare (double rate, int chainLatency);
    /** Restarts the analysis; the hit level and length are kept. */
    void reset();

    /** Hit detection on the block after the input gain. */
    void analyseInput (const juce::AudioBuffer<float>& buffer) noexcept;

    /** Applies the gain to the block after the output equaliser. */
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    /** Whether Auto Gain was on in the current block. */
    bool enabled = false;
    float targetGain = 1.0f;
    float appliedGain = 1.0f;

    //==============================================================================
    // Input analysis: onsets cut the input into hits, whose level and spacing are kept.
    EnvelopeFollower follower;
    bool armed = true;
    int sinceOnset = 0;
    /** Samples after an onset before the detector can re-arm (30 ms). */
    int holdOff = 1440;

    double sampleRate = 44100.0;
    int latency = 0;
    /** The transient module's look-ahead, by which a hit's evaluation is brought forward. */
    int look = 0;

    int64_t maxHitLength = 66150;
    int64_t minHitSpacing = 882;
    int64_t windowLength = 352800;
    int64_t windowCount = 0;
    float previousWindowPeak = 0.0f;
    float currentWindowPeak = 0.0f;

    /** Samples analysed so far. */
    int64_t inputCount = 0;
    int64_t lastHitStart = 0;
    /** Output sample at which the last finished hit is to be evaluated; -1 when none is pending. */
    int64_t evaluationDue = -1;

    /** K-weighted energy of the hit in progress and of the last finished hit. */
    double inputEnergy = 0.0;
    double previousHitEnergy = 0.0;
    /** Sample peak of the hit in progress. */
    float runningPeak = 0.0f;

    /** Highest hit peak of the current and the previous 8 s window (linear). */
    float hitLevel = 0.5f;
    /** Smoothed onset spacing in seconds. */
    double hitLength = 0.125;

    KWeightingFilter inputWeighting;
    KWeightingFilter outputWeighting;

private:
    void finishHit (bool atOnset, int64_t elapsed) noexcept;
};
} // namespace quorvel
