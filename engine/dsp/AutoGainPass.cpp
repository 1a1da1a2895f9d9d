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
    passWith ([] (auto&&... arguments) noexcept { KWeightingFilter::sumSquaresOfTwo (arguments...); }, inputWeighting,
              input, outputWeighting, output, start, length, peaks, finder, outputSums);
}

Pass fastest() noexcept { return canWeighWithAvx() ? passWithAvx : passInLanes; }
} // namespace quorvel::autoGainPass
