#pragma once

#include "engine/state/PresetReport.h"

#include <juce_audio_processors/juce_audio_processors.h>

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

/** The first of files whose name is the preset name in currentText (the live state's text) and which
    loading would turn into exactly that text, given the processor's parameters: the file the Default
    preset should point at. An empty File when the settings themselves are to be stored. */
juce::File findPresetFileMatching (const juce::String& currentText,
                                   const juce::Array<juce::AudioProcessorParameter*>& parameters,
                                   const juce::Array<juce::File>& files);

/** Removes the Default preset file, so new instances start at Init. */
PresetReport resetDefaultToInit();
} // namespace quorvel
