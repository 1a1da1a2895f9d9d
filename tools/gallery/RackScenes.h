#pragma once

#include "ui/look/LookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace gallery
{
/** The rack at rest and in the middle of a drag, and the module scene showing each of its six items
    over a test signal, at 100 % and 150 % into <prefix>rack-<name>-<size>.png and
    <prefix>module-scene-<item>-<size>.png. Returns the number of files that could not be written. */
int writeRackScenes (juce::AudioProcessorValueTreeState& tree, quorvel::ui::LookAndFeel& lf, const juce::File& folder,
                     const juce::String& prefix);
} // namespace gallery
