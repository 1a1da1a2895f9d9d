#include "engine/state/PlatformFolders.h"

namespace quorvel
{
namespace
{
    // A missing location must switch its feature off: building paths on an empty base would put them
    // at the root of the file system.
    juce::File usable (const juce::File& folder)
    {
        if (folder == juce::File() || folder.isRoot())
            return {};
        return folder;
    }

    juce::File userFolder (juce::File::SpecialLocationType type)
    {
       #if ! JUCE_WINDOWS
        // Here these folders lie inside the home folder: with an empty HOME they would be /Documents
        // and /.config.
        if (usable (juce::File::getSpecialLocation (juce::File::userHomeDirectory)) == juce::File())
            return {};
       #endif
        return usable (juce::File::getSpecialLocation (type));
    }
} // namespace

juce::File getDocumentsFolder()
{
    return userFolder (juce::File::userDocumentsDirectory);
}

juce::File getApplicationDataFolder()
{
    return userFolder (juce::File::userApplicationDataDirectory);
}

juce::File getUserProfileFolder()
{
    return usable (juce::File::getSpecialLocation (juce::File::userHomeDirectory));
}
} // namespace quorvel
