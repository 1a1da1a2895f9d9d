#include "engine/dsp/AutoGain.h"

namespace quorvel
{
// Hit detection and the gain glide are not built yet: the gain stays at unity.
void AutoGain::prepare (double, int) { reset(); }
void AutoGain::reset() { appliedGain = 1.0f; }
void AutoGain::analyseInput (const juce::AudioBuffer<float>&) noexcept {}
void AutoGain::process (juce::AudioBuffer<float>&) noexcept {}
} // namespace quorvel
