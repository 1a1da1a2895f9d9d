#include "engine/PlatformFolders.h"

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
} // namespace

juce::File getDocumentsFolder()
{
    return usable (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory));
}

juce::File getApplicationDataFolder()
{
    return usable (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory));
}

juce::File getUserProfileFolder()
{
    return usable (juce::File::getSpecialLocation (juce::File::userHomeDirectory));
}
} // namespace quorvel
