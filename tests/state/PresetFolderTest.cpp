/*
 * Checks the preset folder on disk: finding it, taking over an older one, listing it, naming files
 * in it and installing the factory presets. The fixture first marks the factory presets as
 * installed, so listings hold only what a test writes; tests of the installation set the mark back
 * themselves. That mark, factoryPresetSet in the user settings, is the state shared between the
 * tests' helpers and copyFactoryPresets. Settings are opened in short scopes and saved before the
 * code under test reads them.
 */
#include "TemporaryHome.h"

#include "engine/state/FactoryPresets.h"
#include "engine/state/PresetFolder.h"
#include "engine/state/UserSettings.h"

#include <gtest/gtest.h>

namespace
{
struct PresetFolder : ::testing::Test
{
    void SetUp() override
    {
        if (! TemporaryHome::supported())
            GTEST_SKIP() << "the user folders do not follow HOME here";
        // The installation has its own tests; here it must not add files to the listings.
        markFactoryPresetsInstalled();
    }

    static void markFactoryPresetsInstalled()
    {
        // An ASSERT in a helper leaves only that helper. The failure is still recorded, but the
        // caller carries on.
        auto settings = quorvel::openUserSettings();
        settings->setValue ("factoryPresetSet", 2);
        ASSERT_TRUE (settings->save());
    }

    // Opens the settings afresh each time, so it reports the saved mark, or 0 if there is none.
    static int factoryPresetSet() { return quorvel::openUserSettings()->getIntValue ("factoryPresetSet", 0); }

    // The default text is a bare root element, which is enough to count as a preset.
    static void write (const juce::File& file, const juce::String& text = "<Quorvel/>")
    {
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithText (text));
    }

    juce::StringArray listed()
    {
        // Paths are made relative to the folder and given forward slashes, so one expected list
        // serves every platform. The order is kept as findPresets returns it.
        juce::StringArray names;
        for (const auto& file : quorvel::findPresets())
            names.add (file.getRelativePathFrom (home.presetFolder()).replaceCharacter ('\\', '/'));
        return names;
    }

    TemporaryHome home;
};

const quorvel::FactoryPreset& clapGrit()
{
    // Static because the function returns a reference into this list, which must outlive the call.
    static const auto presets = quorvel::getFactoryPresets();
    return presets.front();
}
} // namespace

TEST_F (PresetFolder, IsInDocumentsAndNotCreatedByLookingItUp)
{
    EXPECT_EQ (quorvel::getPresetFolder(), home.presetFolder());
    // Asking for the path must not leave an empty folder in the user's Documents.
    EXPECT_FALSE (home.presetFolder().exists());
    EXPECT_TRUE (quorvel::findPresets().isEmpty());
}

TEST_F (PresetFolder, OlderInstallationsFolderIsCopiedAndItsFilesRenamed)
{
    const auto old = home.documents().getChildFile ("DRENIK/Form Wright");
    write (old.getChildFile ("A.fwpreset"), "<Formwright/>");
    write (old.getChildFile ("Sub/B.fwpreset"), "<Formwright/>");
    write (old.getChildFile ("Sub/Deeper/notes.txt"), "kept as it is");

    // Called for its side effect: with no preset folder yet, the lookup copies the older one with
    // its subfolders and renames .fwpreset files. Other files, such as notes.txt, keep their
    // names.
    quorvel::getPresetFolder();

    EXPECT_TRUE (home.presetFolder().getChildFile ("A.quorvelpreset").existsAsFile());
    EXPECT_TRUE (home.presetFolder().getChildFile ("Sub/B.quorvelpreset").existsAsFile());
    EXPECT_EQ (home.presetFolder().getChildFile ("Sub/Deeper/notes.txt").loadFileAsString(), "kept as it is");
    EXPECT_FALSE (home.presetFolder().getChildFile ("A.fwpreset").exists());
    EXPECT_TRUE (old.getChildFile ("A.fwpreset").existsAsFile()) << "the old folder stays untouched";
    EXPECT_TRUE (old.getChildFile ("Sub/B.fwpreset").existsAsFile());

    // Once the folder exists the old one is not copied again.
    write (old.getChildFile ("C.fwpreset"), "<Formwright/>");
    // C.fwpreset was added after the first copy, so its absence shows that an existing folder
    // stops the copying.
    quorvel::getPresetFolder();
    EXPECT_FALSE (home.presetFolder().getChildFile ("C.quorvelpreset").exists());
}

