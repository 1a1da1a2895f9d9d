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

    // The mean over the channels. A power of two's reciprocal is exact, so multiplying by it rounds as
    // dividing would, and costs less.
    struct ChannelMean
    {
        explicit ChannelMean (double channelCount) noexcept
            : divisor (channelCount), reciprocal (1.0 / channelCount),
              exact ((((int) channelCount) & ((int) channelCount - 1)) == 0)
        {
        }

        double operator() (double sum) const noexcept { return exact ? sum * reciprocal : sum / divisor; }

        double divisor, reciprocal;
        bool exact;
    };

    // Adds the squares of the channels past the weighted ones to a sample's sum, in channel order.
    struct Unweighted
    {
        Unweighted (const juce::AudioBuffer<float>& buffer, int start) noexcept
            : data (buffer.getArrayOfReadPointers()), channels (buffer.getNumChannels()), start (start)
        {
        }

        double operator() (int j, double sum) const noexcept
        {
            for (int c = KWeightingFilter::maxChannels; c < channels; ++c)
            {
                const double x = (double) data[c][start + j];
                sum += x * x;
            }
            return sum;
        }

        const float* const* data;
        int channels, start;
    };

    // The first KWeightingFilter::maxChannels channels of a buffer from start on.
    struct Weighted
    {
        Weighted (const juce::AudioBuffer<float>& buffer, int start) noexcept
            : channels (std::min (buffer.getNumChannels(), KWeightingFilter::maxChannels))
        {
            for (int c = 0; c < channels; ++c)
                inputs[c] = buffer.getReadPointer (c) + start;
        }

        const float* inputs[KWeightingFilter::maxChannels] {};
        int channels;
    };

    // Both sides' sums of squares for each sample, as sumOfSquares gives each: the two filters side by side.
    template <typename TakeA, typename TakeB>
    void sumOfSquaresOfTwo (KWeightingFilter& weightingA, const juce::AudioBuffer<float>& a, KWeightingFilter& weightingB,
                            const juce::AudioBuffer<float>& b, int start, int length, TakeA&& takeA, TakeB&& takeB) noexcept
    {
        const Weighted weightedA (a, start), weightedB (b, start);
        const Unweighted restA (a, start), restB (b, start);
        KWeightingFilter::sumSquaresOfTwo (weightingA, weightedA.inputs, weightedA.channels, weightingB, weightedB.inputs,
                                           weightedB.channels, length,
                                           [&] (int j, double sum) noexcept { takeA (j, restA (j, sum)); },
                                           [&] (int j, double sum) noexcept { takeB (j, restB (j, sum)); });
    }

    // Hands each sample's sum of squares over the channels to take (index, sum): the first
    // KWeightingFilter::maxChannels weighted, the others as they are, in channel order.
    template <typename Take>
    void sumOfSquares (KWeightingFilter& weighting, const juce::AudioBuffer<float>& buffer, int start, int length,
                       Take&& take) noexcept
    {
        const Weighted weighted (buffer, start);
        const Unweighted rest (buffer, start);
        weighting.sumSquares (weighted.inputs, weighted.channels, length,
                              [&] (int j, double sum) noexcept { take (j, rest (j, sum)); });
    }
} // namespace

void AutoGain::setMaximumBlockSize (int maximumBlockSize)
{
    outputSums.assign ((size_t) std::max (0, maximumBlockSize), 0.0);
    sumsReady = 0;
}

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
    answerIsOld = heardOldAnswer = false;
    modelGainSmoothed = targetGain;
    appliedGain = enabled ? limited (targetGain * correction) : 1.0f;
}

