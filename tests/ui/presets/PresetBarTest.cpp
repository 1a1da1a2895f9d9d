/*
 * Clicks the preset bar's arrows and middle in a real window and checks the preset name, the
 * parameter values, the reported errors and the drawn pixels. BarWindow is set up in two steps:
 * its constructor prepares a temporary home, the test writes its preset files there, and show()
 * then creates processor, bar and window. Presets are told apart by their input gain, so a
 * matching name and gain prove that the right file was loaded. Every test is skipped without a
 * display or where the user folders do not follow HOME.
 */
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
// No primary display is found on a machine without a screen, where the real window could not be
// shown.
bool haveDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

/** The plug-in's processor and a preset bar of the header's size in a real window marked as popup
    host, as the editor holds it, over a preset folder of the test's own. */
struct BarWindow
{
    BarWindow()
    {
        // The factory presets would join the listing; their installation has its own tests.
        auto settings = quorvel::openUserSettings();
        settings->setValue ("factoryPresetSet", 2);
        settings->save();
        home.presetFolder().createDirectory();
    }

    // Call it once, after the preset files are written. Until then processor, bar and window are
    // null, so name(), inGain() and the click helpers must not be used.
    void show()
    {
        processor = std::make_unique<QuorvelProcessor>();
        root.setLookAndFeel (&lf);
        root.setSize (320, 240);
        root.getProperties().set (property::popupHost, true);
        bar = std::make_unique<PresetBar> (*processor);
        bar->setBounds (24, 10, 272, 28);
        bar->onError = [this] (const juce::String& text) { errors.add (text); };
        bar->onNotice = [this] (const juce::String& text) { notices.add (text); };
        root.addAndMakeVisible (*bar);
        window = std::make_unique<test::RealWindow> (root);
    }

    ~BarWindow()
    {
        // The menus' closing messages are delivered while the bar still exists; window and bar go
        // afterwards, and the processor outlives them as a member.
        juce::PopupMenu::dismissAllActiveMenus();
        test::pumpMessages();
        window.reset();
        bar.reset();
        root.setLookAndFeel (nullptr);
    }

    /** A preset file whose input gain tells it apart. */
    juce::File writePreset (const juce::String& relativePath, float inGain)
    {
        // A processor of its own writes the file, so the one under test is not touched and need
        // not exist yet.
        QuorvelProcessor source;
        setParameter (source, "inGain", inGain);
        const auto file = home.presetFolder().getChildFile (relativePath);
        // Needed for a path such as "Drums/kick me.quorvelpreset", whose folder is not there yet.
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (file.replaceWithText (source.getStateXml()));
        return file;
    }

    // The value is in the parameter's own units and is converted to the 0 to 1 the host side uses.
    // The id has to name an existing parameter.
    static void setParameter (QuorvelProcessor& p, const char* id, float value)
    {
        auto* parameter = p.getParameterTree().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    float inGain() const { return processor->getParameterTree().getRawParameterValue ("inGain")->load(); }
    juce::String name() const { return currentPresetName (*processor); }

    // x counts from the bar's left edge, and 14 is half its height of 28. With the bar at 24, 10,
    // inBar (12) is (36, 24) in root.
    juce::Point<float> inBar (float x) const { return bar->getBounds().toFloat().getTopLeft() + juce::Point<float> (x, 14.0f); }
    void clickLeft() { window->click (inBar (12.0f)); }
    // 260 of 272 is 12 px from the right edge, the mirror image of clickLeft().
    void clickRight() { window->click (inBar (260.0f)); }

    // Taking the snapshot paints the bar at once, without the message loop, so it also serves as a
    // way to force a paint.
    juce::Image barImage() { return root.createComponentSnapshot (bar->getBounds(), true, 1.0f); }

    TemporaryHome home;
    test::ThemeScope theme { 0 };
    LookAndFeel lf;
    std::unique_ptr<QuorvelProcessor> processor;
    juce::Component root;
    std::unique_ptr<PresetBar> bar;
    std::unique_ptr<test::RealWindow> window;
    juce::StringArray errors, notices;
};
} // namespace

