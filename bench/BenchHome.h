#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

namespace bench
{
/** A home folder of the benchmark's own while it lives: no user's Default preset, and a preset folder
    of known size. The shell folders do not follow HOME on Windows: there presetFolder() is merely a
    folder of its own, which the measurements list instead of the user's. */
class BenchHome
{
public:
    BenchHome()
    {
       #if ! JUCE_WINDOWS
        previous = juce::SystemStats::getEnvironmentVariable ("HOME", {});
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
       #endif
    }

    ~BenchHome()
    {
       #if ! JUCE_WINDOWS
        setenv ("HOME", previous.toRawUTF8(), 1);
       #endif
        home.deleteRecursively();
    }

    juce::File folder() const { return home; }

    juce::File presetFolder() const
    {
       #if ! JUCE_WINDOWS
        return home.getChildFile ("Documents/DRENIK/Quorvel");
       #else
        return home.getChildFile ("Quorvel");
       #endif
    }

private:
    const juce::TemporaryFile homeFile;
    const juce::File home = homeFile.getFile();
    juce::String previous;
};
} // namespace bench