void AutoGain::analyseInput (const juce::AudioBuffer<float>& buffer) noexcept
{
    sumsReady = 0;
    analyseChunks (buffer, [&] (int start, int length, auto&& onInput) noexcept
    {
        sumOfSquares (inputWeighting, buffer, start, length, onInput);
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

    // Both weightings in one pass, whose recursions hide each other's latency; the output's sums wait
    // for process. The onsets follow in a loop of their own: inside the pass they crowd out the
    // filters' registers and cost more than they save.
    double* sums = outputSums.data();
    analyseChunks (input, [&] (int start, int length, auto&& onInput) noexcept
    {
        double inputSums[chunkLength];
        sumOfSquaresOfTwo (inputWeighting, input, outputWeighting, output, start, length,
                           [&inputSums] (int j, double sum) noexcept { inputSums[j] = sum; },
                           [sums, start] (int j, double sum) noexcept { sums[start + j] = sum; });
        for (int j = 0; j < length; ++j)
            onInput (j, inputSums[j]);
    });
    sumsReady = numSamples;
}

template <typename Weigh>
void AutoGain::analyseChunks (const juce::AudioBuffer<float>& buffer, Weigh&& weigh) noexcept
{
    const int channels = buffer.getNumChannels();
    const int numSamples = buffer.getNumSamples();
    const float* const* data = buffer.getArrayOfReadPointers();
    const ChannelMean mean ((double) std::max (1, channels));

    double energies[chunkLength];
    float peaks[chunkLength];

    for (int start = 0; start < numSamples; start += chunkLength)
    {
        const int length = std::min (chunkLength, numSamples - start);
        std::fill (peaks, peaks + length, 0.0f);
        for (int c = 0; c < channels; ++c)
            for (int j = 0; j < length; ++j)
                peaks[j] = std::max (peaks[j], std::abs (data[c][start + j]));

        // The onsets along with the weighting, whose recursions theirs overlap: they depend on nothing
        // the hit bookkeeping changes. At most one hit finishes per block, as the next waits for the
        // output side's evaluation.
        auto envelope = follower;
        int held = analysis.sinceOnset;
        bool ready = analysis.armed;
        int finishAt = -1;
        bool finishAtOnset = false;
        const int64_t firstElapsed = analysis.inputCount - analysis.lastHitStart;

        weigh (start, length, [&] (int j, double sum) noexcept
        {
            energies[j] = mean (sum);
            envelope.process (peaks[j]);
            // Counted only as far as the hold-off, so that a long silence cannot overflow it.
            if (held <= analysis.holdOff)
                ++held;

            bool onset = false;
            if (ready)
            {
                if (envelope.fast > onsetFloor && envelope.fast > 2.0f * envelope.slow)
                {
                    onset = true;
                    ready = false;
                    held = 0;
                }
            }
            else if ((envelope.fast < 1.2f * envelope.slow || envelope.fast < onsetFloor) && held > analysis.holdOff)
            {
                ready = true;
            }

            const int64_t elapsed = firstElapsed + j;
            if (finishAt < 0 && ((onset && elapsed >= analysis.minHitSpacing) || elapsed >= analysis.maxHitLength))
            {
                finishAt = j;
                finishAtOnset = onset;
            }
        });
        follower = envelope;
        analysis.sinceOnset = held;
        analysis.armed = ready;

        if (finishAt >= 0 && analysis.evaluationDue < 0)
        {
            accumulateHit (energies, peaks, 0, finishAt);
            finishHit (finishAtOnset, analysis.inputCount - analysis.lastHitStart);
            accumulateHit (energies, peaks, finishAt, length);
        }
        else
        {
            accumulateHit (energies, peaks, 0, length);
        }
    }
}

void AutoGain::accumulateHit (const double* energies, const float* peaks, int begin, int end) noexcept
{
    double energy = analysis.inputEnergy;
    float peak = analysis.runningPeak;
    int64_t counted = analysis.windowCount;
    for (int j = begin; j < end; ++j)
    {
        if (++counted >= analysis.windowLength)
        {
            counted = 0;
            analysis.previousWindowPeak = analysis.currentWindowPeak;
            analysis.currentWindowPeak = 0.0f;
        }
        energy += energies[j];
        peak = std::max (peak, peaks[j]);
    }
    analysis.inputEnergy = energy;
    analysis.runningPeak = peak;
    analysis.windowCount = counted;
    analysis.inputCount += end - begin;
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
        const bool keep = std::abs (movedDb) <= 1.0 && ! heardOldAnswer;
        smoothedInputEnergy = decay * smoothedInputEnergy + (keep ? analysis.previousHitEnergy : 0.0);
        smoothedOutputEnergy = decay * smoothedOutputEnergy + (keep ? outputEnergy : 0.0);
        if (smoothedInputEnergy > 0.0 && smoothedOutputEnergy > 0.0)
            correction = std::clamp ((float) std::sqrt (smoothedInputEnergy / smoothedOutputEnergy), 0.251f, 3.98f);
    }

    outputEnergy = 0.0;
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
    sumsReady = 0;

    for (int start = 0; start < numSamples; start += chunkLength)
    {
        const int length = std::min (chunkLength, numSamples - start);
        if (ready)
            std::copy (outputSums.begin() + start, outputSums.begin() + start + length, sums);
        else
            sumOfSquares (outputWeighting, buffer, start, length, [&sums] (int j, double sum) noexcept
            {
                sums[j] = sum;
            });

        // The evaluation splits the chunk: before it and after it the correction holds still.
        bool unity = true;
        for (int j = 0; j < length;)
        {
            if (analysis.evaluationDue >= 0 && outputCount >= analysis.evaluationDue)
                evaluateHit();
            const int end = analysis.evaluationDue >= 0 ? (int) std::min ((int64_t) length, j + analysis.evaluationDue - outputCount)
                                               : length;
            unity = glide (sums + j, gains + j, end - j, divisor) && unity;
            j = end;
        }

        if (! unity)
            for (int c = 0; c < channels; ++c)
                juce::FloatVectorOperations::multiply (data[c] + start, gains, length);
    }
}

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
