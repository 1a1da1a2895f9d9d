/*
 * Checks saving presets and the default against real files in a temporary home, using whole
 * QuorvelProcessor instances. A test sets parameters and a name, calls the save functions, then
 * compares the report, the processor's name and the file's text. Failures are provoked by placing
 * a folder where a file should go, or a file where a folder should go, and by a file size limit
 * where the platform has one. A save that fails must leave both the old name and the old file as
 * they were.
 */
#include "FullDisk.h"
#include "TemporaryHome.h"

#include "engine/ProcessorPresets.h"
#include "engine/QuorvelProcessor.h"
#include "engine/state/DefaultPreset.h"
#include "engine/state/PresetSaving.h"
#include "engine/state/StateText.h"

#include <gtest/gtest.h>

namespace
{
struct PresetSaving : ::testing::Test
{
    // The skip returns before the folder is created, so nothing is made where HOME is not
    // followed. A failed assertion here also keeps the test body from running.
    void SetUp() override
    {
        if (! TemporaryHome::supported())
            GTEST_SKIP() << "the user folders do not follow HOME here";
        ASSERT_TRUE (home.presetFolder().createDirectory());
    }

    // Takes the value in the parameter's own units and converts it, because the setter that
    // notifies the host expects 0 to 1. The id must name an existing parameter, since getParameter
    // returns null for an unknown one.
    static void set (QuorvelProcessor& processor, const char* id, float value)
    {
        auto* parameter = processor.getParameterTree().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    static juce::String name (QuorvelProcessor& processor) { return quorvel::readPresetName (processor.getParameterTree().state); }

    // Loads a preset file the way the preset bar does.
    static void load (QuorvelProcessor& processor, const juce::File& file)
    {
        // A failed assertion leaves this helper but not the calling test, and the name is then not
        // set.
        ASSERT_TRUE (processor.loadStateXml (quorvel::readStateFile (file)));
        // The name comes from the file's name, not from the text inside it.
        processor.setPresetName (file.getFileNameWithoutExtension());
    }

    // A preset file written by another instance with the given input gain.
    juce::File writePreset (const juce::String& relativePath, float inGain, float bypass = 0.0f)
    {
        // A separate instance writes the file, so the processor under test keeps its own settings
        // and name. Saving names the state after the file, so A/Kick and B/Kick both contain the
        // name "Kick".
        QuorvelProcessor source;
        set (source, "inGain", inGain);
        set (source, "bypass", bypass);
        const auto file = home.presetFolder().getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (quorvel::savePresetAs (source, file).kind == quorvel::PresetReport::Kind::none);
        return file;
    }

    TemporaryHome home;
};
} // namespace

TEST_F (PresetSaving, SaveAsWritesTheSettingsUnderTheFilesName)
{
    QuorvelProcessor processor;
    processor.setPresetName ("Kick");
    set (processor, "inGain", 4.0f);
    const auto file = home.presetFolder().getChildFile ("Snare.quorvelpreset");

    const auto report = quorvel::savePresetAs (processor, file);

    EXPECT_EQ (report.kind, quorvel::PresetReport::Kind::none);
    EXPECT_EQ (name (processor), "Snare");
    // The state is read after the save, so the texts agree only if the file was written with the
    // new name already in place.
    EXPECT_EQ (file.loadFileAsString(), processor.getStateXml());
    EXPECT_EQ (quorvel::parseStateTree (file.loadFileAsString()).getProperty ("presetName").toString(), "Snare");
}

TEST_F (PresetSaving, FailedSaveKeepsTheOldNameAndSaysWhere)
{
    QuorvelProcessor processor;
    processor.setPresetName ("Kick");

    // A folder where the file should go cannot be replaced by a file.
    const auto blocked = home.presetFolder().getChildFile ("Snare.quorvelpreset");
    // The file name differs from the current name "Kick", so a name changed before the failed
    // write and not put back would show in the check below.
    ASSERT_TRUE (blocked.createDirectory());
    const auto report = quorvel::savePresetAs (processor, blocked);
    EXPECT_EQ (report.kind, quorvel::PresetReport::Kind::error);
    EXPECT_EQ (report.text, "Could not save preset to " + blocked.getFullPathName());
    EXPECT_EQ (name (processor), "Kick");

    // A state that never had a name reads as Init again afterwards, and the name is not stored.
    QuorvelProcessor fresh;
    // Checks for the property itself, because storing an empty or "Init" name would leave the
    // state different from one that was never named.
    quorvel::savePresetAs (fresh, blocked);
    EXPECT_FALSE (fresh.getParameterTree().state.hasProperty ("presetName"));

    if (FullDisk::supported())
    {
        const auto old = home.presetFolder().getChildFile ("Old.quorvelpreset");
        // Written before the limit applies. It must survive byte for byte, so the save may not cut
        // the old file short before the new text is completely written.
        ASSERT_TRUE (old.replaceWithText ("<Quorvel presetName=\"Old\"/>"));
        quorvel::PresetReport full;
        {
            const FullDisk disk;
            full = quorvel::savePresetAs (processor, old);
        }
        EXPECT_EQ (full.text, "Could not save preset to " + old.getFullPathName());
        EXPECT_EQ (old.loadFileAsString(), "<Quorvel presetName=\"Old\"/>") << "a full disk leaves the old file whole";
        EXPECT_EQ (name (processor), "Kick");
    }
}

TEST_F (PresetSaving, ForcedExtensionIsCheckedForAnExistingFile)
{
    const auto folder = home.presetFolder();
    ASSERT_TRUE (folder.getChildFile ("Kick.quorvelpreset").replaceWithText ("<Quorvel/>"));

    struct Case
    {
        const char* chosen;
        const char* written;
        // True where the name to be written differs from the chosen one and already exists. "Kick"
        // becomes Kick.quorvelpreset, which is there, so the user has to be asked. "Snare" changes
        // as well, but no such file exists.
        bool ask;
    } cases[] = {
        { "Kick", "Kick.quorvelpreset", true },          // the chooser warned about "Kick", which does not exist
        { "Kick.txt", "Kick.quorvelpreset", true },
        { "Kick.quorvelpreset", "Kick.quorvelpreset", false }, // the chooser's own warning covered it
        { "Snare", "Snare.quorvelpreset", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.chosen);
        const auto chosen = folder.getChildFile (c.chosen);
        // An extension that is not the preset's is replaced, not added to: "Kick.txt" gives
        // Kick.quorvelpreset.
        EXPECT_EQ (quorvel::withPresetExtension (chosen), folder.getChildFile (c.written));
        EXPECT_EQ (quorvel::needsOverwriteCheck (chosen), c.ask);
    }
}

TEST_F (PresetSaving, DefaultPointsAtTheLoadedFileOnlyWhileNothingChanged)
{
    // The three files overlap in pairs: the first two share the name Kick but differ in gain, 3
    // against 6, while the second and Snare share the gain but not the name. A match on name or
    // settings alone could pick the wrong file.
    const auto first = writePreset ("A/Kick.quorvelpreset", 3.0f);
    const auto second = writePreset ("B/Kick.quorvelpreset", 6.0f, 1.0f);
    const auto snare = writePreset ("Snare.quorvelpreset", 6.0f);
    const juce::Array<juce::File> files { first, second, snare };

    QuorvelProcessor processor;
    // None of the preset files was saved with this value, so a match has to leave it out of the
    // comparison.
    processor.getParameterTree().state.setProperty ("uiScale", 150, nullptr);
    load (processor, second);

    // Bypass and the interface size are the instance's own: a preset never changes them.
    EXPECT_EQ (quorvel::findUnchangedPresetFile (processor, files), second);

    // With an unchanged preset loaded, the default keeps that preset's name and remembers its file
    // as the source.
    auto report = quorvel::saveCurrentAsDefault (processor, files);
    EXPECT_EQ (report.kind, quorvel::PresetReport::Kind::notice);
    EXPECT_EQ (report.text, "\"Kick\" is the default: new instances start here");
    EXPECT_EQ (processor.getDefaultSource(), second);
    EXPECT_EQ (name (processor), "Kick");

    // The gain moves from 6 to 5, which no file holds. The default then has no source file, and
    // saving it renames the running instance to "Default".
    set (processor, "inGain", 5.0f);
    EXPECT_EQ (quorvel::findUnchangedPresetFile (processor, files), juce::File());
    report = quorvel::saveCurrentAsDefault (processor, files);
    EXPECT_EQ (report.text, "\"Default\" is the default: new instances start here");
    EXPECT_EQ (processor.getDefaultSource(), juce::File());
    EXPECT_EQ (name (processor), "Default");

    // Same content under another name does not count.
    processor.setPresetName ("Snare");
    // A gain of 3 is what A/Kick holds, but the name is now Snare, and Snare.quorvelpreset holds
    // 6. Name and settings must agree with one and the same file.
    set (processor, "inGain", 3.0f);
    EXPECT_EQ (quorvel::findUnchangedPresetFile (processor, files), juce::File());
}

TEST_F (PresetSaving, DefaultFailuresAndResetAreReported)
{
    QuorvelProcessor processor;
    const auto defaultFile = quorvel::getDefaultPresetFile();

    EXPECT_EQ (quorvel::resetDefaultToInit().text, "Init is the default again") << "a file already gone counts as removed";

    // With no files to compare, the state cannot match a preset, and saving it as the default must
    // still succeed.
    ASSERT_TRUE (quorvel::saveCurrentAsDefault (processor, {}).kind == quorvel::PresetReport::Kind::notice);
    ASSERT_TRUE (defaultFile.existsAsFile());
    const auto reset = quorvel::resetDefaultToInit();
    EXPECT_EQ (reset.kind, quorvel::PresetReport::Kind::notice);
    EXPECT_EQ (reset.text, "Init is the default again");
    EXPECT_FALSE (defaultFile.exists());

    // A folder with content in the Default's place can be neither written nor removed.
    ASSERT_TRUE (defaultFile.getChildFile ("inside").createDirectory());
    // The folder could be made at this path only because the reset above removed the file. It
    // needs content because an empty folder can be deleted much like a file, and then the removal
    // would not fail.
    const auto save = quorvel::saveCurrentAsDefault (processor, {});
    EXPECT_EQ (save.kind, quorvel::PresetReport::Kind::error);
    EXPECT_EQ (save.text, "Could not save the default to " + defaultFile.getFullPathName());
    const auto remove = quorvel::resetDefaultToInit();
    EXPECT_EQ (remove.kind, quorvel::PresetReport::Kind::error);
    EXPECT_EQ (remove.text, "Could not remove " + defaultFile.getFullPathName());
}

TEST_F (PresetSaving, PresetFolderThatCannotBeMadeIsReported)
{
    // SetUp has already made this folder, so an existing one counts as success and gives no
    // message.
    EXPECT_EQ (quorvel::createPresetFolder (home.presetFolder()).kind, quorvel::PresetReport::Kind::none);

    const auto blocked = home.documents().getChildFile ("Blocked");
    ASSERT_TRUE (blocked.replaceWithText ("a file"));
    // The parent is a plain file, so no folder can be created beneath it.
    const auto report = quorvel::createPresetFolder (blocked.getChildFile ("Quorvel"));
    EXPECT_EQ (report.kind, quorvel::PresetReport::Kind::error);
    EXPECT_TRUE (report.text.startsWith ("Could not create the preset folder: ")) << report.text;
    // An empty path is reported as an error too.
    EXPECT_EQ (quorvel::createPresetFolder ({}).kind, quorvel::PresetReport::Kind::error);
}
