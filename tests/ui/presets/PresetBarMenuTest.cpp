/*
 * Drives the preset bar's menu with mouse clicks in a real window and checks the processor, the
 * preset files and the texts that reach the error and notice sinks. MenuBar holds processor, bar
 * and window over a temporary home; choose() opens the menu and picks an entry, importAndWait()
 * runs an import until it reports. Save and import dialogs are found on the desktop as the
 * framework's own chooser windows, so those tests are skipped where a platform dialog would open.
 * Two tests use the whole editor instead, to check its toasts and its closing during an import.
 * Reports of imports arrive through the message loop, so a test sees them only after pumping
 * messages.
 */
#include "CapturedOpener.h"
#include "EditorWindow.h"
#include "RealWindow.h"
#include "TemporaryHome.h"
#include "UiTestSupport.h"

#include "engine/QuorvelProcessor.h"
#include "engine/state/UserSettings.h"
#include "ui/look/ComponentProperties.h"
#include "ui/look/LookAndFeel.h"
#include "ui/presets/PresetBar.h"

#include <gtest/gtest.h>

namespace quorvel::ui
{
namespace
{
/** The processor and a header-sized preset bar in a real window marked as popup host, over a preset
    folder of the test's own, with the bar's two sinks recorded apart. */
struct MenuBar
{
    MenuBar()
    {
        // The factory presets would join the listing; their installation has its own tests.
        auto settings = quorvel::openUserSettings();
        settings->setValue ("factoryPresetSet", 2);
        settings->save();
        home.presetFolder().createDirectory();

        root.setLookAndFeel (&lf);
        root.setSize (320, 240);
        // With this mark the menus open as children of root, which is where lastMenuWindow() looks
        // for them.
        root.getProperties().set (property::popupHost, true);
        bar = std::make_unique<PresetBar> (processor);
        bar->setBounds (24, 10, 272, 28);
        // Both sinks capture this, so a MenuBar has to stay at the address where it was built.
        bar->onError = [this] (const juce::String& text) { errors.add (text); };
        bar->onNotice = [this] (const juce::String& text) { notices.add (text); };
        root.addAndMakeVisible (*bar);
        window = std::make_unique<test::RealWindow> (root);
    }

    ~MenuBar()
    {
        // Menus close through messages; pumping them here lets their callbacks run while the bar
        // and root still exist.
        juce::PopupMenu::dismissAllActiveMenus();
        test::pumpMessages();
        window.reset();
        bar.reset();
        root.setLookAndFeel (nullptr);
    }

    juce::Component* lastMenuWindow() const
    {
        juce::Component* last = nullptr;
        // Children are held back to front, so the last marked one is the menu opened last: the
        // sub-menu when one is open, else the main menu. Null means that no menu is open.
        for (auto* c : root.getChildren())
            if (property::isSet (*c, property::menuWindowMark))
                last = c;
        return last;
    }

    void openMenu()
    {
        // With the bar at 24, 10 and 272 by 28 in size this is (160, 24), midway between the two
        // arrows.
        window->click (bar->getBounds().toFloat().getCentre());
        test::pumpMessages();
    }

    /** Chooses an entry of the preset menu, or of its Options sub-menu. */
    bool choose (const juce::String& text, bool inOptions)
    {
        openMenu();
        if (inOptions)
        {
            if (! test::chooseMenuEntry (root, "Options"))
                return false;
            const auto* menu = test::findMenuWindow (root);
            // The sub-menu opens as a second marked window, so the wait ends once the last window
            // is no longer the main menu. If none comes within a second, the search below goes on
            // in the window that is last by then.
            test::pumpUntil ([&] { return lastMenuWindow() != menu; }, 1000);
        }
        const bool chosen = test::chooseEntryOf (lastMenuWindow(), text);
        // The chosen command runs from a message, so its effects can be checked once choose() has
        // returned.
        test::pumpMessages();
        return chosen;
    }

