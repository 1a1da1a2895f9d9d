#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

/** Points HOME at a fresh empty folder while it lives, so that the user's Documents
    (HOME/Documents) and application-data folder (HOME/.config) are fixtures; the folder is deleted
    afterwards. On Windows the shell folders do not follow HOME: there supported() is false. */
class TemporaryHome
{
public:
    TemporaryHome()
    {
        previous = juce::SystemStats::getEnvironmentVariable ("HOME", {});
        const auto base = juce::SystemStats::getEnvironmentVariable ("QUORVEL_TEST_TMP", {});
        const auto root = base.isNotEmpty() ? juce::File (base)
                                            : juce::File::getSpecialLocation (juce::File::tempDirectory);
        // Test processes run in parallel: each home needs a name no other process picks.
        home = root.getChildFile ("quorvel-home")
                   .getChildFile ("home-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
        home.createDirectory();
        setHome (home.getFullPathName());
    }

    ~TemporaryHome()
    {
        setHome (previous);
        home.deleteRecursively();
    }

    static bool supported()
    {
       #if JUCE_WINDOWS
        return false;
       #else
        return true;
       #endif
    }

    juce::File documents() const { return home.getChildFile ("Documents"); }
    juce::File applicationData() const { return home.getChildFile (".config"); }
    juce::File presetFolder() const { return documents().getChildFile ("DRENIK/Quorvel"); }
    juce::File defaultPresetFile() const { return applicationData().getChildFile ("DRENIK/Quorvel/Default.quorvelpreset"); }
    juce::File settingsFile() const { return applicationData().getChildFile ("DRENIK/Quorvel.settings"); }

    juce::File home;

private:
    static void setHome (const juce::String& path)
    {
       #if JUCE_WINDOWS
        _putenv_s ("HOME", path.toRawUTF8());
       #else
        setenv ("HOME", path.toRawUTF8(), 1);
       #endif
    }

    juce::String previous;

    JUCE_DECLARE_NON_COPYABLE (TemporaryHome)
};
