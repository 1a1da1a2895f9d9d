#pragma once

#include "engine/state/PresetReport.h"

#include <juce_data_structures/juce_data_structures.h>

class QuorvelProcessor;

namespace quorvel
{
/** The state's presetName as text; "Init" when absent. */
juce::String readPresetName (const juce::ValueTree& state);

/** Creates the preset folder with its parents; the error to show when that fails, else nothing. */
PresetReport createPresetFolder (const juce::File& presetFolder);

/** The file a Save As writes for the chooser's file: its extension made ".quorvelpreset". */
juce::File withPresetExtension (const juce::File& chosen);

/** True when forcing the extension names another file that exists, which the chooser's own overwrite
    warning never saw. */
bool needsOverwriteCheck (const juce::File& chosen);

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

/** Removes the Default preset file, so new instances start at Init. */
PresetReport resetDefaultToInit();
} // namespace quorvel
