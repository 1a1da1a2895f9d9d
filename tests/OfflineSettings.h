#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** Stores one key in the user settings of the current HOME (on Windows, of the application-data
    folder), where the plug-in reads them; host tests have no other way to reach them. */
inline void writeUserSetting (const juce::String& key, const juce::var& value)
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Quorvel";
    options.filenameSuffix = ".settings";
    options.folderName = "DRENIK";
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    const auto file = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                          .getChildFile (options.folderName)
                          .getChildFile (options.applicationName + options.filenameSuffix);
    juce::PropertiesFile settings (file, options);
    settings.setValue (key, value);
    settings.saveIfNeeded();
}

/** Writes an empty update manifest address into the user settings, so that an editor opened by a
    test never starts a download. */
inline void keepUpdateCheckOffline()
{
    writeUserSetting ("updateManifestUrl", "");
}
