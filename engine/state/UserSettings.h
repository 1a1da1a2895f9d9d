#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace quorvel
{
/** The options that every settings object is created with. */
juce::PropertiesFile::Options userSettingsOptions();

/** DRENIK/Quorvel.settings in the application-data folder, beside the Default preset's folder;
    an empty File when the system names no application-data folder. */
juce::File getUserSettingsFile();

/** A new settings object on the user settings file, after copying an earlier product's settings
    file when there is none yet. The caller owns it; pending changes are saved when it is deleted.
    Without an application-data folder it holds no keys and every save fails. */
std::unique_ptr<juce::PropertiesFile> openUserSettings();
} // namespace quorvel
