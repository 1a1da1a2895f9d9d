#include "ui/FileManagerLauncher.h"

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
    reap();
    auto started = std::make_unique<juce::ChildProcess>();
    if (! started->start (fileManagerCommand (folder), 0))
        return false;
    process = std::move (started);
    return true;
   #else
    folder.revealToUser();
    return true;
   #endif
}

void FileManagerLauncher::reap()
{
    // Asking whether it runs collects the exit status of a process that has ended.
    if (process != nullptr && ! process->isRunning())
        process.reset();
}
} // namespace quorvel::ui