    /** Starts an import and delivers messages until its report has reached a sink (at most 20 s). */
    bool importAndWait (const juce::Array<juce::File>& chosen)
    {
        // Counted before the import starts, so a report made inside importFiles() itself, such as
        // a refusal, ends the wait as well. Both sinks count because an import may end in either;
        // the caller checks which one it was.
        const int before = errors.size() + notices.size();
        bar->importFiles (chosen);
        return test::pumpUntil ([&] { return errors.size() + notices.size() > before; }, 20000);
    }

    float inGain() { return processor.getParameterTree().getRawParameterValue ("inGain")->load(); }

    void setInGain (float db)
    {
        // The host side works in 0 to 1, so the plain value is converted first; inGain() reads the
        // plain value back.
        auto* p = processor.getParameterTree().getParameter ("inGain");
        p->setValueNotifyingHost (p->convertTo0to1 (db));
    }

    // Declared first and so destroyed last: processor, root and bar are gone before the temporary
    // home is.
    TemporaryHome home;
    test::ThemeScope theme { 0 };
    LookAndFeel lf;
    QuorvelProcessor processor;
    juce::Component root;
    std::unique_ptr<PresetBar> bar;
    std::unique_ptr<test::RealWindow> window;
    juce::StringArray errors, notices;
};

/** What the opener was given, once its launch has run; empty when none came within 3 s. */
juce::String openedBy (const CapturedOpener& opener)
{
    test::pumpUntil ([&] { return opener.launched(); }, 3000);
    return opener.arguments();
}

// Searches depth first and tests c itself before its children; null when nothing below c has the
// type.
template <typename T>
T* findInside (juce::Component& c)
{
    if (auto* t = dynamic_cast<T*> (&c))
        return t;
    for (auto* child : c.getChildren())
        if (auto* t = findInside<T> (*child))
            return t;
    return nullptr;
}

/** The framework's own file chooser window, once it is open. */
juce::FileChooserDialogBox* openChooser()
{
    juce::FileChooserDialogBox* box = nullptr;
    // The chooser opens through the message loop, hence the wait. Null comes back only after the
    // full 2 s, which is also how a test shows that no chooser opened.
    test::pumpUntil ([&]
                     {
                         auto& desktop = juce::Desktop::getInstance();
                         // A chooser is a desktop window of its own and not a child of root. With
                         // more than one open, the one with the highest index is taken.
                         for (int i = 0; i < desktop.getNumComponents(); ++i)
                             if (auto* b = dynamic_cast<juce::FileChooserDialogBox*> (desktop.getComponent (i)))
                                 box = b;
                         return box != nullptr;
                     },
                     2000);
    return box;
}

// Clicks the first text button with exactly this text, at any depth. A missing button fails the
// test but ends only this function, so the caller's next lines still run.
void pressButton (juce::Component& box, const juce::String& text)
{
    // A std::function, because the lambda calls itself by name for the children.
    std::function<juce::Button*(juce::Component&)> find = [&] (juce::Component& c) -> juce::Button*
    {
        if (auto* b = dynamic_cast<juce::TextButton*> (&c); b != nullptr && b->getButtonText() == text)
            return b;
        for (auto* child : c.getChildren())
            if (auto* b = find (*child))
                return b;
        return nullptr;
    };
    auto* button = find (box);
    ASSERT_NE (button, nullptr) << text;
    // triggerClick() only posts the click; the pump after it delivers it.
    button->triggerClick();
    test::pumpMessages();
}

/** A zip of count presets in folders of ten under "Pack", with a text file beside them. */
juce::File writePack (const juce::File& zip, int count)
{
    // All entries hold the same state, so presets in a pack differ in path alone.
    QuorvelProcessor source;
    const auto text = source.getStateXml();
    juce::ZipFile::Builder builder;
    // Whole-number division makes the folders: entry 25 becomes "Pack/Kit 2/Hit 25.quorvelpreset",
    // and 300 entries fill Kit 0 to Kit 29. The builder owns the streams and reads them in
    // writeToStream().
    for (int i = 0; i < count; ++i)
        builder.addEntry (new juce::MemoryInputStream (text.toRawUTF8(), text.getNumBytesAsUTF8(), true), 6,
                          "Pack/Kit " + juce::String (i / 10) + "/Hit " + juce::String (i) + ".quorvelpreset",
                          juce::Time::getCurrentTime());
    builder.addEntry (new juce::MemoryInputStream ("notes", 5, true), 6, "Pack/notes.txt", juce::Time::getCurrentTime());
    // A FileOutputStream appends to a file that exists, so zip has to be a new path. The check is
    // an EXPECT because a fatal assertion cannot be used in a function that returns a value.
    juce::FileOutputStream out (zip);
    EXPECT_TRUE (out.openedOk() && builder.writeToStream (out, nullptr));
    return zip;
}

int presetsBelow (const juce::File& folder)
{
    // Searches sub-folders too, and gives 0 for a folder that does not exist.
    return (int) folder.findChildFiles (juce::File::findFiles, true, "*.quorvelpreset").size();
}

// True when a dialog can be tested here: there is a display, the user folders follow HOME, and the
// chooser is the framework's own window, the kind openChooser() can find.
bool choosersAreTheFrameworks()
{
    // A desktop's own chooser would wait for a person.
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr && TemporaryHome::supported()
           && ! juce::FileChooser::isPlatformDialogAvailable();
}

//==============================================================================
TEST (PresetBarMenu, SaveAsDefaultTheDefaultItemAndResetReportNoticesAndDoWhatTheySay)
{
    // The skip has to come before MenuBar is built: its constructor saves a setting and creates
    // the preset folder, which would otherwise land in the user's real folders.
    if (! TemporaryHome::supported())
        GTEST_SKIP() << "the user folders do not follow HOME here";
    MenuBar w;
    w.setInGain (4.0f);

    ASSERT_TRUE (w.choose ("Save as Default", true));
    EXPECT_EQ (w.notices, juce::StringArray ("\"Default\" is the default: new instances start here"));
    EXPECT_TRUE (w.errors.isEmpty());
    EXPECT_TRUE (w.home.defaultPresetFile().existsAsFile());

    // Moved away from the saved 4, so that choosing Default visibly brings it back.
    w.setInGain (-2.0f);
    ASSERT_TRUE (w.choose ("Default", false));
    EXPECT_FLOAT_EQ (w.inGain(), 4.0f);
    EXPECT_EQ (currentPresetName (w.processor), "Default");

    // Emptied so that the comparison below sees this command's notice alone.
    w.notices.clear();
    ASSERT_TRUE (w.choose ("Reset Default to Init", true));
    EXPECT_EQ (w.notices, juce::StringArray ("Init is the default again"));
    EXPECT_TRUE (w.errors.isEmpty());
    EXPECT_FALSE (w.home.defaultPresetFile().exists());
    // Resetting removes the file but loads nothing: the gain keeps the 4 that came with Default
    // and does not drop to Init's 0.
    EXPECT_FLOAT_EQ (w.inGain(), 4.0f) << "the settings stay";

    // The Default's folder blocked by a file: the save fails and says where.
    w.notices.clear();
    // The folder is replaced by a file of the same name, so neither it nor the preset inside it
    // can be created.
    w.home.defaultPresetFile().getParentDirectory().deleteRecursively();
    ASSERT_TRUE (w.home.defaultPresetFile().getParentDirectory().replaceWithText ("in the way"));
    ASSERT_TRUE (w.choose ("Save as Default", true));
    EXPECT_EQ (w.errors, juce::StringArray ("Could not save the default to " + w.home.defaultPresetFile().getFullPathName()));
    EXPECT_TRUE (w.notices.isEmpty());
}

TEST (PresetBarMenu, ShowPresetFolderHandsTheFolderToTheFileManagerOrReportsWhyNot)
{
   #if ! (JUCE_LINUX || JUCE_BSD)
    GTEST_SKIP() << "the file manager is started through a command only on Linux";
   #endif
    if (! TemporaryHome::supported())
        GTEST_SKIP() << "the user folders do not follow HOME here";
    MenuBar w;
    {
        // The inner block ends this opener before the second one is set up in a folder of its own;
        // the launched() check at the end thus concerns the second alone.
        const CapturedOpener opener (w.home.home.getChildFile ("bin"));
        ASSERT_TRUE (w.choose ("Show Preset Folder", true));
        EXPECT_EQ (openedBy (opener), w.home.presetFolder().getFullPathName());
        EXPECT_TRUE (w.errors.isEmpty());
        EXPECT_TRUE (w.notices.isEmpty());
    }

    // A file where the folder's parent should be: it cannot be made.
    w.home.documents().deleteRecursively();
    ASSERT_TRUE (w.home.documents().replaceWithText ("in the way"));
    const CapturedOpener opener (w.home.home.getChildFile ("bin2"));
    ASSERT_TRUE (w.choose ("Show Preset Folder", true));
    ASSERT_EQ (w.errors.size(), 1);
    EXPECT_TRUE (w.errors[0].startsWith ("Could not create the preset folder: ")) << w.errors[0];
    EXPECT_FALSE (opener.launched()) << "nothing was opened";
}

TEST (PresetBarMenu, SaveAsOpensASaveChooserAtTheCurrentNameWritesTheChosenOneAndReportsOnlyFailures)
{
    if (! choosersAreTheFrameworks())
        GTEST_SKIP() << "no display, no HOME folders, or a desktop file chooser";
    MenuBar w;
    // The name becomes the file the chooser suggests, Kick.quorvelpreset in the preset folder.
    w.processor.setPresetName ("Kick");
    w.setInGain (3.0f);

    ASSERT_TRUE (w.choose ("Save As...", false));
    auto* box = openChooser();
    ASSERT_NE (box, nullptr);
    auto* browser = findInside<juce::FileBrowserComponent> (*box);
    ASSERT_NE (browser, nullptr);
    EXPECT_TRUE (browser->isSaveMode());
    EXPECT_EQ (browser->getSelectedFile (0), w.home.presetFolder().getChildFile ("Kick.quorvelpreset"));
    // Typed without an extension; the bar adds .quorvelpreset, as the saved file's name shows.
    browser->setFileName ("Snare");
    // The button's text is asked of the browser, so the test does not depend on its wording.
    pressButton (*box, browser->getActionVerb());

    const auto saved = w.home.presetFolder().getChildFile ("Snare.quorvelpreset");
    ASSERT_TRUE (test::pumpUntil ([&] { return saved.existsAsFile(); }, 2000));
    EXPECT_EQ (currentPresetName (w.processor), "Snare");
    // The new name has to be in the file as well: it was "Kick" when the chooser opened.
    EXPECT_TRUE (saved.loadFileAsString().contains ("Snare"));
    EXPECT_TRUE (w.errors.isEmpty());
    EXPECT_TRUE (w.notices.isEmpty()) << "a save that works says nothing";

    // A file in the way of the chosen folder: the save fails, says where and keeps the name.
    const auto blocker = w.home.presetFolder().getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    ASSERT_TRUE (w.choose ("Save As...", false));
    box = openChooser();
    ASSERT_NE (box, nullptr);
    browser = findInside<juce::FileBrowserComponent> (*box);
    ASSERT_NE (browser, nullptr);
    // A full path may be typed as the name. Its parent is the file "blocker", so the write has to
    // fail.
    browser->setFileName (blocker.getChildFile ("Tom").getFullPathName());
    pressButton (*box, browser->getActionVerb());
    ASSERT_TRUE (test::pumpUntil ([&] { return ! w.errors.isEmpty(); }, 2000));
    EXPECT_EQ (w.errors, juce::StringArray ("Could not save preset to " + blocker.getChildFile ("Tom.quorvelpreset").getFullPathName()));
    EXPECT_EQ (currentPresetName (w.processor), "Snare");
    EXPECT_TRUE (w.notices.isEmpty());
}

TEST (PresetBarMenu, ImportOpensAnOpenChooserAndItsResultsReachTheirSinks)
{
    if (! choosersAreTheFrameworks())
        GTEST_SKIP() << "no display, no HOME folders, or a desktop file chooser";
    MenuBar w;
    ASSERT_TRUE (w.choose ("Import...", true));
    auto* box = openChooser();
    ASSERT_NE (box, nullptr);
    auto* browser = findInside<juce::FileBrowserComponent> (*box);
    ASSERT_NE (browser, nullptr);
    EXPECT_FALSE (browser->isSaveMode());
    EXPECT_EQ (box->getName(), "Import presets (.quorvelpreset files or a .zip of them)");
    // Result 0 is how the dialog reports a cancel.
    box->exitModalState (0);
    test::pumpMessages();
    EXPECT_TRUE (w.errors.isEmpty() && w.notices.isEmpty()) << "a cancelled import says nothing";

    QuorvelProcessor source;
    // Kept outside the preset folder, so a Clap found there later can only have come from the
    // import.
    const auto preset = w.home.home.getChildFile ("Clap.quorvelpreset");
    ASSERT_TRUE (preset.replaceWithText (source.getStateXml()));
    const auto readme = w.home.home.getChildFile ("readme.txt");
    ASSERT_TRUE (readme.replaceWithText ("notes"));

    ASSERT_TRUE (w.importAndWait ({ preset }));
    EXPECT_EQ (w.notices, juce::StringArray ("Imported 1 preset"));
    EXPECT_TRUE (w.home.presetFolder().getChildFile ("Clap.quorvelpreset").existsAsFile());
    ASSERT_TRUE (w.importAndWait ({ readme }));
    EXPECT_EQ (w.errors, juce::StringArray ("Import: no Quorvel presets found (1 files skipped)"));
    // Still the one notice from Clap: the failed import reached the error sink alone.
    EXPECT_EQ (w.notices.size(), 1);
}

TEST (PresetBarMenu, TheEditorShowsTheBarsErrorsAsErrorToastsAndItsNoticesAsNotices)
{
    if (! TemporaryHome::supported())
        GTEST_SKIP() << "the user folders do not follow HOME here";
    test::EditorWindow w;
    auto& editor = w.open();

    // A file that does not exist fails during the call, so the toast can be checked without a
    // wait.
    editor.getPresetBar().loadPreset (w.home.home.getChildFile ("Missing.quorvelpreset"));
    EXPECT_TRUE (editor.getToast().isVisible());
    EXPECT_TRUE (editor.getToast().showsError());
    EXPECT_TRUE (editor.getToast().getText().startsWith ("Could not load preset \"Missing\""));

    // The import reports from its own thread, through the message loop.
    const auto importAndWait = [&] (const juce::Array<juce::File>& chosen)
    {
        // The wait ends when the toast's text changes, so an import that reports the text already
        // shown would run into the 20 s limit. The reports expected below all differ from the one
        // before.
        const auto before = editor.getToast().getText();
        editor.getPresetBar().importFiles (chosen);
        return test::pumpUntil ([&] { return editor.getToast().getText() != before; }, 20000);
    };

    // An empty list still gives a report, as an error and without a count of skipped files.
    ASSERT_TRUE (importAndWait ({}));
    EXPECT_TRUE (editor.getToast().showsError());
    EXPECT_EQ (editor.getToast().getText(), "Import: no Quorvel presets found");

    QuorvelProcessor source;
    const auto preset = w.home.home.getChildFile ("Clap.quorvelpreset");
    ASSERT_TRUE (preset.replaceWithText (source.getStateXml()));
    ASSERT_TRUE (importAndWait ({ preset }));
    EXPECT_TRUE (editor.getToast().isVisible());
    // The toast showed an error just before, so the notice has to clear that state as well as the
    // text.
    EXPECT_FALSE (editor.getToast().showsError());
    EXPECT_EQ (editor.getToast().getText(), "Imported 1 preset");
}

TEST (PresetBarMenu, ImportRunsBesideTheMessageLoopRefusesASecondOneAndReportsItsCountsWhenItEnds)
{
    if (! TemporaryHome::supported())
        GTEST_SKIP() << "the user folders do not follow HOME here";
    MenuBar w;
    const auto pack = writePack (w.home.home.getChildFile ("pack.zip"), 300);
    const auto readme = w.home.home.getChildFile ("readme.txt");
    ASSERT_TRUE (readme.replaceWithText ("notes"));
    QuorvelProcessor source;
    const auto other = w.home.home.getChildFile ("Other.quorvelpreset");
    ASSERT_TRUE (other.replaceWithText (source.getStateXml()));

    // No messages are pumped from here until the wait below, so the report cannot arrive in
    // between, however fast the import is. The two refusals therefore do not depend on timing.
    w.bar->importFiles ({ pack, readme });
    EXPECT_TRUE (w.notices.isEmpty() && w.errors.isEmpty()) << "the call returns before the import ends";

    // Until its report has come through the message loop, another import is refused, by the menu's
    // command too, and says why.
    const juce::String running ("An import is still running: its report follows when it ends");
    w.bar->importFiles ({ other });
    w.bar->importPresets();
    // Refusals reach the sink inside the call, one for each attempt, and as notices, not errors.
    EXPECT_EQ (w.notices, juce::StringArray (running, running));

    // Two refusals are in the list already, so the report is the third notice, at index 2. An
    // error ends the wait early instead of using up the 20 s.
    ASSERT_TRUE (test::pumpUntil ([&] { return w.notices.size() > 2 || ! w.errors.isEmpty(); }, 20000));
    // Neither readme.txt nor the pack's notes.txt is a preset, yet the count is 1. A readme.txt
    // imported alone also counts as 1 skipped.
    EXPECT_EQ (w.notices[2], "Imported 300 presets, 1 skipped");
    EXPECT_TRUE (w.errors.isEmpty());
    // The folders inside the zip are kept, so everything lands below "Pack".
    EXPECT_EQ (presetsBelow (w.home.presetFolder().getChildFile ("Pack")), 300);
    EXPECT_FALSE (w.home.presetFolder().getChildFile ("Other.quorvelpreset").exists()) << "the refused import did nothing";
    if (choosersAreTheFrameworks())
    {
        // Takes the full 2 s of openChooser() when it passes.
        EXPECT_EQ (openChooser(), nullptr) << "the refused command opened no chooser";
    }

    // Once reported, the next import runs.
    ASSERT_TRUE (w.importAndWait ({ other }));
    EXPECT_EQ (w.notices[w.notices.size() - 1], "Imported 1 preset");
}

TEST (PresetBarMenu, ClosingTheBarOrTheEditorDuringAnImportDropsItsReport)
{
    if (! TemporaryHome::supported())
        GTEST_SKIP() << "the user folders do not follow HOME here";
    {
        // The block ends this MenuBar and its temporary home before EditorWindow below sets up its
        // own.
        MenuBar w;
        // Large enough for the import to be still at work when the bar goes. With a small pack all
        // files could be written by then, and the count below would fail.
        const auto pack = writePack (w.home.home.getChildFile ("pack.zip"), 2000);
        w.bar->importFiles ({ pack });
        w.root.removeChildComponent (w.bar.get());
        w.bar.reset();
        // Whatever the import had posted before the bar went is delivered now, to nobody.
        test::pumpMessages();
        EXPECT_TRUE (w.notices.isEmpty() && w.errors.isEmpty());
        EXPECT_LT (presetsBelow (w.home.presetFolder()), 2000) << "the import stopped with the bar";
    }

    test::EditorWindow w;
    auto& editor = w.open();
    const auto pack = writePack (w.home.home.getChildFile ("pack.zip"), 2000);
    editor.getPresetBar().importFiles ({ pack });
    // Closing destroys the editor and its bar with the import under way. The pump after it
    // delivers what was already posted, which must not reach the destroyed bar.
    w.close();
    test::pumpMessages();
    EXPECT_EQ (w.editor, nullptr);
}
} // namespace
} // namespace quorvel::ui
