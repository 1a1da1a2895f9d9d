#pragma once

#include <juce_core/juce_core.h>

namespace quorvel
{
/** Documents/DRENIK/Quorvel, after carrying over an older installation's folder, renaming legacy
    preset files and installing the factory presets; not created. An empty File when the system
    names no Documents folder: then there is no preset folder and nothing may be written. */
juce::File getPresetFolder();

/** Installs the six factory presets into folder/Factory, at most once per loaded library. */
void installFactoryPresets (const juce::File& folder);

/** The installation itself, without the once-per-library rule: moves identical copies out of the
    legacy folder/DRENIK, writes missing ones and never overwrites an existing file. True when every
    preset is in place; then factoryPresetSet is set to 2 in the user settings. */
bool copyFactoryPresets (const juce::File& folder);

/** Every preset file below the preset folder, in listing order. */
juce::Array<juce::File> findPresets();

/** Every *.quorvelpreset file below folder (hidden ones included), in listing order. */
juce::Array<juce::File> findPresetsIn (const juce::File& folder);

/** True when a comes before b in listing order: files in sub-folders before those directly in
    folder, then by folder path and file name in natural order, letter case ignored. */
bool comparePresetFiles (const juce::File& folder, const juce::File& a, const juce::File& b);

/** True when the text is XML whose root is exactly "Quorvel" or "Formwright". */
bool isPresetXml (const juce::String& xmlText);

/** The file in folder for a preset name taken from a state: made a legal file name that names
    neither a hidden file nor a place outside folder. An empty File when folder is empty. */
juce::File getPresetFileForName (const juce::File& folder, const juce::String& name);
} // namespace quorvel
