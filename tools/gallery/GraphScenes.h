#pragma once

#include "engine/dsp/ScopeTap.h"
#include "ui/look/LookAndFeel.h"
#include "ui/graph/FilterGraph.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace gallery
{
/** Four seconds of drum hits before and after the EQ through the ring, a display frame at a time. */
void feedGraph (quorvel::ui::FilterGraph& graph, quorvel::ScopeTap& tap);

/** The input EQ graph with a few bands over the spectra of a drum signal, plain, with a selected band
    and its panel, and with EQ off, at 100 % and 150 % into <prefix>eq-graph-<name>-<size>.png.
    Returns the number of files that could not be written. */
int writeGraphScenes (juce::AudioProcessorValueTreeState& tree, quorvel::ui::LookAndFeel& lf,
                      const juce::File& folder, const juce::String& prefix);
} // namespace gallery
