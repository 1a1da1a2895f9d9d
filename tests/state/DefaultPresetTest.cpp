/*
 * Checks how a QuorvelProcessor saves its state as the Default preset and how a later instance
 * starts from it. A typical test puts a Default file on disk, by saveAsDefault or by hand, then
 * constructs a fresh processor, because construction is what picks the Default up. Results are
 * read from the parameters and from the properties of the state tree. The order matters: a Default
 * written after a processor exists reaches it only through loadDefaultPreset.
 */
#include "FullDisk.h"
#include "TemporaryHome.h"

#include "engine/state/DefaultPreset.h"
#include "engine/QuorvelProcessor.h"
#include "engine/state/StateText.h"

#include <gtest/gtest.h>

namespace
{
struct DefaultPreset : ::testing::Test
{
    void SetUp() override
    {
        // A skip in SetUp also skips the test body. Without it the tests would read and overwrite
        // the Default of the user who runs them.
        if (! TemporaryHome::supported())
            GTEST_SKIP() << "the user folders do not follow HOME here";
    }

    static void set (QuorvelProcessor& processor, const char* id, float value)
    {
        // setValueNotifyingHost expects the normalised range 0 to 1, so the value is converted
        // from the parameter's own units first. The id must name an existing parameter, because
        // the pointer is used unchecked.
        auto* parameter = processor.getParameterTree().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    static float value (QuorvelProcessor& processor, const char* id)
    {
        // The raw value is in the parameter's own units, so a 20.0f written by set() can be
        // compared directly.
        return processor.getParameterTree().getRawParameterValue (id)->load();
    }

    static juce::String name (QuorvelProcessor& processor)
    {
        // "Init" is also the fallback here, so a state without a presetName property reads the
        // same as one that stores "Init".
        return processor.getParameterTree().state.getProperty ("presetName", "Init").toString();
    }

    // A preset file written by an instance with the given input gain.
    juce::File writePreset (const juce::String& relativePath, float inGain)
    {
        // This instance itself starts from whatever Default exists at the time of the call, so
        // inGain is the only value this helper fixes.
        QuorvelProcessor source;
        set (source, "inGain", inGain);
        const auto file = home.presetFolder().getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (source.getStateXml());
        return file;
    }

    // Constructed with the fixture and thus before SetUp and the body; processors local to a test
    // are gone before it is destroyed.
    TemporaryHome home;
};
} // namespace

TEST_F (DefaultPreset, LivesInTheApplicationDataFolderBesideTheSettings)
{
    // The Default file sits in a folder of its own one level below the folder of the settings
    // file, hence two parent steps against one.
    EXPECT_EQ (quorvel::getDefaultPresetFile(), home.defaultPresetFile());
    EXPECT_EQ (quorvel::getDefaultPresetFile().getParentDirectory().getParentDirectory(),
               home.settingsFile().getParentDirectory());
}

TEST_F (DefaultPreset, NewInstanceWithoutOneStartsAtInit)
{
    QuorvelProcessor processor;
    EXPECT_FALSE (processor.hasDefaultPreset());
    EXPECT_EQ (name (processor), "Init");
    EXPECT_EQ (value (processor, "intensity"), 100.0f);
    EXPECT_EQ (processor.getParameterTree().state.getProperty ("moduleOrder").toString(), "0123");
    // An empty File means that the instance's start did not come from a preset file.
    EXPECT_EQ (processor.getDefaultSource(), juce::File());
}

TEST_F (DefaultPreset, SavedSettingsThemselvesStartEveryNewInstance)
{
    {
        // The scope destroys the saving instance first, so whatever the next one shows must have
        // come from disk.
        QuorvelProcessor processor;
        set (processor, "satDrive", 20.0f);
        set (processor, "bypass", 1.0f);
        processor.setModuleOrder ({ 3, 1, 2, 0 });
        processor.setPresetName ("Kick");
        // An empty File saves the instance's own settings, and success renames the live preset to
        // "Default".
        ASSERT_TRUE (processor.saveAsDefault (juce::File()));
        EXPECT_EQ (name (processor), "Default");
    }

    const auto tree = quorvel::parseStateTree (home.defaultPresetFile().loadFileAsString());
    EXPECT_EQ (tree.getProperty ("presetName").toString(), "Default");
    // Without a source the property is left out altogether.
    EXPECT_FALSE (tree.hasProperty ("defaultSource"));

    QuorvelProcessor next;
    EXPECT_TRUE (next.hasDefaultPreset());
    EXPECT_EQ (value (next, "satDrive"), 20.0f);
    EXPECT_EQ (value (next, "bypass"), 0.0f) << "a Default keeps the current Bypass";
    EXPECT_EQ (next.getModuleOrder(), (quorvel::ModuleOrder { 3, 1, 2, 0 }));
    EXPECT_EQ (name (next), "Default");
    EXPECT_EQ (next.getDefaultSource(), juce::File());
}

TEST_F (DefaultPreset, PointsAtAPresetFileAndFollowsItsCurrentContent)
{
    const auto kick = writePreset ("Drums/Kick.quorvelpreset", -3.0f);
    {
        // The Default saved here holds both a pointer to Kick and its own copy of the settings:
        // inGain -3 and outGain 7.
        QuorvelProcessor processor;
        ASSERT_TRUE (processor.loadStateXml (kick.loadFileAsString()));
        processor.setPresetName ("Kick");
        set (processor, "outGain", 7.0f); // kept in the Default file as its own content
        ASSERT_TRUE (processor.saveAsDefault (kick));
        EXPECT_EQ (name (processor), "Kick") << "pointing at a file leaves the live name";
        EXPECT_EQ (processor.getDefaultSource(), kick);
    }

    {
        QuorvelProcessor next;
        // The two gains tell the sources apart: outGain is 0 in the preset file but 7 in the
        // Default. writePreset sets no name, so "Kick" is not taken from the preset's text.
        EXPECT_EQ (value (next, "inGain"), -3.0f);
        EXPECT_EQ (value (next, "outGain"), 0.0f) << "the file's content, not the Default's";
        EXPECT_EQ (name (next), "Kick");
    }

    // Only the preset file changes. The Default still stores inGain -3, so reading 5 proves that
    // the file is read again for each new instance.
    writePreset ("Drums/Kick.quorvelpreset", 5.0f);
    {
        QuorvelProcessor next;
        EXPECT_EQ (value (next, "inGain"), 5.0f);
    }

    // Without its file the Default falls back to the settings saved in it, under the name stored there.
    kick.deleteFile();
    // The values return to -3 and 7 from the Default's own copy; the 5 existed only in the deleted
    // file. The dangling pointer is not carried into the live state.
    QuorvelProcessor next;
    EXPECT_EQ (value (next, "inGain"), -3.0f);
    EXPECT_EQ (value (next, "outGain"), 7.0f);
    EXPECT_EQ (name (next), "Kick");
    EXPECT_FALSE (next.getParameterTree().state.hasProperty ("defaultSource"));
}

TEST_F (DefaultPreset, SourceWithTheEarlierExtensionFindsItsRenamedFile)
{
    struct Case
    {
        const char* name;
        juce::String source;
        juce::File expected;
    } cases[] = {
        { "missing .fwpreset", home.presetFolder().getChildFile ("Kick.fwpreset").getFullPathName(),
          home.presetFolder().getChildFile ("Kick.quorvelpreset") },
        { "missing of another extension", home.presetFolder().getChildFile ("Kick.xml").getFullPathName(),
          home.presetFolder().getChildFile ("Kick.xml") },
        { "relative path", "Drums/Kick.quorvelpreset", juce::File() },
        { "empty", "", juce::File() },
    };

    home.defaultPresetFile().getParentDirectory().createDirectory();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // None of the named preset files is created. Kick.fwpreset still resolves to
        // Kick.quorvelpreset, Kick.xml stays as written, and a relative or empty source counts as
        // none.
        home.defaultPresetFile().replaceWithText ("<Quorvel defaultSource=\"" + c.source + "\" eqQScale=\"2\"/>");
        QuorvelProcessor processor;
        EXPECT_EQ (processor.getDefaultSource(), c.expected);
    }
}

