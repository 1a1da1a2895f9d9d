/*
 * Drives a real editor window with mouse, keys, stored settings and restored state, then compares
 * what it shows with what the processor, the state tree and the settings file hold. A selection,
 * size or bypass changed from the host's side reaches an open editor at a poll, so these tests
 * wait for one before they look. Timed effects run on the fixture's clock, which the tests advance
 * by hand; pumping messages only lets polls and display frames run. Where the opening itself is
 * under test, settings and state are put in place before the window opens.
 */
#include "EditorWindow.h"

#include "engine/state/StateIds.h"
#include "ui/look/ComponentProperties.h"
#include "ui/window/EditorLayout.h"
#include "ui/window/IoPanelLayout.h"
#include "ui/look/Palette.h"
#include "ui/window/StatusLine.h"

#include <gtest/gtest.h>

#include <thread>

namespace quorvel::ui
{
namespace
{
using test::EditorWindow;
namespace stateIds = quorvel::stateIds;

// Rack item numbers: 0 to 3 index the columns and are also the digits of a module order such as
// "2031"; 4 and 5 are the tiles at the two ends, whose EQ capture source is the number less 4.
constexpr int noise = 0, saturation = 1, crusher = 2, transient = 3, eqIn = 4, eqOut = 5;

int scaleOf (EditorWindow& w) { return (int) w.state().getProperty (stateIds::uiScale, -1); }

/** What the editor shows as selected, with the capture sources it set for the audio thread. */
struct Selection
{
    // In every selection tested one capture runs and the other source is -1: crusher is { 2, 2, 2,
    // -1 }, eqOut is { 5, 5, -1, 1 }.
    int state, scene, moduleTap, eqTap;
    bool operator== (const Selection& o) const { return state == o.state && scene == o.scene && moduleTap == o.moduleTap && eqTap == o.eqTap; }
};

// GoogleTest finds this by argument lookup and prints the four numbers when a comparison fails,
// instead of the raw bytes.
std::ostream& operator<< (std::ostream& os, const Selection& s)
{
    return os << "state " << s.state << ", scene " << s.scene << ", moduleTap " << s.moduleTap << ", eqTap " << s.eqTap;
}

Selection selectionOf (EditorWindow& w)
{
    return { (int) w.state().getProperty (stateIds::selectedModule, -1), w.editor->getModuleScene().getCurrent(),
             w.processor.getModuleTap().source.load(), w.processor.getEqTap().source.load() };
}

/** The rack items marked selected, in rack item numbers. */
std::vector<int> markedItems (const Rack& rack)
{
    // Every marked item is collected, not just the first, so a comparison with a one-element list
    // also fails when an old mark was left behind.
    std::vector<int> items;
    for (int m = 0; m < 4; ++m)
        if (rack.getColumn (m).isSelected())
            items.push_back (m);
    if (rack.getLeftEnd().isSelected())
        items.push_back (eqIn);
    if (rack.getRightEnd().isSelected())
        items.push_back (eqOut);
    return items;
}

//==============================================================================
TEST (EditorWindow, FiveSizesWithAndWithoutThePanelGiveTheirWindowSizes)
{
    // Widths are 1000 design pixels, or 1128 with the panel, times 1.1 times the percentage,
    // rounded: at 75 % with the panel 1128 x 0.825 = 930.6 gives 931. The height of 560 comes out
    // whole at all five sizes, as in 560 x 0.825 = 462.
    struct Case { int percent, width, widthWithPanel, height; } cases[] = {
        { 50, 550, 620, 308 }, { 75, 825, 931, 462 }, { 100, 1100, 1241, 616 }, { 125, 1375, 1551, 770 }, { 150, 1650, 1861, 924 },
    };
    for (const bool panelOpen : { false, true })
    {
        SCOPED_TRACE (panelOpen ? "panel open" : "panel closed");
        EditorWindow w;
        EditorWindow::storeSetting ("ioOpen", panelOpen);
        auto& editor = w.open();
        ASSERT_TRUE (w.window->isShowing());
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.percent);
            editor.setInterfaceSize (c.percent);
            w.window->pump (10);
            const juce::Point<int> expected { panelOpen ? c.widthWithPanel : c.width, c.height };
            EXPECT_EQ (juce::Point<int> (editor.getWidth(), editor.getHeight()), expected);
            const auto windowBounds = w.window->peer().getBounds();
            EXPECT_EQ (juce::Point<int> (windowBounds.getWidth(), windowBounds.getHeight()), expected) << "the window itself";
            EXPECT_EQ (scaleOf (w), c.percent);

            // The root keeps the design space and one uniform scale maps it onto the whole window.
            auto& root = editor.getRoot();
            EXPECT_EQ (root.getBounds(), juce::Rectangle<int> (0, 0, panelOpen ? 1128 : 1000, 560));
            const auto t = root.getTransform();
            // The factor 0.011 is the 1.1 of the 100 % size divided by 100, so 50 % gives 0.55.
            // Both axes must share it, or the design would be stretched.
            EXPECT_FLOAT_EQ (t.mat00, (float) c.percent * 0.011f);
            EXPECT_FLOAT_EQ (t.mat11, (float) c.percent * 0.011f);
            EXPECT_EQ (t.mat01, 0.0f);
            EXPECT_EQ (t.mat02, 0.0f);
            EXPECT_EQ (t.mat12, 0.0f);
            // Maps the window's far corner back into design pixels. At 50 % with the panel, 620 /
            // 0.55 = 1127.3, which is 0.7 off 1128 and inside the allowed 0.5 / 0.55 = 0.9; the
            // height needs no such room, as 560 scales to whole pixels at each size.
            const auto corner = root.getLocalPoint (&editor, juce::Point<float> ((float) expected.x, (float) expected.y));
            // The window's width is rounded to whole pixels of its own.
            EXPECT_NEAR (corner.x, panelOpen ? 1128.0f : 1000.0f, 0.5f / t.mat00);
            EXPECT_NEAR (corner.y, 560.0f, 1e-3f);
        }
    }
}

