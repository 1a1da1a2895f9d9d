/*
 * Matches the loudness of the processed signal to that of the input, hit by hit. For each block,
 * the input analysis cuts the input into hits at onsets and files a finished hit's energy with the
 * output sample at which it is due; process then runs, sums the output energy and, on reaching
 * that sample, turns the ratio of the two energies into a correction on top of the model gain. The
 * due sample is the link between both sides: while one is pending, no further hit can finish. Both
 * sides count their own samples, so they must be fed the same stretches of audio.
 */
#include "engine/dsp/AutoGain.h"

#include "engine/dsp/OnePole.h"

#include <algorithm>
#include <cmath>

namespace quorvel
{
using autoGainPass::ChannelMean;
using autoGainPass::HitFinder;

// Zero or a negative size leaves the store empty, and analyse then falls back to analyseInput for
// every block that has samples.
void AutoGain::setMaximumBlockSize (int maximumBlockSize)
{
    outputSums.assign ((size_t) std::max (0, maximumBlockSize), 0.0);
    sumsReady = 0;
}

// Sets what reset leaves alone (smoothed energies, correction, peak windows, hit level and length)
// and calls reset last, because reset derives the applied gain from the correction.
void AutoGain::prepare (double rate, int chainLatency)
{
    sampleRate = rate;
    latency = chainLatency;
    follower.prepare (rate);
    analysis.holdOff = (int) (rate * 0.03);
    // Capped at the latency, so that a hit's evaluation never falls before the input sample at
    // which the hit finished.
    analysis.look = std::min ((int) (rate * 0.0005), latency);
    analysis.maxHitLength = (int64_t) (rate * 1.5);
    analysis.minHitSpacing = (int64_t) (rate * 0.02);
    analysis.windowLength = (int64_t) (rate * 8.0);
    analysis.windowCount = 0;
    analysis.previousWindowPeak = analysis.currentWindowPeak = 0.0f;
    kWeighting (inputWeighting, rate);
    kWeighting (outputWeighting, rate);
    pass = autoGainPass::fastest();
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

// The correction and the smoothed energies survive, so the gain resumes from what was learnt; both
// gains jump to their goals instead of gliding there.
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
    answerIsOld = heardOldAnswer = false;
    modelGainSmoothed = targetGain;
    appliedGain = enabled ? limited (targetGain * correction) : 1.0f;
}

void AutoGain::analyseInput (const juce::AudioBuffer<float>& buffer) noexcept
{
    // Tells process to weigh the output itself, as nothing was stored for this block.
    sumsReady = 0;
    analyseChunks (buffer, [&] (int start, int length, const float* peaks, HitFinder& finder) noexcept
    {
        const autoGainPass::Weighted weighted (buffer, start);
        const autoGainPass::Unweighted rest (buffer, start);
        inputWeighting.sumSquares (weighted.inputs, weighted.channels, length, [&] (int j, double sum) noexcept
        {
            finder.take (j, rest (j, sum), peaks[j]);
        });
    });
}

void AutoGain::analyse (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output) noexcept
{
    const int numSamples = input.getNumSamples();
    if (output.getNumSamples() != numSamples || numSamples > (int) outputSums.size())
    {
        analyseInput (input);
        return;
    }

    // Both weightings and the onsets in one pass; the output's sums wait for process.
    double* sums = outputSums.data();
    analyseChunks (input, [&] (int start, int length, const float* peaks, HitFinder& finder) noexcept
    {
        pass (inputWeighting, input, outputWeighting, output, start, length, peaks, finder, sums + start);
    });
    // Set only once all chunks are stored; process uses the sums when its block has this same
    // length.
    sumsReady = numSamples;
}

template <typename Weigh>
void AutoGain::analyseChunks (const juce::AudioBuffer<float>& buffer, Weigh&& weigh) noexcept
{
    const int numSamples = buffer.getNumSamples();
    float peaks[chunkLength];

    HitFinder finder;
    finder.envelope = follower;
    finder.held = analysis.sinceOnset;
    finder.ready = analysis.armed;
    finder.mean = ChannelMean ((double) std::max (1, buffer.getNumChannels()));
    finder.holdOff = analysis.holdOff;
    finder.minHitSpacing = analysis.minHitSpacing;
    finder.maxHitLength = analysis.maxHitLength;

    for (int start = 0; start < numSamples; start += chunkLength)
    {
        const int length = std::min (chunkLength, numSamples - start);
        autoGainPass::peaksOf (buffer, start, length, peaks);

        finder.energy = analysis.inputEnergy;
        finder.hitPeak = analysis.runningPeak;
        // Lets the finder work in distances from the hit's start: with 1000 samples counted and a
        // start at 900, sample 28 of the chunk has 128 elapsed.
        finder.firstElapsed = analysis.inputCount - analysis.lastHitStart;
        finder.mayFinish = analysis.evaluationDue < 0;
        finder.finishAt = -1;
        weigh (start, length, peaks, finder);

        if (finder.finishAt >= 0)
        {
            // The count is split at the finishing sample so that finishHit sees it as the new
            // hit's start: for 128 samples and a finish at 40, 40 are counted before and 88 after.
            countInput (finder.finishAt);
            analysis.inputEnergy = finder.finishedEnergy;
            analysis.runningPeak = finder.finishedPeak;
            finishHit (finder.finishedAtOnset, analysis.inputCount - analysis.lastHitStart);
            countInput (length - finder.finishAt);
        }
        else
        {
            countInput (length);
        }
        // After a finish this is the new hit's energy from the finishing sample on, replacing the
        // zero that finishHit left.
        analysis.inputEnergy = finder.energy;
        analysis.runningPeak = finder.hitPeak;
    }

    follower = finder.envelope;
    analysis.sinceOnset = finder.held;
    analysis.armed = finder.ready;
}

void AutoGain::countInput (int samples) noexcept
{
    analysis.inputCount += samples;
    // Each sample counts towards the peak window; a full window hands its peak on and starts again.
    for (int64_t left = samples; left > 0;)
    {
        // At least 1, so that the loop advances even with a window length of zero.
        const int64_t toFull = std::max ((int64_t) 1, analysis.windowLength - analysis.windowCount);
        if (left < toFull)
        {
            analysis.windowCount += left;
            return;
        }
        left -= toFull;
        analysis.windowCount = 0;
        analysis.previousWindowPeak = analysis.currentWindowPeak;
        analysis.currentWindowPeak = 0.0f;
    }
}

void AutoGain::finishHit (bool atOnset, int64_t elapsed) noexcept
{
    // A hit quieter than a mean square of 1e-7 over 20 ms is silence and moves neither figure.
    if (analysis.inputEnergy > (double) analysis.minHitSpacing * 1e-7)
    {
        analysis.currentWindowPeak = std::max (analysis.currentWindowPeak, analysis.runningPeak);
        analysis.hitLevel = std::max (analysis.currentWindowPeak, analysis.previousWindowPeak);
        // A hit cut off at the maximum length has no following onset and so gives no spacing.
        // Otherwise a quarter of the difference is taken: 0.125 s and a new 0.5 s give 0.21875 s.
        if (atOnset)
            analysis.hitLength += 0.25 * ((double) elapsed / sampleRate - analysis.hitLength);
    }

    analysis.previousHitEnergy = analysis.inputEnergy;
    analysis.inputEnergy = 0.0;
    analysis.runningPeak = 0.0f;
    analysis.lastHitStart = analysis.inputCount;
    // The output lags the input by the latency: a finish at 5000 with a latency of 100 and a look
    // of 24 is due at output sample 5076.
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
        // A hit left out still fades both sums by the same factor, so their ratio, and with it the
        // correction, stays put.
        const bool keep = std::abs (movedDb) <= 1.0 && ! heardOldAnswer;
        smoothedInputEnergy = decay * smoothedInputEnergy + (keep ? analysis.previousHitEnergy : 0.0);
        smoothedOutputEnergy = decay * smoothedOutputEnergy + (keep ? outputEnergy : 0.0);
        if (smoothedInputEnergy > 0.0 && smoothedOutputEnergy > 0.0)
            correction = std::clamp ((float) std::sqrt (smoothedInputEnergy / smoothedOutputEnergy), 0.251f, 3.98f);
    }

