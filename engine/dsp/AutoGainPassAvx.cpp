/*
 * Runs one pass over a stretch of input and output through the shared pass template with an AVX
 * kernel, or through the lane version where AVX is not compiled in.
 */
#include "engine/dsp/AutoGainPass.h"

#include "engine/dsp/KWeightingAvx.h"

namespace quorvel::autoGainPass
{
#if QUORVEL_KWEIGHTING_AVX
// The weighting is built for AVX, with the finder inlined, so that its work fills the filters' gaps.
QUORVEL_AVX void passWithAvx (KWeightingFilter& inputWeighting, const juce::AudioBuffer<float>& input,
                              KWeightingFilter& outputWeighting, const juce::AudioBuffer<float>& output, int start,
                              int length, const float* peaks, HitFinder& finder, double* outputSums) noexcept
{
    // The lambda gives the kernel a type of its own, which a function pointer would not; its named
    // arguments all reach the kernel as lvalues.
    passWith ([] (auto&&... arguments) noexcept { sumSquaresOfTwoWithAvx (arguments...); }, inputWeighting, input,
              outputWeighting, output, start, length, peaks, finder, outputSums);
}
#else
// Same signature as the AVX build, so callers compile and link either way.
void passWithAvx (KWeightingFilter& inputWeighting, const juce::AudioBuffer<float>& input,
                  KWeightingFilter& outputWeighting, const juce::AudioBuffer<float>& output, int start, int length,
                  const float* peaks, HitFinder& finder, double* outputSums) noexcept
{
    // Reaching this stops a debug build; a release build carries on with the call below.
    jassertfalse;
    passInLanes (inputWeighting, input, outputWeighting, output, start, length, peaks, finder, outputSums);
}
#endif
} // namespace quorvel::autoGainPass
