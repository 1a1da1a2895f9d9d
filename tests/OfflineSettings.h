#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** Writes an empty update manifest address into the user settings of the current HOME (on Windows,
    of the application-data folder), so that an editor opened by a test never starts a download. */
inline void keepUpdateCheckOffline()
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
    // Where the folder is shared by every test process (Windows), only the first one writes.
    if (settings.containsKey ("updateManifestUrl") && settings.getValue ("updateManifestUrl").isEmpty())
        return;
    settings.setValue ("updateManifestUrl", "");
    settings.saveIfNeeded();
}