    outputEnergy = 0.0;
    // Not simply cleared: if the model's answer is still old, the hit starting now is already
    // affected.
    heardOldAnswer = answerIsOld;
    analysis.evaluationDue = -1;
    lastEvaluation = outputCount;
    gainAtEvaluation = modelGainSmoothed;
}

void AutoGain::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const int channels = buffer.getNumChannels();
    const int numSamples = buffer.getNumSamples();
    float* const* data = buffer.getArrayOfWritePointers();
    const double divisor = (double) std::max (1, channels);

    double sums[chunkLength];
    float gains[chunkLength];
    // Weighted already by analyse, when it saw this block.
    const bool ready = sumsReady == numSamples && numSamples > 0;
    // The stored sums serve one call only; a further process without a new analyse weighs its own
    // buffer.
    sumsReady = 0;

    for (int start = 0; start < numSamples; start += chunkLength)
    {
        const int length = std::min (chunkLength, numSamples - start);
        const double* chunkSums = sums;
        if (ready)
        {
            chunkSums = outputSums.data() + start;
        }
        else
        {
            const autoGainPass::Weighted weighted (buffer, start);
            const autoGainPass::Unweighted rest (buffer, start);
            outputWeighting.sumSquares (weighted.inputs, weighted.channels, length, [&] (int j, double sum) noexcept
            {
                sums[j] = rest (j, sum);
            });
        }

        // The evaluation splits the chunk: before it and after it the correction holds still.
        bool unity = true;
        for (int j = 0; j < length;)
        {
            // Evaluating clears the due sample, so the stretch below has at least one sample and
            // the loop moves on.
            if (analysis.evaluationDue >= 0 && outputCount >= analysis.evaluationDue)
                evaluateHit();
            // With 5000 samples out at the chunk's start and an evaluation due at 5076, the first
            // stretch ends at 76 and the second covers the rest under the new correction.
            const int end = analysis.evaluationDue >= 0 ? (int) std::min ((int64_t) length, j + analysis.evaluationDue - outputCount)
                                               : length;
            // The call stands before the && because glide must run for every stretch; the other
            // way round, one non-unity stretch would skip the rest.
            unity = glide (chunkSums + j, gains + j, end - j, divisor) && unity;
            j = end;
        }

        if (! unity)
            for (int c = 0; c < channels; ++c)
                juce::FloatVectorOperations::multiply (data[c] + start, gains, length);
    }
}

