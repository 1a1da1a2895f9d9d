#include "engine/dsp/EqStage.h"

namespace quorvel
{
// The bands are not built yet: the stage passes audio through unchanged.
EqStage::EqStage (juce::AudioProcessorValueTreeState&, const char*) {}
void EqStage::prepare (const juce::dsp::ProcessSpec&) {}
void EqStage::reset() {}
void EqStage::process (juce::AudioBuffer<float>&) noexcept {}
} // namespace quorvel
