/*
 * Checks that the user folders follow the home directory, and that without a usable home the
 * features built on them switch off. The second test changes HOME for the whole process, so it
 * must put it back before anything else relies on it.
 */
#include "TemporaryHome.h"

#include "engine/state/DefaultPreset.h"
#include "engine/state/PlatformFolders.h"
#include "engine/state/PresetFolder.h"
#include "engine/QuorvelProcessor.h"
#include "engine/state/UserSettings.h"

#include <gtest/gtest.h>

TEST (PlatformFolders, UserFoldersAreTheFrameworksPerUserLocations)
{
    if (! TemporaryHome::supported())
        GTEST_SKIP() << "the user folders do not follow HOME here";
    const TemporaryHome home;

    EXPECT_EQ (quorvel::getDocumentsFolder(), home.documents());
    EXPECT_EQ (quorvel::getApplicationDataFolder(), home.applicationData());
    EXPECT_EQ (quorvel::getUserProfileFolder(), home.home);
}

#if ! JUCE_WINDOWS
TEST (PlatformFolders, WithoutAHomeEveryFeatureThatNeedsOneIsOffAndNothingIsWritten)
{
    const TemporaryHome home;

    // Both an empty HOME and the bare root count as having no home; paths built from either would
    // land at the top of the file system.
    for (const char* emptyHome : { "", "/" })
    {
        SCOPED_TRACE (emptyHome);
        const juce::File atRoot[] = { juce::File ("/.config/DRENIK"), juce::File ("/Documents/DRENIK"), juce::File ("/DRENIK") };
        // Records what the machine already has there, so that existing folders do not fail the
        // test and only new ones do.
        bool existedBefore[3];
        for (int i = 0; i < 3; ++i)
            existedBefore[i] = atRoot[i].exists();

        setenv ("HOME", emptyHome, 1);
        EXPECT_EQ (quorvel::getDocumentsFolder(), juce::File());
        EXPECT_EQ (quorvel::getApplicationDataFolder(), juce::File());
        EXPECT_EQ (quorvel::getPresetFolder(), juce::File());
        EXPECT_TRUE (quorvel::findPresets().isEmpty());
        EXPECT_EQ (quorvel::getDefaultPresetFile(), juce::File());
        EXPECT_EQ (quorvel::getPresetFileForName (quorvel::getPresetFolder(), "Kick"), juce::File());
        {
            QuorvelProcessor processor;
            EXPECT_FALSE (processor.hasDefaultPreset());
            EXPECT_FALSE (processor.saveAsDefault ({}));
            EXPECT_EQ (processor.getParameterTree().state.getProperty ("presetName", "Init").toString(), "Init");

            // The settings object can still be opened and changed in memory; only saving it fails.
            auto settings = quorvel::openUserSettings();
            settings->setValue ("theme", "Chalk");
            EXPECT_FALSE (settings->save());
        }
        // Restored in each round, before the root is checked and before the TemporaryHome is
        // destroyed.
        setenv ("HOME", home.home.getFullPathName().toRawUTF8(), 1);

        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (atRoot[i].exists(), existedBefore[i]) << atRoot[i].getFullPathName();
    }
}
#endif
