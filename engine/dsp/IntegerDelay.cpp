/*
 * Allocates and clears the per-channel rings that process() runs through.
 */
#include "engine/dsp/IntegerDelay.h"

namespace quorvel
{
void IntegerDelay::prepare (int numChannels, int maximum)
{
    maximumDelay = juce::jmax (0, maximum);
    // The extra slot holds the sample just stored: maximum 4 needs 5, rounded up to 8, mask 7.
    size = juce::nextPowerOfTwo (maximumDelay + 1);
    mask = size - 1;
    delay = 0;
    history.assign ((size_t) juce::jmax (0, numChannels) * (size_t) size, 0.0f);
    positions.assign ((size_t) juce::jmax (0, numChannels), 0);
}

void IntegerDelay::reset() noexcept
{
    std::fill (history.begin(), history.end(), 0.0f);
    std::fill (positions.begin(), positions.end(), 0);
}
} // namespace quorvel