TEST_F (DefaultPreset, EarlierDefaultFileIsRenamedOnFirstUse)
{
    const auto legacy = home.defaultPresetFile().withFileExtension (".fwpreset");
    legacy.getParentDirectory().createDirectory();
    legacy.replaceWithText ("<Formwright presetName=\"Default\">"
                            "<PARAM id=\"inGain\" value=\"4\"/></Formwright>");

    QuorvelProcessor processor;
    // Construction has already used the Default, so the rename is done by the time the files are
    // checked. The old root tag Formwright still loads and gives inGain 4.
    EXPECT_TRUE (processor.hasDefaultPreset());
    EXPECT_FALSE (legacy.exists());
    EXPECT_TRUE (home.defaultPresetFile().existsAsFile());
    EXPECT_EQ (value (processor, "inGain"), 4.0f);
}

TEST_F (DefaultPreset, DefaultThatDoesNotLoadResetsToInit)
{
    home.defaultPresetFile().getParentDirectory().createDirectory();
    // The first text fails to parse; the second is valid XML with a foreign root.
    for (const juce::String& content : { juce::String ("not xml"), juce::String ("<Other/>") })
    {
        SCOPED_TRACE (content);
        home.defaultPresetFile().replaceWithText (content);
        QuorvelProcessor processor;
        // Moves the state away from Init after construction, so that only the reset in
        // loadDefaultPreset can bring back 0 and "Init".
        set (processor, "inGain", 3.0f);
        processor.setPresetName ("Kick");
        processor.loadDefaultPreset();
        EXPECT_EQ (value (processor, "inGain"), 0.0f);
        EXPECT_EQ (name (processor), "Init");
    }
}

