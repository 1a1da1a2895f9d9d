#pragma once

#include "engine/dsp/EnvelopeFollower.h"
#include "engine/dsp/KWeighting.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quorvel
{
namespace autoGainPass
{
    // -80 dBFS: the fast envelope must be above it for an onset. Once it has fallen below, the hit is
    // over even when both envelopes released together (clicks shorter than the slow attack).
    constexpr float onsetFloor = 0.0001f;

    /** The mean over the channels. A power of two's reciprocal is exact, so multiplying by it rounds
        as dividing would, and costs less. */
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

    /** Adds the squares of the channels past the weighted ones to a sample's sum, in channel order. */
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

    /** The first KWeightingFilter::maxChannels channels of a buffer from start on. */
    struct Weighted
    {
        Weighted (const juce::AudioBuffer<float>& buffer, int start) noexcept
            : channels (std::min (buffer.getNumChannels(), KWeightingFilter::maxChannels))
        {
            for (int c = 0; c < channels; ++c)
                inputs[c] = buffer.getReadPointer (c, start);
        }

        const float* inputs[KWeightingFilter::maxChannels] {};
        int channels;
    };

    /** The onsets and the hit's energy along a chunk of the input, a sample at a time. At most one hit
        finishes in a chunk: the next waits for the output side's evaluation. */
    struct HitFinder
    {
        /** Takes sample j: its sum of squares over the channels and its peak over them. */
        void take (int j, double sum, float peak) noexcept
        {
            envelope.process (peak);
            // Counted only as far as the hold-off, so that a long silence cannot overflow it.
            if (held <= holdOff)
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
            else if ((envelope.fast < 1.2f * envelope.slow || envelope.fast < onsetFloor) && held > holdOff)
            {
                ready = true;
            }

            const int64_t elapsed = firstElapsed + j;
            if (mayFinish && finishAt < 0 && ((onset && elapsed >= minHitSpacing) || elapsed >= maxHitLength))
            {
                finishAt = j;
                finishedAtOnset = onset;
                finishedEnergy = energy;
                finishedPeak = hitPeak;
                energy = 0.0;
                hitPeak = 0.0f;
            }
            energy += mean (sum);
            hitPeak = std::max (hitPeak, peak);
        }

        EnvelopeFollower envelope;
        int held = 0;
        bool ready = true;
        /** The hit's energy and sample peak so far. */
        double energy = 0.0;
        float hitPeak = 0.0f;

        ChannelMean mean { 1.0 };
        int holdOff = 0;
        int64_t minHitSpacing = 0, maxHitLength = 0;
        /** Samples from the hit's start to the chunk's first. */
        int64_t firstElapsed = 0;
        bool mayFinish = true;

        /** The sample at which the hit finished, or -1; then its energy and peak. */
        int finishAt = -1;
        bool finishedAtOnset = false;
        double finishedEnergy = 0.0;
        float finishedPeak = 0.0f;
    };

    /** The peak over the channels of each sample of a chunk. */
    inline void peaksOf (const juce::AudioBuffer<float>& buffer, int start, int length, float* peaks) noexcept
    {
        std::fill (peaks, peaks + length, 0.0f);
        for (int c = 0; c < buffer.getNumChannels(); ++c)
        {
            const float* x = buffer.getReadPointer (c, start);
            for (int j = 0; j < length; ++j)
                peaks[j] = std::max (peaks[j], std::abs (x[j]));
        }
    }

    /** The body of both forms of a pass, around the two weightings side by side that sumSquaresOfTwo
        runs (KWeightingFilter::sumSquaresOfTwo's arguments). */
    template <typename SumSquaresOfTwo>
    void passWith (SumSquaresOfTwo&& sumSquaresOfTwo, KWeightingFilter& inputWeighting,
                   const juce::AudioBuffer<float>& input, KWeightingFilter& outputWeighting,
                   const juce::AudioBuffer<float>& output, int start, int length, const float* peaks, HitFinder& finder,
                   double* outputSums) noexcept
    {
        const Weighted in (input, start), out (output, start);
        // A copy of its own, which no store through outputSums can reach, stays in registers.
        HitFinder local = finder;
        const auto weigh = [&] (auto&& takeInput, auto&& takeOutput) noexcept
        {
            sumSquaresOfTwo (inputWeighting, in.inputs, in.channels, outputWeighting, out.inputs, out.channels, length,
                             takeInput, takeOutput);
        };
        constexpr int weighted = KWeightingFilter::maxChannels;
        if (input.getNumChannels() <= weighted && output.getNumChannels() <= weighted)
        {
            // Without the loops over further channels, whose registers the finder needs.
            weigh ([&] (int j, double sum) noexcept { local.take (j, sum, peaks[j]); },
                   [&] (int j, double sum) noexcept { outputSums[j] = sum; });
        }
        else
        {
            const Unweighted inRest (input, start), outRest (output, start);
            weigh ([&] (int j, double sum) noexcept { local.take (j, inRest (j, sum), peaks[j]); },
                   [&] (int j, double sum) noexcept { outputSums[j] = outRest (j, sum); });
        }
        finder = local;
    }

    /** One chunk of the analysis: the input's and the output's weighting side by side, each input sample
        to the finder with its peak, each output sum into outputSums[j]; the two forms give the same
        numbers. */
    using Pass = void (*) (KWeightingFilter& inputWeighting, const juce::AudioBuffer<float>& input,
                           KWeightingFilter& outputWeighting, const juce::AudioBuffer<float>& output, int start,
                           int length, const float* peaks, HitFinder& finder, double* outputSums) noexcept;

    /** The form in SIMDRegister lanes, for every processor. */
    void passInLanes (KWeightingFilter& inputWeighting, const juce::AudioBuffer<float>& input,
                      KWeightingFilter& outputWeighting, const juce::AudioBuffer<float>& output, int start,
                      int length, const float* peaks, HitFinder& finder, double* outputSums) noexcept;

    /** The form in one AVX register; only where canWeighWithAvx(). */
    void passWithAvx (KWeightingFilter& inputWeighting, const juce::AudioBuffer<float>& input,
                      KWeightingFilter& outputWeighting, const juce::AudioBuffer<float>& output, int start,
                      int length, const float* peaks, HitFinder& finder, double* outputSums) noexcept;

    /** The fastest form this processor runs. It asks the processor, so call it while preparing. */
    Pass fastest() noexcept;
} // namespace autoGainPass
} // namespace quorvel