TEST_F (PresetFolder, LegacyFileBesideItsRenamedTwinStaysAndIsNotListed)
{
    write (home.presetFolder().getChildFile ("X.fwpreset"), "<Formwright a=\"old\"/>");
    write (home.presetFolder().getChildFile ("X.quorvelpreset"), "<Quorvel a=\"new\"/>");

    // The new file wins the listing, and neither file is overwritten or deleted, so no content is
    // lost when both names exist.
    EXPECT_EQ (listed(), juce::StringArray ("X.quorvelpreset"));
    EXPECT_TRUE (home.presetFolder().getChildFile ("X.fwpreset").existsAsFile());
    EXPECT_EQ (home.presetFolder().getChildFile ("X.quorvelpreset").loadFileAsString(), "<Quorvel a=\"new\"/>");
}

TEST_F (PresetFolder, ListsSubFoldersFirstInNaturalOrderFolderBeforeName)
{
    for (const char* path : { "Zeta.quorvelpreset", "Factory/Clap - Grit.quorvelpreset", "drums/10 kick.quorvelpreset",
                              "drums/9 kick.quorvelpreset", "drums/sub/1 snare.quorvelpreset", "alpha.quorvelpreset",
                              "z/.hidden.quorvelpreset", "drums/readme.txt" })
        write (home.presetFolder().getChildFile (path));

    // Folders come before files at the top level. Numbers compare by value, so 9 precedes 10, and
    // case is ignored, so drums precedes Factory although F sorts before d in ASCII. The hidden
    // preset is listed; readme.txt is not, for its extension.
    EXPECT_EQ (listed(), juce::StringArray ({ "drums/9 kick.quorvelpreset", "drums/10 kick.quorvelpreset",
                                              "drums/sub/1 snare.quorvelpreset", "Factory/Clap - Grit.quorvelpreset",
                                              "z/.hidden.quorvelpreset", "alpha.quorvelpreset", "Zeta.quorvelpreset" }));

    const auto folder = home.presetFolder();
    const auto nine = folder.getChildFile ("drums/9 kick.quorvelpreset");
    const auto ten = folder.getChildFile ("drums/10 kick.quorvelpreset");
    // The comparison must be strict, so a file is not less than itself; sorting relies on that.
    // The last check puts a file in drums before alpha, although a precedes d.
    EXPECT_TRUE (quorvel::comparePresetFiles (folder, nine, ten));
    EXPECT_FALSE (quorvel::comparePresetFiles (folder, ten, nine));
    EXPECT_FALSE (quorvel::comparePresetFiles (folder, nine, nine));
    EXPECT_TRUE (quorvel::comparePresetFiles (folder, ten, folder.getChildFile ("alpha.quorvelpreset")));
}

TEST_F (PresetFolder, ScansDoNotFollowLinksRoundInCircles)
{
#if JUCE_WINDOWS
    GTEST_SKIP() << "links need privileges on Windows";
#else
    const auto old = home.documents().getChildFile ("DRENIK/Form Wright");
    write (old.getChildFile ("Sub/B.fwpreset"), "<Formwright/>");
    // The object called on is the link's target, so Sub/loop points back to the folder that
    // contains Sub. A copy that followed it would never reach the end.
    ASSERT_TRUE (old.createSymbolicLink (old.getChildFile ("Sub/loop"), true));

    quorvel::getPresetFolder();
    write (home.presetFolder().getChildFile ("Sub/C.quorvelpreset"));
    // The same kind of circle again, this time for the listing rather than the copying.
    ASSERT_TRUE (home.presetFolder().createSymbolicLink (home.presetFolder().getChildFile ("Sub/again"), true));

    const auto names = listed();
    EXPECT_TRUE (names.contains ("Sub/B.quorvelpreset"));
    EXPECT_TRUE (names.contains ("Sub/C.quorvelpreset"));
    // Following the link would repeat B and C under Sub/again/Sub and deeper, so a loose limit is
    // enough to catch it.
    EXPECT_LT (names.size(), 10);
#endif
}