TEST_F (DefaultPreset, LoadingKeepsTheCurrentBypassDeltaAndSize)
{
    {
        QuorvelProcessor processor;
        // Saved with size 200 and delta on, so a load that took either from the file would show up
        // below as 200 or 1 in place of 125 and 0.
        processor.getParameterTree().state.setProperty ("uiScale", 200, nullptr);
        set (processor, "delta", 1.0f);
        ASSERT_TRUE (processor.saveAsDefault ({}));
    }

    QuorvelProcessor processor;
    set (processor, "bypass", 1.0f);
    processor.getParameterTree().state.setProperty ("uiScale", 125, nullptr);
    processor.loadDefaultPreset();
    EXPECT_EQ (value (processor, "bypass"), 1.0f);
    EXPECT_EQ (value (processor, "delta"), 0.0f);
    EXPECT_EQ ((int) processor.getParameterTree().state.getProperty ("uiScale"), 125);
}

TEST_F (DefaultPreset, FailedSaveReturnsFalseAndKeepsTheOldFileAndName)
{
    QuorvelProcessor processor;
    processor.setPresetName ("Kick");

    // The Default's folder cannot be made when a file stands in its place.
    home.defaultPresetFile().getParentDirectory().getParentDirectory().createDirectory();
    home.defaultPresetFile().getParentDirectory().replaceWithText ("in the way");
    EXPECT_FALSE (processor.saveAsDefault ({}));
    EXPECT_EQ (name (processor), "Kick");
    // Clears the way so that the next save can create the folder.
    home.defaultPresetFile().getParentDirectory().deleteFile();

#if ! JUCE_WINDOWS
    ASSERT_TRUE (processor.saveAsDefault ({}));
    const auto old = home.defaultPresetFile().loadFileAsString();
    // The successful save has just set the name to "Default"; a different name is needed to see
    // that the failing save leaves it alone.
    processor.setPresetName ("Kick");
    set (processor, "inGain", 9.0f);

    // Starts as true so that the check passes only if the save really reports failure.
    bool saved = true;
    {
        // Limited to this one save; the old content is read back after it is destroyed.
        const FullDisk full;
        saved = processor.saveAsDefault ({});
    }

    EXPECT_FALSE (saved);
    EXPECT_EQ (name (processor), "Kick");
    EXPECT_EQ (home.defaultPresetFile().loadFileAsString(), old);
    EXPECT_EQ (home.defaultPresetFile().getParentDirectory().findChildFiles (juce::File::findFiles, false).size(), 1)
        << "no temporary file is left behind";
#endif
}