TEST (PresetBarWindow, ArrowsStepThroughTheFilesAndWrap)
{
    if (! haveDisplay() || ! TemporaryHome::supported())
        GTEST_SKIP() << "no display, or user folders that do not follow HOME";

    BarWindow w;
    w.writePreset ("A.quorvelpreset", 1.0f);
    w.writePreset ("B.quorvelpreset", 2.0f);
    w.writePreset ("C.quorvelpreset", 3.0f);
    w.show();
    ASSERT_TRUE (w.window->isShowing());
    ASSERT_EQ (w.name(), "Init");

    // Each step starts from the preset the one before it loaded, so the order of the rows matters.
    struct Step
    {
        bool right;
        const char* name;
        float inGain;
    } steps[] = {
        { true, "A", 1.0f },  // from Init the right arrow loads the first file
        { false, "C", 3.0f }, // and the left one wraps to the last
        { false, "B", 2.0f },
        { true, "C", 3.0f },
        { true, "A", 1.0f },
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.name);
        if (s.right)
            w.clickRight();
        else
            w.clickLeft();
        EXPECT_EQ (w.name(), s.name);
        EXPECT_FLOAT_EQ (w.inGain(), s.inGain);
    }

    // The loop ended on A, from where a left click would give C as well; only the reset makes this
    // a test of Init.
    w.processor->resetToInit();
    w.clickLeft();
    EXPECT_EQ (w.name(), "C") << "from Init the left arrow loads the last file";
    EXPECT_TRUE (w.errors.isEmpty());

    // Exactly 24 px from the right edge is the middle: the menu opens and nothing loads.
    w.window->click (w.inBar (272.0f - 24.0f));
    test::pumpMessages();
    EXPECT_NE (test::findMenuWindow (w.root), nullptr);
    // A click taken for the right arrow would have wrapped from C to A.
    EXPECT_EQ (w.name(), "C");
}

TEST (PresetBarWindow, CorruptPresetReportsAndChangesNothing)
{
    if (! haveDisplay() || ! TemporaryHome::supported())
        GTEST_SKIP() << "no display, or user folders that do not follow HOME";

    BarWindow w;
    const auto broken = w.home.presetFolder().getChildFile ("Broken.quorvelpreset");
    // The last ">" is missing, so the text is not valid XML. Its gain of 9 would show up if any of
    // it were applied.
    ASSERT_TRUE (broken.replaceWithText ("<Quorvel><PARAM id=\"inGain\" value=\"9\"></Quorvel"));
    w.show();
    // Values and name set by the test, so that a fall back to Init would be noticed as well as a
    // partial load.
    BarWindow::setParameter (*w.processor, "inGain", 4.5f);
    BarWindow::setParameter (*w.processor, "satDrive", 30.0f);
    w.processor->setPresetName ("Mine");

    std::vector<float> before;
    for (auto* p : w.processor->getParameters())
        before.push_back (p->getValue());
    const auto stateBefore = w.processor->getStateXml();

    // Broken is the one file in the folder, so the arrow has to try it.
    w.clickRight();

    EXPECT_EQ (w.errors, juce::StringArray ("Could not load preset \"Broken\" (unreadable or not a Quorvel preset)"));
    EXPECT_TRUE (w.notices.isEmpty());
    const auto parameters = w.processor->getParameters();
    // Compared exactly, without a tolerance: a failed load must not write the parameters at all.
    for (int i = 0; i < parameters.size(); ++i)
        EXPECT_EQ (parameters[i]->getValue(), before[(size_t) i]) << parameters[i]->getName (64);
    EXPECT_EQ (w.processor->getStateXml(), stateBefore);
    EXPECT_EQ (w.name(), "Mine");
}

