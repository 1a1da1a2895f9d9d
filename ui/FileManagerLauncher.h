#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace quorvel::ui
{
/** The program and arguments that open folder in the Linux desktop's file manager. The path is one
    argument of its own and no shell reads it, so no character in it can start another command. */
juce::StringArray fileManagerCommand (const juce::File& folder);

/** Shows folders in the system's file manager: on Linux by starting the command above, on other
    systems through the framework's reveal. Keeps the last started process until it has ended, so
    that it is reaped. Message thread. */
class FileManagerLauncher
{
public:
    /** False when the file manager could not be started. */
    bool show (const juce::File& folder);
    /** Lets go of a started process once it has ended. */
    void reap();

private:
    std::unique_ptr<juce::ChildProcess> process;
};
} // namespace quorvel::ui
