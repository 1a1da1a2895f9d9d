/*
 * Exercises openUserSettings against real files below a temporary home: where the settings live,
 * how they are stored, when the earlier product's file is taken over and what happens if the file
 * cannot be used. Tests prepare files with writeSettings or through the settings object, then open
 * the settings again to see what a later start would read. The fixture skips its tests where the
 * user folders do not follow HOME.
 */
#include "TemporaryHome.h"

#include "engine/state/UserSettings.h"

#include <gtest/gtest.h>

namespace
{
struct UserSettings : ::testing::Test
{
    // A skip raised here also keeps the test body from running, so no test touches the real user
    // folders.
    void SetUp() override
    {
        if (! TemporaryHome::supported())
            GTEST_SKIP() << "the user folders do not follow HOME here";
    }

    // The earlier file lies in the same folder as the current one and differs only in its name.
    juce::File legacyFile() const { return home.settingsFile().getSiblingFile ("Form Wright.settings"); }

    // Writes the XML form that juce::PropertiesFile reads, with a single theme value.
    static void writeSettings (const juce::File& file, const juce::String& theme)
    {
        // The folder has to exist before the file can be written into it.
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>"
                                           "<VALUE name=\"theme\" val=\"" + theme + "\"/></PROPERTIES>"));
    }

    // googletest builds a new fixture for each test, so no settings carry over from one test to
    // the next.
    TemporaryHome home;
};
} // namespace

TEST_F (UserSettings, OpensTheFileInTheApplicationDataFolderWithTheProgramsOptions)
{
    auto settings = quorvel::openUserSettings();
    EXPECT_EQ (settings->getFile(), home.settingsFile());
    EXPECT_FALSE (home.home.getChildFile ("DRENIK").exists()) << "never the framework's visible ~/DRENIK";

    const auto options = quorvel::userSettingsOptions();
    EXPECT_EQ (options.applicationName, "Quorvel");
    EXPECT_EQ (options.filenameSuffix, ".settings");
    EXPECT_EQ (options.folderName, "DRENIK");
    EXPECT_EQ (options.osxLibrarySubFolder, "Application Support");
    EXPECT_FALSE (options.commonToAllUsers);
    EXPECT_FALSE (options.ignoreCaseOfKeyNames);
    EXPECT_FALSE (options.doNotSave);
    // Changes are written after a delay of three seconds, which is why the next test calls save
    // itself.
    EXPECT_EQ (options.millisecondsBeforeSaving, 3000);
    EXPECT_EQ (options.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_EQ (options.processLock, nullptr);
}

TEST_F (UserSettings, WritesAreStoredAsXmlAndSeenByTheNextOpen)
{
    {
        // The inner block destroys this object before the file is opened again, so the values read
        // later come from disk.
        auto settings = quorvel::openUserSettings();
        EXPECT_TRUE (settings->getBoolValue ("showHints", true));
        settings->setValue ("theme", "Chalk");
        // Too large for 32 bits, so it must be stored and read back as a 64-bit number.
        settings->setValue ("updateRemindAfter", (juce::int64) 1767225600000);
        ASSERT_TRUE (settings->save());
    }

    const auto xml = juce::parseXML (home.settingsFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("PROPERTIES"));
    EXPECT_NE (xml->getChildByAttribute ("name", "theme"), nullptr);

    auto again = quorvel::openUserSettings();
    // The fallback differs from the stored theme, so a lost value cannot pass unnoticed.
    EXPECT_EQ (again->getValue ("theme", "Graphite"), "Chalk");
    EXPECT_EQ (again->getValue ("updateRemindAfter", "0").getLargeIntValue(), 1767225600000);
}

TEST_F (UserSettings, EarlierProductsFileIsCopiedOnceAndThenIgnored)
{
    writeSettings (legacyFile(), "Chalk");
    EXPECT_EQ (quorvel::openUserSettings()->getValue ("theme"), "Chalk");
    EXPECT_TRUE (home.settingsFile().existsAsFile());
    EXPECT_TRUE (legacyFile().existsAsFile()) << "the earlier file stays";

    // With the earlier file gone, the theme can only come from the copy.
    legacyFile().deleteFile();
    EXPECT_EQ (quorvel::openUserSettings()->getValue ("theme"), "Chalk");

    // The earlier file returns with another theme, which would show up if it were copied a second
    // time.
    writeSettings (legacyFile(), "Graphite");
    EXPECT_EQ (quorvel::openUserSettings()->getValue ("theme"), "Chalk");
}

TEST_F (UserSettings, BothFilesPresentReadsTheCurrentOne)
{
    writeSettings (legacyFile(), "Chalk");
    writeSettings (home.settingsFile(), "Graphite");
    EXPECT_EQ (quorvel::openUserSettings()->getValue ("theme"), "Graphite");
}

TEST_F (UserSettings, FailedSaveReportsFalseAndUnreadableFileGivesDefaults)
{
    // A folder where the file belongs: nothing can be read or written there.
    home.settingsFile().createDirectory();
    auto settings = quorvel::openUserSettings();
    // With nothing to read, the caller's default comes back.
    EXPECT_EQ (settings->getIntValue ("factoryPresetSet", 0), 0);
    settings->setValue ("theme", "Chalk");
    EXPECT_FALSE (settings->save());
}
