#pragma once

#include "engine/dsp/AutoGainPass.h"
#include "engine/dsp/EnvelopeFollower.h"
#include "engine/dsp/KWeighting.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace quorvel
{
/** The processor's input analysis and auto-gain state. */
class AutoGain
{
public:
    /** Prepares the analysis and the gain for a rate and the chain latency. */
    void prepare (double rate, int chainLatency);
    /** Restarts the analysis; the hit level and length are kept. */
    void reset();

    /** Sizes the store of analyse for blocks of up to this many samples; allocates. */
    void setMaximumBlockSize (int maximumBlockSize);

    /** Hit detection on the block after the input gain. */
    void analyseInput (const juce::AudioBuffer<float>& buffer) noexcept;

    /** analyseInput on input, the block after the input gain, and the weighting of output, the same
        block after the output equaliser, in one pass; the next process on output then only applies the
        gain. Output must be the buffer that process gets, unchanged. */
    void analyse (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output) noexcept;

    /** Applies the gain to the block after the output equaliser: the model gain times the correction
        measured on the live hits, or unity while Auto Gain is off. */
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    /** The applied gain's limits, -24 and +12 dB. */
    static constexpr float lowestGain = 0.0631f, highestGain = 3.981f;
    /** A gain held within those limits. */
    static float limited (float gain) noexcept { return std::clamp (gain, lowestGain, highestGain); }

    /** Whether Auto Gain is on in the current block. */
    void setEnabled (bool shouldBeOn) noexcept { enabled = shouldBeOn; }
    bool isEnabled() const noexcept { return enabled; }

    /** The loudness model's gain, within the limits, and whether to follow it with the fast glide. */
    void setModelTarget (float gain, bool followFast) noexcept
    {
        targetGain = gain;
        fastGlide = followFast;
    }

    /** Whether the model's gain in this block answers the settings playing, or older ones while a newer
        measurement is awaited; a hit heard across an older answer says nothing about what the model misses. */
    void setModelAnswerCurrent (bool current) noexcept
    {
        answerIsOld = ! current;
        heardOldAnswer = heardOldAnswer || answerIsOld;
    }

    /** Highest hit peak of the current and the previous 8 s window (linear), and the smoothed onset
        spacing in seconds. */
    float getHitLevel() const noexcept { return analysis.hitLevel; }
    double getHitLength() const noexcept { return analysis.hitLength; }

    /** The input analysis: onsets cut the input into hits, whose level and spacing are kept. */
    struct Analysis
    {
        bool armed = true;
        int sinceOnset = 0;
        /** Samples after an onset before the detector can re-arm (30 ms). */
        int holdOff = 1440;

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
    };

    /** The input analysis' state, for inspection. */
    const Analysis& getAnalysis() const noexcept { return analysis; }

    /** The gain applied at the end of the last block, and the correction measured on the live hits. */
    float getAppliedGain() const noexcept { return appliedGain; }
    float getCorrection() const noexcept { return correction; }
    /** K-weighted output energy since the last evaluation, for inspection. */
    double getOutputEnergy() const noexcept { return outputEnergy; }

private:
    /** Both sides work in chunks of this many samples, on the stack. */
    static constexpr int chunkLength = 128;

    /** Moves the model gain and the applied gain over a stretch without an evaluation, adds the output
        energy and writes the gains; true when every gain is exactly 1. */
    bool glide (const double* sums, float* gains, int length, double divisor) noexcept;
    template <typename Weigh>
    void analyseChunks (const juce::AudioBuffer<float>& buffer, Weigh&& weigh) noexcept;

    /** Counts a stretch of input samples and steps the peak windows over it. */
    void countInput (int samples) noexcept;
    void finishHit (bool atOnset, int64_t elapsed) noexcept;
    void evaluateHit() noexcept;

    bool enabled = false;

    /** Samples processed so far, and the output sample of the last evaluation. */
    int64_t outputCount = 0;
    int64_t lastEvaluation = 0;

    /** K-weighted output energy since the last evaluation, weighted by the model gain. */
    double outputEnergy = 0.0;
    /** Input and output hit energies, smoothed over hits. */
    double smoothedInputEnergy = 0.0;
    double smoothedOutputEnergy = 0.0;

    /** The model's gain within the limits, and the glide towards it. */
    float targetGain = 1.0f;
    float modelGainSmoothed = 1.0f;
    float gainAtEvaluation = 1.0f;
    /** What the model gain misses on the live signal (-12..+12 dB). */
    float correction = 1.0f;
    float appliedGain = 1.0f;

    /** One-pole coefficients: the applied gain (0.1 ms), the model gain's fast (20 ms) and slow (1 s) glides. */
    float applyCoefficient = 0.0f;
    float fastCoefficient = 0.0f;
    float slowCoefficient = 0.0f;
    /** The model gain follows with the fast coefficient while set. */
    bool fastGlide = true;
    /** The model answers older settings in this block, and did so in some block since the last evaluation. */
    bool answerIsOld = false;
    bool heardOldAnswer = false;

    EnvelopeFollower follower;
    Analysis analysis;
    double sampleRate = 44100.0;
    int latency = 0;

    KWeightingFilter inputWeighting;
    KWeightingFilter outputWeighting;
    /** The form of the one pass this processor runs fastest, chosen when preparing. */
    autoGainPass::Pass pass = autoGainPass::passInLanes;

    /** The output's weighted sums of squares from analyse, for the first sumsReady samples. */
    std::vector<double> outputSums;
    int sumsReady = 0;
};
} // namespace quorvel
