#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

/** PATH replaced for its lifetime by a folder whose "xdg-open" records its arguments, so that the
    folders and links the plug-in opens are captured and nothing is launched. Linux only: elsewhere
    the plug-in opens them through the system, not through a command. */
struct CapturedOpener
{
    explicit CapturedOpener (const juce::File& folder) : record (folder.getChildFile ("opened.txt"))
    {
        previous = juce::SystemStats::getEnvironmentVariable ("PATH", {});
        folder.createDirectory();
        const auto script = folder.getChildFile ("xdg-open");
        script.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.getFullPathName() + ".part'\n/bin/mv '"
                                + record.getFullPathName() + ".part' '" + record.getFullPathName() + "'\n",
                                false, false, "\n");
        script.setExecutePermission (true);
        setPath (folder.getFullPathName());
    }

    ~CapturedOpener() { setPath (previous); }

    /** Whether a launch has run to its end. */
    bool launched() const { return record.existsAsFile(); }
    /** Its arguments, one a line. */
    juce::String arguments() const { return record.loadFileAsString().trimEnd(); }

    juce::File record;
    juce::String previous;

private:
    static void setPath (const juce::String& path)
    {
       #if JUCE_WINDOWS
        _putenv_s ("PATH", path.toRawUTF8());
       #else
        setenv ("PATH", path.toRawUTF8(), 1);
       #endif
    }
};
