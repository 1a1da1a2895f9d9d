#include "engine/state/UserSettings.h"

#include "engine/state/AtomicFileWrite.h"
#include "engine/state/PlatformFolders.h"

namespace quorvel
{
juce::PropertiesFile::Options userSettingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Quorvel";
    options.filenameSuffix = ".settings";
    options.folderName = "DRENIK";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

juce::File getUserSettingsFile()
{
    // The framework's own choice on Linux is a visible ~/DRENIK; the file belongs with the Default
    // preset in the application-data folder, which is also where the framework puts it on Windows.
    const auto base = getApplicationDataFolder();
    if (base == juce::File())
        return {};

    const auto options = userSettingsOptions();
    return base.getChildFile (options.folderName).getChildFile (options.applicationName + options.filenameSuffix);
}

std::unique_ptr<juce::PropertiesFile> openUserSettings()
{
    const auto file = getUserSettingsFile();

    if (file != juce::File() && ! file.exists())
    {
        const auto legacy = file.getSiblingFile ("Form Wright" + userSettingsOptions().filenameSuffix);
        juce::MemoryBlock content;
        if (legacy.existsAsFile() && legacy.loadFileAsData (content))
            writeFileAtomically (file, content.getData(), content.getSize());
    }

    return std::make_unique<juce::PropertiesFile> (file, userSettingsOptions());
}
} // namespace quorvel