// The model gain and the energy move on even while Auto Gain is off, so the correction keeps being
// measured and is ready when it is switched on.
bool AutoGain::glide (const double* sums, float* gains, int length, double divisor) noexcept
{
    const ChannelMean mean (divisor);
    const float coefficient = fastGlide ? fastCoefficient : slowCoefficient;
    const float settledGoal = enabled ? limited (correction * targetGain) : 1.0f;
    double energy = outputEnergy;

    if (modelGainSmoothed == targetGain && appliedGain == settledGoal)
    {
        // Both glides have arrived and stay exactly where they are, t + (t - t) c being t.
        const double squaredGain = (double) modelGainSmoothed * (double) modelGainSmoothed;
        for (int j = 0; j < length; ++j)
            energy += mean (squaredGain * sums[j]);
        outputEnergy = energy;
        std::fill (gains, gains + length, appliedGain);
        outputCount += length;
        return appliedGain == 1.0f;
    }

    float model = modelGainSmoothed, applied = appliedGain;
    for (int j = 0; j < length; ++j)
    {
        model = targetGain + (model - targetGain) * coefficient;

        // Measured before the gain but weighted by the model gain: the correction is what the model misses.
        energy += mean ((double) model * (double) model * sums[j]);

        const float goal = enabled ? limited (correction * model) : 1.0f;
        // A second, much shorter glide, which softens the steps that an evaluation or switching
        // Auto Gain makes in the goal.
        applied = goal + (applied - goal) * applyCoefficient;
        gains[j] = applied;
    }
    modelGainSmoothed = model;
    appliedGain = applied;
    outputEnergy = energy;
    outputCount += length;
    return false;
}
} // namespace quorvel
