#include "ui/platform/FileManagerLauncher.h"

#include "ui/platform/ChildReaper.h"

namespace quorvel::ui
{
juce::StringArray fileManagerCommand (const juce::File& folder)
{
    return { "xdg-open", folder.getFullPathName() };
}

bool FileManagerLauncher::show (const juce::File& folder)
{
   #if JUCE_LINUX || JUCE_BSD
    // The framework's reveal runs a shell command line made from the path.
    return ChildReaper::getInstance()->launch (fileManagerCommand (folder));
   #else
    folder.revealToUser();
    return true;
   #endif
}
} // namespace quorvel::ui
