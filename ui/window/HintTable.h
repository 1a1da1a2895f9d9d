#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace quorvel::ui
{

/** The status-line hint of a parameter: an exact row first, then the Freq, Gain and Q suffix rows of
    the band panel's fields; empty for every other ID. The saturation character's hint follows the
    saturation type read from tree. */
juce::String hintFor (const juce::String& parameterId, juce::AudioProcessorValueTreeState& tree);

} // namespace quorvel::ui
