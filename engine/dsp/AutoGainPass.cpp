#include "engine/dsp/AutoGainPass.h"

#include "engine/dsp/KWeightingAvx.h"

namespace quorvel::autoGainPass
{
// The two forms differ only in the weighting they call: the finder's work overlaps the filters'
// recursions, which are long chains of dependent operations with units to spare.
void passInLanes (KWeightingFilter& inputWeighting, const juce::AudioBuffer<float>& input,
                  KWeightingFilter& outputWeighting, const juce::AudioBuffer<float>& output, int start, int length,
                  const float* peaks, HitFinder& finder, double* outputSums) noexcept
{
    const Weighted in (input, start), out (output, start);
    // A copy of its own, which no store through outputSums can reach, stays in registers.
    HitFinder local = finder;
    const auto weigh = [&] (auto&& takeInput, auto&& takeOutput) noexcept
    {
        KWeightingFilter::sumSquaresOfTwo (inputWeighting, in.inputs, in.channels, outputWeighting, out.inputs, out.channels,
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

Pass fastest() noexcept { return canWeighWithAvx() ? passWithAvx : passInLanes; }
} // namespace quorvel::autoGainPass
