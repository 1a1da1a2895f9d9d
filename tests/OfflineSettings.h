#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

/** The user settings of the current HOME (on Windows, of the application-data folder), where the
    plug-in reads them; host tests have no other way to reach them. */
inline std::unique_ptr<juce::PropertiesFile> openTestUserSettings()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Quorvel";
    options.filenameSuffix = ".settings";
    options.folderName = "DRENIK";
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    const auto file = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                          .getChildFile (options.folderName)
                          .getChildFile (options.applicationName + options.filenameSuffix);
    return std::make_unique<juce::PropertiesFile> (file, options);
}

/** Stores one key in those settings. */
inline void writeUserSetting (const juce::String& key, const juce::var& value)
{
    const auto settings = openTestUserSettings();
    settings->setValue (key, value);
    settings->saveIfNeeded();
}

/** Writes an empty update manifest address into those settings, so that an editor opened by a test
    never starts a download. */
inline void keepUpdateCheckOffline()
{
    const auto settings = openTestUserSettings();
    // Where the folder is shared by every test process (Windows), only the first one writes.
    if (settings->containsKey ("updateManifestUrl") && settings->getValue ("updateManifestUrl").isEmpty())
        return;
    settings->setValue ("updateManifestUrl", "");
    settings->saveIfNeeded();
}
