#pragma once

#include "ui/LookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace gallery
{
/** The input EQ graph with a few bands over the spectra of a drum signal, plain, with a selected band
    and its panel, and with EQ off, at 100 % and 150 % into <prefix>eq-graph-<name>-<size>.png.
    Returns the number of files that could not be written. */
int writeGraphScenes (juce::AudioProcessorValueTreeState& tree, quorvel::ui::LookAndFeel& lf,
                      const juce::File& folder, const juce::String& prefix);
} // namespace gallery
