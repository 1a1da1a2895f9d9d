#pragma once

#include "engine/QuorvelProcessor.h"
#include "engine/state/PresetReport.h"

namespace quorvel
{
/** Writes the current settings to file under the file's name, through the checked writer; on failure
    the previous preset name is set back and the error says so. A successful save reports nothing. */
PresetReport savePresetAs (QuorvelProcessor& processor, const juce::File& file);

/** The first of files whose name is the current preset name and which loads into exactly the current
    settings: the file the Default preset should point at. An empty File when the settings themselves
    are to be stored. */
juce::File findUnchangedPresetFile (QuorvelProcessor& processor, const juce::Array<juce::File>& files);

/** Saves the Default preset from the current settings ("Save as Default"), pointing at the matching
    one of files when there is one. */
PresetReport saveCurrentAsDefault (QuorvelProcessor& processor, const juce::Array<juce::File>& files);
} // namespace quorvel