TEST (PresetBarWindow, LoadedPresetsNameShowsUpperCased)
{
    if (! haveDisplay() || ! TemporaryHome::supported())
        GTEST_SKIP() << "no display, or user folders that do not follow HOME";

    BarWindow w;
    w.writePreset ("Drums/kick me.quorvelpreset", 2.0f);
    w.show();

    // Chosen from the menu's sub-menu by a real click on the middle.
    w.window->click (w.inBar (136.0f));
    test::pumpMessages();
    // Nothing has been loaded yet, so Init heads the menu and carries the tick.
    const auto entries = test::menuEntries (w.root);
    ASSERT_FALSE (entries.empty());
    EXPECT_EQ (entries.front().text, "Init");
    EXPECT_TRUE (entries.front().ticked);
    juce::PopupMenu::dismissAllActiveMenus();
    test::pumpMessages();

    // The arrows reach files in sub-folders too, and the name leaves out both folder and
    // extension.
    w.clickRight();
    ASSERT_EQ (w.name(), "kick me");
    w.window->moveTo ({ 2.0f, 200.0f }); // off the bar, so no hover colour
    const auto loaded = w.barImage();

    // Only the case differs, so the pixels must match. The next name differs in one letter and
    // must not, which shows that the comparison does notice the text.
    w.processor->setPresetName ("KICK ME");
    EXPECT_TRUE (test::samePixels (loaded, w.barImage(), loaded.getBounds())) << "drawn in capitals";
    w.processor->setPresetName ("kick mf");
    EXPECT_FALSE (test::samePixels (loaded, w.barImage(), loaded.getBounds())) << "the name is drawn";
}

TEST (PresetBarWindow, ItsTimerAsksForAPaintOnlyWhenTheShownNameOrHoverIsOutOfDate)
{
    if (! haveDisplay() || ! TemporaryHome::supported())
        GTEST_SKIP() << "no display, or user folders that do not follow HOME";

    BarWindow w;
    w.show();
    w.window->moveTo ({ 2.0f, 200.0f });
    // Paints the bar, which brings what it shows up to date with the name and the mouse position.
    w.barImage();
    EXPECT_TRUE (w.bar->showsCurrentState()) << "nothing changed since the last paint";

    w.processor->setPresetName ("Snare");
    // No messages were pumped since the name changed, so the bar's timer cannot have run and the
    // difference is still there.
    EXPECT_FALSE (w.bar->showsCurrentState()) << "a name set elsewhere";
    w.barImage();
    EXPECT_TRUE (w.bar->showsCurrentState());

    // The mouse's own repaints keep the hover colours shown, so the timer has nothing left to paint.
    for (const float x : { 12.0f, 14.0f, 136.0f, 260.0f, -10.0f })
    {
        // The positions cover the left arrow twice, the middle, the right arrow and, at -10, a
        // point left of the bar. The step from 12 to 14 stays on the same arrow.
        SCOPED_TRACE (x);
        w.window->moveTo (w.inBar (x));
        test::pumpMessages();
        EXPECT_TRUE (w.bar->showsCurrentState());
    }
}

TEST (PresetBarWindow, MenuLoadsAFileAndResetsToInit)
{
    if (! haveDisplay() || ! TemporaryHome::supported())
        GTEST_SKIP() << "no display, or user folders that do not follow HOME";

    BarWindow w;
    w.writePreset ("Kick.quorvelpreset", 2.0f);
    w.writePreset ("Snare.quorvelpreset", 5.0f);
    w.show();

    w.window->click (w.inBar (136.0f));
    test::pumpMessages();
    ASSERT_TRUE (test::chooseMenuEntry (w.root, "Snare"));
    test::pumpMessages();
    EXPECT_EQ (w.name(), "Snare");
    EXPECT_FLOAT_EQ (w.inGain(), 5.0f);

    w.window->click (w.inBar (136.0f));
    test::pumpMessages();
    // Goes through the whole menu: Snare has to be ticked and every other entry, Init included,
    // not.
    for (const auto& e : test::menuEntries (w.root))
        EXPECT_EQ (e.ticked, e.text == "Snare") << e.text;
    ASSERT_TRUE (test::chooseMenuEntry (w.root, "Init"));
    test::pumpMessages();
    EXPECT_EQ (w.name(), "Init");
    // Init sets the gain to 0, so the 5 from Snare must not remain.
    EXPECT_FLOAT_EQ (w.inGain(), 0.0f);
}
} // namespace quorvel::ui
