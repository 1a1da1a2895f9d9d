#include "engine/dsp/AutoGainPass.h"

#include "engine/dsp/KWeightingAvx.h"

namespace quorvel::autoGainPass
{
#if QUORVEL_KWEIGHTING_AVX
// Built for AVX as a whole, with the finder inlined, so that its work fills the filters' gaps.
QUORVEL_AVX void passWithAvx (KWeightingFilter& inputWeighting, const juce::AudioBuffer<float>& input,
                              KWeightingFilter& outputWeighting, const juce::AudioBuffer<float>& output, int start,
                              int length, const float* peaks, HitFinder& finder, double* outputSums) noexcept
{
    const Weighted in (input, start), out (output, start);
    // A copy of its own, which no store through outputSums can reach, stays in registers.
    HitFinder local = finder;
    const auto weigh = [&] (auto&& takeInput, auto&& takeOutput) noexcept
    {
        sumSquaresOfTwoWithAvx (inputWeighting, in.inputs, in.channels, outputWeighting, out.inputs, out.channels,
                                length, takeInput, takeOutput);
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
#else
void passWithAvx (KWeightingFilter& inputWeighting, const juce::AudioBuffer<float>& input,
                  KWeightingFilter& outputWeighting, const juce::AudioBuffer<float>& output, int start, int length,
                  const float* peaks, HitFinder& finder, double* outputSums) noexcept
{
    jassertfalse;
    passInLanes (inputWeighting, input, outputWeighting, output, start, length, peaks, finder, outputSums);
}
#endif
} // namespace quorvel::autoGainPass