TEST_F (PresetFolder, RecognisesPresetTextByItsExactRoot)
{
    struct Case
    {
        const char* text;
        bool preset;
    } cases[] = {
        { "<?xml version=\"1.0\"?>\n<Quorvel moduleOrder=\"0123\"/>", true },
        { "<Formwright/>", true },
        { "<Quorvel><PARAM id=\"inGain\" value=\"1\"/></Quorvel>", true },
        { "<quorvel/>", false },
        { "<FormWright/>", false },
        { "<Other/>", false },
        { "Quorvel", false },
        { "", false },
        { "<Quorvel>", false },
    };
    // The root tag must match exactly, case included: Formwright passes and FormWright does not.
    // The text must also parse, so an unclosed <Quorvel> is refused.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (quorvel::isPresetXml (c.text), c.preset);
    }
}

TEST_F (PresetFolder, NamesFromAStateMakeLegalFilesInsideTheFolder)
{
    const auto folder = home.presetFolder();
    struct Case
    {
        juce::String name;
        juce::String fileName;
    } cases[] = {
        { "Kick", "Kick.quorvelpreset" },
        { "Clap - Grit", "Clap - Grit.quorvelpreset" },
        { "../../outside", "outside.quorvelpreset" },
        { "sub/dir\\name", "subdirname.quorvelpreset" },
        { "..", "Untitled.quorvelpreset" },
        { ".hidden", "hidden.quorvelpreset" },
        { "a:b*c?\"<>|", "abc.quorvelpreset" },
        { "line\nbreak", "linebreak.quorvelpreset" },
        { "", "Untitled.quorvelpreset" },
        { "trailing. ", "trailing.quorvelpreset" },
        { "~", "~.quorvelpreset" },
        { "~Kick", "~Kick.quorvelpreset" },
        { "~root", "~root.quorvelpreset" },
        { "~/Kick", "~Kick.quorvelpreset" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The name comes from a state and may hold anything. Separators and other illegal
        // characters are dropped, so "sub/dir\\name" gives "subdirname"; leading dots go too, and
        // a name with nothing left, such as "..", becomes "Untitled".
        const auto file = quorvel::getPresetFileForName (folder, c.name);
        // Matters for names starting with a tilde as well: outside Windows JUCE takes such a path
        // as absolute, so passing it straight to getChildFile would lead out of the folder.
        EXPECT_EQ (file.getParentDirectory(), folder);
        EXPECT_EQ (file.getFileName(), c.fileName);
    }
    EXPECT_EQ (quorvel::getPresetFileForName (juce::File(), "Kick"), juce::File());
}

TEST_F (PresetFolder, FactoryPresetsAreInstalledOnceAndEditedCopiesSurvive)
{
    ASSERT_EQ (quorvel::getFactoryPresets().size(), 6u);
    {
        auto settings = quorvel::openUserSettings();
        // Undoes the mark from SetUp, without which copyFactoryPresets would have nothing to do.
        settings->setValue ("factoryPresetSet", 0);
        ASSERT_TRUE (settings->save());
    }

    const auto factory = home.presetFolder().getChildFile ("Factory");
    // Stands for a copy the user has edited: the installation must fill in the missing presets
    // around it and leave this one as it is.
    write (factory.getChildFile ("Hi hat - Soft.quorvelpreset"), "<Quorvel presetName=\"edited\"/>");

    ASSERT_TRUE (quorvel::copyFactoryPresets (home.presetFolder()));
    EXPECT_EQ (factoryPresetSet(), 2);
    for (const auto& preset : quorvel::getFactoryPresets())
        EXPECT_TRUE (factory.getChildFile (preset.fileName).existsAsFile()) << preset.fileName;
    EXPECT_EQ (factory.getChildFile ("Hi hat - Soft.quorvelpreset").loadFileAsString(), "<Quorvel presetName=\"edited\"/>");
    const auto clap = factory.getChildFile (clapGrit().fileName);
    // An equal byte count shows that the preset was written in full.
    EXPECT_EQ (clap.getSize(), clapGrit().size);

    // Deleting one later does not bring it back.
    clap.deleteFile();
    // Returns true although nothing is copied: the mark is already 2, so there is nothing left to
    // install.
    EXPECT_TRUE (quorvel::copyFactoryPresets (home.presetFolder()));
    EXPECT_FALSE (clap.exists());
}

TEST_F (PresetFolder, IdenticalEarlierFactoryCopyMovesAndAnEditedOneStays)
{
    {
        auto settings = quorvel::openUserSettings();
        // Mark 1 stands for the earlier set, whose presets lay in a DRENIK folder inside the
        // preset folder.
        settings->setValue ("factoryPresetSet", 1);
        ASSERT_TRUE (settings->save());
    }
    const auto legacyDir = home.presetFolder().getChildFile ("DRENIK");
    const auto factory = home.presetFolder().getChildFile ("Factory");
    const auto& clap = clapGrit();
    const auto presets = quorvel::getFactoryPresets();

    legacyDir.createDirectory();
    // Written byte for byte, because only a copy identical to the built-in preset may be moved.
    legacyDir.getChildFile (clap.fileName).replaceWithData (clap.data, (size_t) clap.size);
    write (legacyDir.getChildFile (presets[1].fileName), "<Quorvel presetName=\"mine\"/>");
    write (legacyDir.getChildFile (".hidden"), "does not count");

    ASSERT_TRUE (quorvel::copyFactoryPresets (home.presetFolder()));
    EXPECT_FALSE (legacyDir.getChildFile (clap.fileName).exists());
    EXPECT_TRUE (factory.getChildFile (clap.fileName).existsAsFile());
    EXPECT_EQ (legacyDir.getChildFile (presets[1].fileName).loadFileAsString(), "<Quorvel presetName=\"mine\"/>");
    // The edited copy stays in the old folder, and Factory still gets its own unedited one.
    EXPECT_EQ (factory.getChildFile (presets[1].fileName).getSize(), presets[1].size);
    EXPECT_TRUE (legacyDir.isDirectory()) << "the edited copy is still visible in it";

    // With the edited copy gone nothing visible is left: the folder goes, hidden entries and all.
    legacyDir.getChildFile (presets[1].fileName).deleteFile();
    {
        auto settings = quorvel::openUserSettings();
        // The previous call has left the mark at 2, so it must be lowered for the clean-up to run
        // again.
        settings->setValue ("factoryPresetSet", 0);
        settings->save();
    }
    ASSERT_TRUE (quorvel::copyFactoryPresets (home.presetFolder()));
    EXPECT_FALSE (legacyDir.exists());
}

TEST_F (PresetFolder, FailedInstallationLeavesTheMarkForTheNextLoading)
{
    {
        auto settings = quorvel::openUserSettings();
        settings->setValue ("factoryPresetSet", 0);
        ASSERT_TRUE (settings->save());
    }
    // A plain file under this name makes it impossible to create the folder.
    write (home.presetFolder().getChildFile ("Factory"), "a file where the folder belongs");

    EXPECT_FALSE (quorvel::copyFactoryPresets (home.presetFolder()));
    // The mark may only rise after a complete installation; raised here, it would keep the presets
    // from ever being installed.
    EXPECT_EQ (factoryPresetSet(), 0);
}

TEST_F (PresetFolder, InstallerRunsAtMostOncePerLoadedLibrary)
{
    const auto resetMark = []
    {
        auto settings = quorvel::openUserSettings();
        settings->setValue ("factoryPresetSet", 0);
        return settings->save();
    };

    // Whether this first call installs depends on whether the library has done so already.
    ASSERT_TRUE (resetMark());
    // Whatever this call does, the one run allowed per loaded library is used up after it.
    quorvel::installFactoryPresets (home.home.getChildFile ("first"));
    // Lowered again so that the mark cannot be the reason why the second call does nothing.
    ASSERT_TRUE (resetMark());
    quorvel::installFactoryPresets (home.home.getChildFile ("second"));
    EXPECT_FALSE (home.home.getChildFile ("second").exists());
}
