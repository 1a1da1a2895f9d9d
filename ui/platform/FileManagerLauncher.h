#pragma once

#include <juce_core/juce_core.h>

namespace quorvel::ui
{
/** The program and arguments that open folder in the Linux desktop's file manager. The path is one
    argument of its own and no shell reads it, so no character in it can start another command. */
juce::StringArray fileManagerCommand (const juce::File& folder);

/** Shows folders in the system's file manager: on Linux by starting the command above, which the
    process's ChildReaper keeps until it has ended, however many are started and whether or not the
    launcher still exists; on other systems through the framework's reveal. Message thread. */
class FileManagerLauncher
{
public:
    /** False when the file manager could not be started. */
    bool show (const juce::File& folder);
};
} // namespace quorvel::ui
