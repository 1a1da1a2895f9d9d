#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace quorvel
{
/** DRENIK/Quorvel/Default.quorvelpreset in the application-data folder, after renaming a legacy
    Default.fwpreset; an empty File when the system names no application-data folder. */
juce::File getDefaultPresetFile();

/** Writes state to defaultFile, creating its folder: pointing at source when it is an existing file,
    else holding the settings themselves as "Default". False when nothing could be written. */
bool writeDefaultPreset (juce::ValueTree state, const juce::File& source, const juce::File& defaultFile);

/** The preset file that the Default preset in defaultFile points at; an empty File when it points at none. */
juce::File readDefaultSource (const juce::File& defaultFile);

/** The Default preset in defaultFile as state text without its pointer: the settings it holds itself. */
juce::String readDefaultSettings (const juce::File& defaultFile);
} // namespace quorvel