TEST (EditorWindow, AStoredSizeOutsideTheMenusOpensAt100AndTheStateThenHolds100)
{
    struct Case { const char* name; juce::var stored; int percent, width, height; } cases[] = {
        { "80, from another host", 80, 100, 1100, 616 },
        { "0", 0, 100, 1100, 616 },
        { "absent", juce::var(), 100, 1100, 616 },
        { "150 stands", 150, 150, 1650, 924 },
        { "50 stands", 50, 50, 550, 308 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EditorWindow w;
        // A void value stands for no property at all, as in a state that was stored without one;
        // setting a void var would leave the property present.
        if (c.stored.isVoid())
            w.state().removeProperty (stateIds::uiScale, nullptr);
        else
            w.state().setProperty (stateIds::uiScale, c.stored, nullptr);
        auto& editor = w.open();
        EXPECT_EQ (editor.getWidth(), c.width);
        EXPECT_EQ (editor.getHeight(), c.height);
        // Checks the saved XML and not just the window: the corrected 100 has to replace the 80 in
        // the state, or the refused value would travel on with the next save.
        EXPECT_EQ (w.savedState()->getIntAttribute (stateIds::uiScale, -1), c.percent) << "the next state the host stores";
    }
}

TEST (EditorWindow, ASizeRestoredIntoAnOpenEditorIsAppliedWithinAPollThroughTheSameCheck)
{
    EditorWindow w;
    w.state().setProperty (stateIds::uiScale, 125, nullptr);
    auto& editor = w.open();
    ASSERT_EQ (editor.getWidth(), 1375);

    // Each width differs from the one before it (1375, then 1650, 1100, 825, 1100, 1375, 1100), so
    // no case can pass on a window that simply did not change.
    struct Case { const char* name; juce::var restored; int width, height, percent; } cases[] = {
        { "150", 150, 1650, 924, 150 },
        { "80", 80, 1100, 616, 100 },
        { "75", 75, 825, 462, 75 },
        { "0", 0, 1100, 616, 100 },
        { "125", 125, 1375, 770, 125 },
        { "huge", 1 << 30, 1100, 616, 100 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        w.restoreStateWith (stateIds::uiScale, c.restored);
        // Width and property are awaited together, because a refused size such as 80 has to both
        // resize the window to 100 % and be overwritten in the state.
        EXPECT_TRUE (EditorWindow::withinOnePoll ([&] { return editor.getWidth() == c.width && scaleOf (w) == c.percent; }))
            << editor.getWidth() << " wide, uiScale " << scaleOf (w);
        EXPECT_EQ (editor.getHeight(), c.height);
    }
}

//==============================================================================
TEST (EditorWindow, TheIoButtonAt150WidensTheWindowShowsThePanelAndIsRemembered)
{
    EditorWindow w;
    w.state().setProperty (stateIds::uiScale, 150, nullptr);
    auto& editor = w.open();
    ASSERT_EQ (editor.getWidth(), 1650);
    EXPECT_FALSE (editor.getIoPanel().isVisible());

    // Looks up w.editor at each click, because w.open() below puts a new editor in its place; the
    // reference taken above stands for the first one only, which is why the later checks avoid it
    // too.
    const auto clickIo = [&w] { w.window->click (w.centreOf (w.editor->getIoButton())); };
    clickIo();
    EXPECT_EQ (editor.getWidth(), 1861);
    EXPECT_EQ (editor.getHeight(), 924);
    EXPECT_TRUE (editor.getIoPanel().isVisible());
    EXPECT_EQ (editor.getIoPanel().getBounds(), juce::Rectangle<int> (1000, 52, 116, 476));
    EXPECT_EQ (editor.getRoot().getWidth(), 1128);
    // The fallback is the opposite of the expected value, here and when the panel is closed again,
    // so a key that was never written fails the check.
    EXPECT_TRUE (openUserSettings()->getBoolValue ("ioOpen", false));
    EXPECT_EQ (scaleOf (w), 150);

    // A new editor opens as the last one was left.
    w.open();
    EXPECT_EQ (w.editor->getWidth(), 1861);
    EXPECT_TRUE (w.editor->getIoPanel().isVisible());
    EXPECT_TRUE (w.editor->getIoButton().getToggleState());

    clickIo();
    EXPECT_EQ (w.editor->getWidth(), 1650);
    EXPECT_FALSE (w.editor->getIoPanel().isVisible());
    EXPECT_EQ (w.editor->getRoot().getWidth(), 1000);
    EXPECT_FALSE (openUserSettings()->getBoolValue ("ioOpen", true));
    w.open();
    EXPECT_EQ (w.editor->getWidth(), 1650);
    EXPECT_FALSE (w.editor->getIoPanel().isVisible());
}

//==============================================================================
/** Drags a rack column sideways by dx design pixels from a point on its own background. */
void dragColumn (EditorWindow& w, int module, float dx, bool release = true)
{
    auto& rack = w.editor->getRack();
    // Six pixels in from the column's left edge, at a height where the press meets the background
    // and no control. The point is fixed before the press, so the pointer's path does not depend
    // on how the columns move during the drag.
    const juce::Point<float> from { rack.getColumnX (module) + 6.0f, 150.0f };
    w.window->press (w.at (rack, from));
    // Thirty small moves, 10 px each for a dx of 300, carry the pointer across the columns between
    // instead of jumping to the end point.
    for (int i = 1; i <= 30; ++i)
        w.window->moveTo (w.at (rack, from.translated (dx * (float) i / 30.0f, 0.0f)));
    if (release)
        w.window->release (w.at (rack, from.translated (dx, 0.0f)));
}

/** Display frames until every glide of the rack has had its 280 ms. */
void settleRack (EditorWindow& w)
{
    // 20 frames of 1/60 s are 333 ms, more than the 280 ms of a glide. The rack is stepped by
    // hand, so this works without a display that delivers frames.
    for (int i = 0; i < 20; ++i)
    {
        w.clock.advance (1.0 / 60.0);
        w.editor->getRack().step();
    }
}

TEST (EditorWindow, NumberKeysSelectRackItemsAsTheRackShowsThemAfterAReorder)
{
    EditorWindow w;
    auto& editor = w.open();

    // Crusher to the first slot, then Transient before Saturation: Crusher, Noise, Transient, Saturation.
    dragColumn (w, crusher, -300.0f);
    // The next drag reads its start from getColumnX, so the columns have to be at rest first. The
    // order is now 2013, and 150 px to the left take Transient past Saturation only, giving 2031.
    settleRack (w);
    dragColumn (w, transient, -150.0f);
    settleRack (w);
    ASSERT_EQ (formatModuleOrder (w.processor.getModuleOrder()), "2031");
    EXPECT_EQ (w.state().getProperty (stateIds::moduleOrder).toString(), "2031");
    EXPECT_EQ (editor.getRack().getOrder(), (ModuleOrder { 2, 0, 3, 1 }));

    // A click on the window's background gives the editor the keyboard.
    w.window->click (w.at (editor.getRoot(), { 5.0f, 545.0f }));
    EXPECT_TRUE (editor.hasKeyboardFocus (false));

    // Key 1 is the left end, 2 to 5 are the slots from left to right and 6 is the right end. With
    // the order 2031, key 2 therefore means Crusher and key 5 Saturation, not modules 0 and 3.
    struct Case { juce::juce_wchar key; Selection selected; } cases[] = {
        { '2', { crusher, crusher, crusher, -1 } },
        { '1', { eqIn, eqIn, -1, 0 } },
        { '3', { noise, noise, noise, -1 } },
        { '6', { eqOut, eqOut, -1, 1 } },
        { '4', { transient, transient, transient, -1 } },
        { '5', { saturation, saturation, saturation, -1 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::charToString (c.key));
        EXPECT_TRUE (w.window->key (juce::KeyPress (c.key, {}, c.key)));
        EXPECT_EQ (selectionOf (w), c.selected);
        EXPECT_EQ (markedItems (editor.getRack()), std::vector<int> { c.selected.scene });
    }

    // Keys the editor leaves to the host change nothing.
    const auto before = selectionOf (w);
    // 7 and 0 lie just outside the keys 1 to 6. Saturation is selected at this point, so a
    // modified 2 wrongly taken as plain would show as a jump to Crusher.
    const std::pair<const char*, juce::KeyPress> passed[] = {
        { "7", juce::KeyPress ('7', {}, '7') },
        { "0", juce::KeyPress ('0', {}, '0') },
        { "Shift 2", juce::KeyPress ('2', juce::ModifierKeys::shiftModifier, '2') },
        { "Ctrl 2", juce::KeyPress ('2', juce::ModifierKeys::ctrlModifier, '2') },
        { "Alt 2", juce::KeyPress ('2', juce::ModifierKeys::altModifier, '2') },
        { "Escape without a drag", juce::KeyPress (juce::KeyPress::escapeKey) },
    };
    for (const auto& [name, key] : passed)
    {
        SCOPED_TRACE (name);
        EXPECT_FALSE (w.window->key (key));
        EXPECT_EQ (selectionOf (w), before);
    }
}

TEST (EditorWindow, EscapeDuringARackDragCancelsItAndIsTaken)
{
    EditorWindow w;
    auto& editor = w.open();
    auto& rack = editor.getRack();

    dragColumn (w, noise, 300.0f, false);
    ASSERT_TRUE (rack.isDragging());
    ASSERT_EQ (rack.getPreviewOrder(), (ModuleOrder { 1, 2, 0, 3 }));

    EXPECT_TRUE (w.window->key (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (rack.isDragging());
    EXPECT_EQ (rack.getPreviewOrder(), defaultModuleOrder);

    // The mouse button is still down after Escape. Its release must not drop the column, so the
    // processor and the state keep 0123 even after the glides are over.
    w.window->release (w.at (rack, { rack.getColumnX (noise) + 6.0f, 150.0f }));
    settleRack (w);
    EXPECT_EQ (formatModuleOrder (w.processor.getModuleOrder()), "0123");
    EXPECT_EQ (w.state().getProperty (stateIds::moduleOrder).toString(), "0123");
    EXPECT_FALSE (w.window->key (juce::KeyPress (juce::KeyPress::escapeKey))) << "no drag left to cancel";
}

//==============================================================================
TEST (EditorWindow, ASelectionRestoredByTheHostIsShownWithinAPoll)
{
    EditorWindow w;
    auto& editor = w.open();
    ASSERT_EQ (selectionOf (w), (Selection { noise, noise, noise, -1 }));

    struct Case { int restored; Selection shown; } cases[] = {
        { eqOut, { eqOut, eqOut, -1, 1 } },
        { crusher, { crusher, crusher, crusher, -1 } },
        { eqIn, { eqIn, eqIn, -1, 0 } },
        { transient, { transient, transient, transient, -1 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.restored);
        w.restoreStateWith (stateIds::selectedModule, c.restored);
        EXPECT_TRUE (EditorWindow::withinOnePoll ([&] { return selectionOf (w) == c.shown; })) << selectionOf (w);
        EXPECT_EQ (markedItems (editor.getRack()), std::vector<int> { c.restored });
    }
}

TEST (EditorWindow, FirstOpenWithEqInStoredShowsTheEqInGraphAndMarksItsTile)
{
    EditorWindow w;
    // Set before the editor exists, so there is no change for a poll to notice: opening alone has
    // to show the graph and start EQ capture 0.
    w.state().setProperty (stateIds::selectedModule, eqIn, nullptr);
    auto& editor = w.open();
    EXPECT_EQ (selectionOf (w), (Selection { eqIn, eqIn, -1, 0 }));
    EXPECT_TRUE (editor.getModuleScene().getView (eqIn).isVisible());
    EXPECT_FALSE (editor.getModuleScene().getView (noise).isVisible());
    EXPECT_EQ (markedItems (editor.getRack()), std::vector<int> { eqIn });

    // Closing the window stops both captures.
    w.close();
    EXPECT_EQ (w.processor.getModuleTap().source.load(), -1);
    EXPECT_EQ (w.processor.getEqTap().source.load(), -1);
}

//==============================================================================
/** A transparent child laid over part of a window: notes the paints it takes part in, so that a test
    sees what the display repainted. */
class PaintProbe : public juce::Component
{
public:
    ~PaintProbe() override
    {
        if (auto* parent = getParentComponent())
            parent->removeChildComponent (this);
    }

    /** Lays the probe over area of parent and lets the repaints already asked for land. False where the display
        never hands a window its repaints (Wine on a virtual screen): then only the picture counts. */
    bool watch (juce::Component& parent, juce::Rectangle<int> area)
    {
        // The probe lies on top of its siblings, so without this it would take the hover and
        // clicks meant for the controls below.
        setInterceptsMouseClicks (false, false);
        setBounds (area);
        // Becoming visible asks for a first paint; if none arrives within 500 ms, the display
        // counts as one that hands out no repaints. The further 50 ms let stragglers land before
        // the count goes back to zero, so that later paints are owed to what the test does.
        parent.addAndMakeVisible (this);
        const bool arrive = test::pumpUntil ([this] { return paints > 0; }, 500);
        test::RealWindow::pump (50);
        paints = 0;
        return arrive;
    }

    /** Whether a repaint of the whole probe arrives soon. */
    bool repaintedWhole()
    {
        // One paint is not enough: its clip must cover the probe. A repaint of just one corner
        // still calls paint, but with a smaller clip, and gives false.
        return test::pumpUntil ([this] { return paints > 0; }, 500) && lastClip.contains (getLocalBounds());
    }

    void paint (juce::Graphics& g) override
    {
        ++paints;
        lastClip = g.getClipBounds();
    }

private:
    int paints = 0;
    juce::Rectangle<int> lastClip;
};

/** The last time the settings file was written; set far back, so that any new write shows. */
juce::Time agePreferences()
{
    const auto file = getUserSettingsFile();
    // JUCE counts months from 0, so the second argument means January. The time is then read back
    // for the caller, since the file system may keep it less exactly than it was set.
    file.setLastModificationTime (juce::Time (2001, 0, 1, 0, 0));
    return file.getLastModificationTime();
}

TEST (EditorWindow, ThemeSwitchKeepsOrderSelectionAndPanelAndStoresTheThemeOnce)
{
    EditorWindow w;
    EditorWindow::storeSetting ("ioOpen", true);
    w.processor.setModuleOrder ({ 2, 0, 3, 1 });
    w.state().setProperty (stateIds::selectedModule, transient, nullptr);
    auto& editor = w.open();
    ASSERT_EQ (currentTheme(), 0) << "a first editor opens in Graphite";
    // Taken after the open, so that a write made while opening does not count as the theme's.
    const auto aged = agePreferences();

    editor.applyTheme (1);
    EXPECT_EQ (currentTheme(), 1);
    EXPECT_EQ (editor.getRack().getOrder(), (ModuleOrder { 2, 0, 3, 1 }));
    EXPECT_EQ (formatModuleOrder (w.processor.getModuleOrder()), "2031");
    EXPECT_EQ (selectionOf (w), (Selection { transient, transient, transient, -1 }));
    EXPECT_EQ (markedItems (editor.getRack()), std::vector<int> { transient });
    EXPECT_TRUE (editor.getIoPanel().isVisible());
    EXPECT_EQ (editor.getIoPanel().getBounds(), juce::Rectangle<int> (1000, 52, 116, 476));
    EXPECT_EQ (editor.getWidth(), 1241);
    EXPECT_EQ (openUserSettings()->getValue ("theme"), "Chalk");
    EXPECT_GT (getUserSettingsFile().getLastModificationTime(), aged);

    // Neither the poll nor the current theme applied again writes anything.
    const auto agedAgain = agePreferences();
    // A poll and a repeated applyTheme are two occasions for a needless write; either would move
    // the file's time away from the one just set.
    EditorWindow::pumpPastAPoll();
    editor.applyTheme (1);
    EXPECT_EQ (getUserSettingsFile().getLastModificationTime(), agedAgain);
    EXPECT_EQ (openUserSettings()->getValue ("theme"), "Chalk");
    EXPECT_FALSE (editor.getToast().isVisible());
}

TEST (EditorWindow, AThemeChangeInOneEditorRepaintsTheOtherInTheNewColoursOnly)
{
    EditorWindow a, b;
    a.open();
    b.open();
    ASSERT_EQ (currentTheme(), 0);
    const auto rackArea = b.editor->getRack().getBounds();
    // A snapshot paints the components anew, so it shows the colours the editor would use now but
    // not whether its window was refreshed; the probe covers that part. Scale 1 over the root's
    // own 1000 x 560 keeps it in design pixels.
    const auto snapshot = [] (EditorWindow& w) { return w.editor->getRoot().createComponentSnapshot ({ 0, 0, 1000, 560 }, true, 1.0f); };
    const auto graphiteRack = snapshot (b);

    PaintProbe probe;
    const bool repaintsArrive = probe.watch (b.editor->getRoot(), { 0, 0, 1000, 560 });

    a.editor->applyTheme (1);
    if (repaintsArrive)
    {
        EXPECT_TRUE (probe.repaintedWhole()) << "the other window repaints";
    }
    const auto& chalk = palette();
    const juce::Point<int> background[] = { { 5, 545 }, { 5, 300 }, { 994, 545 } };
    for (auto* w : { &a, &b })
    {
        SCOPED_TRACE (w == &a ? "the editor that changed it" : "the other editor");
        const auto image = snapshot (*w);
        for (const auto p : background)
            EXPECT_LE (test::channelDistance (image.getPixelAt (p.x, p.y), chalk.windowBackground), 2) << p.toString();
        EXPECT_FALSE (test::samePixels (image, graphiteRack, rackArea, 8)) << "the rack left its Graphite colours";
    }
    // Two instances in the same state draw the same rack, so the other one holds no old colour.
    EXPECT_TRUE (test::samePixels (snapshot (a), snapshot (b), rackArea, 2));
    EXPECT_EQ (b.editor->getRack().getOrder(), defaultModuleOrder);
}

/** The intensity entry box the editor shows while it is open, or null. */
juce::TextEditor* openTextEditor (juce::Component& c)
{
    // isShowing asks for every parent to be visible too, so a box kept inside a hidden component
    // is passed over. The search goes depth first and stops at the first match.
    if (auto* editor = dynamic_cast<juce::TextEditor*> (&c); editor != nullptr && editor->isShowing())
        return editor;
    for (auto* child : c.getChildren())
        if (auto* editor = openTextEditor (*child))
            return editor;
    return nullptr;
}

TEST (EditorWindow, TheIntensityEntryBoxTakesTheShownThemesColoursAndFollowsAThemeChange)
{
    // The process palette and the stored theme differ at the first open, in both directions.
    const struct
    {
        // processTheme is the palette in force before the editor opens, storedTheme the one the
        // settings name. A box coloured from the palette too early would carry processTheme's
        // colours.
        int processTheme, storedTheme;
    } cases[] = { { 1, 0 }, { 0, 1 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("theme stored: " + themeName (c.storedTheme));
        EditorWindow w;
        selectTheme (c.processTheme);
        EditorWindow::storeSetting ("theme", themeName (c.storedTheme));
        auto& editor = w.open();
        ASSERT_EQ (currentTheme(), c.storedTheme);

        // As opened, then after a change to the other theme and back.
        for (const int theme : { c.storedTheme, c.processTheme, c.storedTheme })
        {
            SCOPED_TRACE ("theme shown: " + themeName (theme));
            // The first round skips this and so tests the box as opened; the other two go through
            // a change in the living editor.
            if (theme != currentTheme())
                editor.applyTheme (theme);
            w.window->doubleClick (w.centreOf (editor.getIntensitySlider()));
            auto* box = openTextEditor (editor);
            ASSERT_NE (box, nullptr);
            const auto& pal = palette();
            EXPECT_EQ (box->findColour (juce::TextEditor::backgroundColourId), pal.fieldBackground);
            EXPECT_EQ (box->findColour (juce::TextEditor::textColourId), pal.fieldText);
            EXPECT_EQ (box->findColour (juce::TextEditor::focusedOutlineColourId), pal.fieldOutline);
            EXPECT_EQ (box->findColour (juce::TextEditor::highlightColourId), pal.textSecondary.withAlpha ((juce::uint8) 0x8c));
            EXPECT_EQ (box->findColour (juce::TextEditor::highlightedTextColourId), pal.fieldText);
            w.window->key (juce::KeyPress (juce::KeyPress::escapeKey));
            EXPECT_EQ (openTextEditor (editor), nullptr);
        }
    }
}

//==============================================================================
TEST (EditorWindow, TheHoveredControlsHintReachesTheStatusLineAndItsBand)
{
    EditorWindow w;
    auto& editor = w.open();
    auto& root = editor.getRoot();
    auto& knob = editor.getRack().getColumn (noise).knobs[0]->slider;
    ASSERT_EQ (knob.getProperties()[property::hintParam].toString(), "noiseLevel");
    const auto bandImage = [&root] { return root.createComponentSnapshot (statusLineBand (root.getHeight()), true, 1.0f); };
    const auto bandInk = [&] { return test::inkBounds (bandImage(), palette().windowBackground, 24); };
    // "V1.1.0" in the status font is well under 60 px; a hint is far wider.
    constexpr int versionWidth = 60;

    PaintProbe probe;
    const bool repaintsArrive = probe.watch (root, statusLineBand (root.getHeight()));
    w.window->moveTo (w.centreOf (knob));
    EXPECT_EQ (editor.getStatusLine().getHint(), "Level: how loud the added noise is.");
    if (repaintsArrive)
    {
        EXPECT_TRUE (probe.repaintedWhole()) << "the band the status line paints";
    }
    // The hint is what the band shows, in the hint colour, centred in the left 1000 pixels.
    const auto band = bandImage();
    EXPECT_GT (test::countNear (band, band.getBounds(), palette().textSecondary, 24), 20);
    EXPECT_NEAR (bandInk().getCentreX(), 500, 4);
    EXPECT_GT (bandInk().getWidth(), versionWidth) << "the hint, not the version";

    // The points are worked out once and used again with hints off. The empty background between
    // two controls checks that a hint goes away, and the return to the knob that it comes back.
    struct Case { const char* name; juce::Point<float> at; juce::String hint; } cases[] = {
        { "Bypass button", w.centreOf (editor.getBypassButton()), "Bypass: turns all processing off." },
        { "background", w.at (root, { 5.0f, 300.0f }), "" },
        { "intensity slider", w.centreOf (editor.getIntensitySlider()),
          "Intensity: scales the main control of every module at once, down to none at 0 %." },
        { "I/O button", w.centreOf (editor.getIoButton()), "Input / output: gain, meters, Link, Auto Gain and Delta." },
        { "Level knob again", w.centreOf (knob), "Level: how loud the added noise is." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        w.window->moveTo (c.at);
        EXPECT_EQ (editor.getStatusLine().getHint(), c.hint);
    }

    editor.setShowHints (false);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("hints off, ") + c.name);
        w.window->moveTo (c.at);
        EXPECT_EQ (editor.getStatusLine().getHint(), "");
        EXPECT_LT (bandInk().getWidth(), versionWidth) << "the version alone";
    }
    EXPECT_FALSE (openUserSettings()->getBoolValue ("showHints", true));
}

//==============================================================================
TEST (EditorWindow, ToastsLastTheirTimeAndHideAtThePollAfter)
{
    EditorWindow w;
    auto& editor = w.open();
    auto& toast = editor.getToast();

    struct Case { const char* name; std::function<void()> show; bool isError; double lastsS; } cases[] = {
        { "error", [&editor] { editor.showToast ("Could not save preferences to /x", true); }, true, 5.0 },
        { "notice", [&editor] { editor.showToast ("Preset saved", false); }, false, 2.0 },
        { "preset bar error", [&editor] { editor.getPresetBar().onError ("Could not load Kick"); }, true, 5.0 },
        { "preset bar notice", [&editor] { editor.getPresetBar().onNotice ("Imported 3 presets"); }, false, 2.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.show();
        EXPECT_TRUE (toast.isVisible());
        EXPECT_EQ (toast.showsError(), c.isError);
        // The toast's time is the fixture's clock, so waiting for polls costs it nothing. For an
        // error, the poll at 4.99 s must leave it up, and the first one after the full 5 s hides
        // it.
        w.clock.advance (c.lastsS - 0.01);
        EditorWindow::pumpPastAPoll();
        EXPECT_TRUE (toast.isVisible());
        w.clock.advance (0.01);
        EXPECT_TRUE (EditorWindow::withinOnePoll ([&] { return ! toast.isVisible(); }));
    }

    // A second error 1 s into the first replaces it and keeps its own 5 s.
    editor.showToast ("first", true);
    w.clock.advance (1.0);
    editor.showToast ("second", true);
    // This is 5 s after the first toast but 4 s after the second: if the first one's end still
    // counted, the second would vanish here. It goes after another 0.99 + 0.01 s.
    w.clock.advance (4.0);
    EditorWindow::pumpPastAPoll();
    EXPECT_TRUE (toast.isVisible());
    EXPECT_EQ (toast.getText(), "second");
    w.clock.advance (0.99);
    EditorWindow::pumpPastAPoll();
    EXPECT_TRUE (toast.isVisible());
    w.clock.advance (0.01);
    EXPECT_TRUE (EditorWindow::withinOnePoll ([&] { return ! toast.isVisible(); }));
}

//==============================================================================
/** Pixels of area whose channels spread by more than a grey's would. */
int colouredPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            const int hi = juce::jmax (c.getRed(), c.getGreen(), c.getBlue()), lo = juce::jmin (c.getRed(), c.getGreen(), c.getBlue());
            // A pure grey has equal channels; the 16 leaves room for tinted greys. (120, 110, 105)
            // spreads by 15 and is not counted, (120, 100, 100) spreads by 20 and is.
            n += hi - lo > 16 ? 1 : 0;
        }
    return n;
}

/** The brightest pixel of area, in 0..255 of its brightest channel, leaving out a hole. */
int brightest (const juce::Image& image, juce::Rectangle<int> area, juce::Rectangle<int> hole)
{
    // An area with no pixels left gives 0. An empty hole contains no point, so passing {} leaves
    // nothing out.
    int top = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (! hole.contains (x, y))
            {
                const auto c = image.getPixelAt (x, y);
                top = juce::jmax (top, (int) c.getRed(), (int) c.getGreen(), (int) c.getBlue());
            }
    return top;
}

TEST (EditorWindow, BypassFromTheHostGreysTheInterfaceWithinAPollAndVeilsTheScene)
{
    EditorWindow w;
    auto& editor = w.open();
    auto& root = editor.getRoot();
    const auto snapshot = [&root] { return root.createComponentSnapshot ({ 0, 0, 1000, 560 }, true, 1.0f); };
    const auto l = layoutEditor (1000, 560, 0);
    const juce::Rectangle<int> word { 420, 190, 160, 34 };
    const auto before = snapshot();
    // These three hold the starting point: without colour and bright pixels beforehand, the zero
    // and the dark limit found after bypass would prove nothing.
    ASSERT_GT (colouredPixels (before, l.moduleScene.getUnion (l.rack)), 50) << "the modules' colours show";
    ASSERT_GT (brightest (before, l.moduleScene, word), 150);
    ASSERT_FALSE (editor.getEditorLookAndFeel().greyscale);

    // Automation from the host's own thread: no button is touched.
    std::thread host ([&w] { w.setParameter ("bypass", 1.0f); });
    host.join();
    EXPECT_TRUE (EditorWindow::withinOnePoll ([&] { return editor.getEditorLookAndFeel().greyscale; }));
    EXPECT_EQ (editor.getBypassVeil().fade.target, 1.0f);
    // The target jumps to 1 at once, while the value has not arrived because the clock stands
    // still.
    EXPECT_LT (editor.getBypassVeil().fade.value, 1.0f) << "on screen it fades in";

    // Takes the clock past the fade in one jump, but the value follows only when a frame steps it,
    // hence the pumping below.
    w.clock.advance (0.22);
    // The fade steps with the display's frames, which Wine on a virtual screen never delivers.
    if (! test::pumpUntil ([&] { return editor.getBypassVeil().fade.value >= 1.0f; }, 1000))
        GTEST_SKIP() << "this display delivers no frames";
    const auto veiled = snapshot();
    EXPECT_EQ (colouredPixels (veiled, l.moduleScene.getUnion (l.rack)), 0);
    // Everything in the scene lies under 70 % of the dark field colour, but the word.
    EXPECT_LT (brightest (veiled, l.moduleScene, word), 110);
    EXPECT_GT (test::countNear (veiled, word, palette().fieldText, 24), 30) << "BYPASSED";
    EXPECT_EQ (test::countNear (before, word, palette().fieldText, 24), 0);
    // The Bypass button shows itself on, in its own bright colour (off, it was the dimmer secondary text).
    EXPECT_GE (brightest (veiled, l.bypassButton, {}), palette().textPrimary.getRed() - 8);
    EXPECT_LE (brightest (before, l.bypassButton, {}), palette().textSecondary.getBlue() + 8);
    EXPECT_TRUE (editor.getBypassButton().getToggleState());
}

TEST (EditorWindow, ABypassedInstanceOpensGreyBehindTheFullVeil)
{
    EditorWindow w;
    w.setParameter ("bypass", 1.0f);
    auto& editor = w.open();
    EXPECT_TRUE (editor.getEditorLookAndFeel().greyscale);
    // Already 1 with no clock step or frame: the fade is for changes seen on screen, and an
    // instance bypassed beforehand starts at its end.
    EXPECT_EQ (editor.getBypassVeil().fade.value, 1.0f);
    EXPECT_EQ (editor.getBypassVeil().fade.target, 1.0f);
    const auto image = editor.getRoot().createComponentSnapshot ({ 0, 0, 1000, 560 }, true, 1.0f);
    EXPECT_GT (test::countNear (image, { 420, 190, 160, 34 }, palette().fieldText, 24), 30) << "BYPASSED";
    EXPECT_EQ (colouredPixels (image, { 12, 52, 976, 476 }), 0);
}

//==============================================================================
TEST (EditorWindow, LinkThroughTheEditorShowsTheGainAfterTheLinkOnTheOutFader)
{
    EditorWindow w;
    EditorWindow::storeSetting ("ioOpen", true);
    w.state().setProperty (stateIds::uiScale, 125, nullptr);
    auto& editor = w.open();
    auto& panel = editor.getIoPanel();
    // The panel's reveal has to be over before the click, or its Link button might not yet be
    // where the layout puts it. The clock supplies the time, the pumping the frames.
    w.clock.advance (0.3);
    ASSERT_TRUE (test::pumpUntil ([&panel] { return ! panel.isRevealing(); }, 1000));

    w.setParameter ("inGain", 6.0f);
    w.setParameter ("outGain", 0.0f);
    EXPECT_NEAR (panel.getOutFader().getShownDb(), 0.0f, 1e-4f);
    const auto link = layoutIoPanel (panel.getWidth(), panel.getHeight()).link.toFloat().getCentre();
    w.window->click (w.at (panel, link));
    ASSERT_GE (w.processor.getParameterTree().getRawParameterValue ("ioLink")->load(), 0.5f);
    // Linked, the input gain is taken off what the output fader shows: 0 dB - 6 dB = -6 dB.
    EXPECT_NEAR (panel.getOutFader().getShownDb(), -6.0f, 1e-4f);
}

} // namespace
} // namespace quorvel::ui
