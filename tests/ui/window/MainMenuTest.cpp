/*
 * Tests the main menu in three stages: the entries built from a state, the action that a chosen id
 * runs, and the real popup opened from a button. Small helpers flatten a juce::PopupMenu into
 * plain rows, so the tests compare texts, ids and ticks without opening anything. For the second
 * and third stages, ActionLog turns each callback into a word in a list. Theme choices arrive
 * through the message loop, so those checks pump messages before they look at the log.
 */
#include "RealWindow.h"
#include "UiTestSupport.h"

#include "ui/look/ComponentProperties.h"
#include "ui/look/LookAndFeel.h"
#include "ui/window/MainMenu.h"

#include <gtest/gtest.h>

namespace quorvel::ui
{
namespace
{
struct Item
{
    juce::String text;
    int id;
    bool enabled, ticked, separator;
    // Borrowed from the menu that was walked, and null for a row without a submenu. It must not be
    // used after that menu is gone.
    const juce::PopupMenu* sub;
};

// The iterator stays on one level, so a submenu's rows appear only when this is called again on
// Item::sub.
std::vector<Item> items (const juce::PopupMenu& menu)
{
    std::vector<Item> out;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& i = it.getItem();
        out.push_back ({ i.text, i.itemID, i.isEnabled, i.isTicked, i.isSeparator, i.subMenu.get() });
    }
    return out;
}

// Separators become "-", which lets one comparison check both their position and the order of the
// entries.
juce::StringArray texts (const juce::PopupMenu& menu)
{
    juce::StringArray t;
    for (const auto& i : items (menu))
        t.add (i.separator ? "-" : i.text);
    return t;
}

// The reference points into the passed vector and lasts only as long as it does. A miss records a
// test failure and returns an empty static row, whose sub is null.
const Item& find (const std::vector<Item>& all, const juce::String& text)
{
    for (const auto& i : all)
        if (i.text == text)
            return i;
    static const Item none {};
    ADD_FAILURE() << "no item " << text;
    return none;
}

/** The ticked items' ids of a submenu. */
std::vector<int> ticked (const juce::PopupMenu& sub)
{
    std::vector<int> ids;
    for (const auto& i : items (sub))
        if (i.ticked)
            ids.push_back (i.id);
    return ids;
}

TEST (MainMenu, ItemsInOrderWithAndWithoutAKeptUpdate)
{
    MainMenuState s;
    s.manualAddress = manualAddress();
    EXPECT_EQ (texts (buildMainMenu (s)), juce::StringArray ({ "Show hints", "Interface size", "Theme", "-", "User manual", "About" }));

    // A kept update puts two rows in front, its own entry and a separator, so "Show hints" moves
    // from index 0 to 2.
    s.updateVersion = "1.2.0";
    const auto withUpdate = items (buildMainMenu (s));
    EXPECT_EQ (withUpdate[0].text, "Update to 1.2.0...");
    EXPECT_EQ (withUpdate[0].id, mainMenuId::update);
    EXPECT_TRUE (withUpdate[1].separator);
    EXPECT_EQ (withUpdate[2].text, "Show hints");
}

TEST (MainMenu, TicksAndEnablementFollowTheState)
{
    // Size ids are 100 plus the percentage and theme ids 300 plus the index: 125 gives 225, theme
    // 1 gives 301. A scale of 80 matches no row, so no size is ticked.
    struct Case { const char* name; bool hints; int scale; int theme; const char* manual; std::vector<int> sizeTicks; int themeTick; } cases[] = {
        { "125 %, Chalk, hints on", true, 125, 1, "https://x.test/m.pdf", { 225 }, 301 },
        { "restored 80 ticks no size", false, 80, 0, "https://x.test/m.pdf", {}, 300 },
        { "no manual address", true, 50, 0, "", { 150 }, 300 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        MainMenuState s;
        s.hintsOn = c.hints;
        s.uiScale = c.scale;
        s.theme = c.theme;
        s.manualAddress = c.manual;
        const auto menu = buildMainMenu (s);
        const auto all = items (menu);
        EXPECT_EQ (find (all, "Show hints").ticked, c.hints);
        EXPECT_EQ (find (all, "User manual").enabled, juce::String (c.manual).isNotEmpty());
        EXPECT_TRUE (find (all, "About").enabled);
        EXPECT_EQ (ticked (*find (all, "Interface size").sub), c.sizeTicks);
        EXPECT_EQ (ticked (*find (all, "Theme").sub), std::vector<int> { c.themeTick });
    }

    // The temporary menu lives until the end of this full expression, long enough for its submenu
    // to be copied into rows.
    const auto sizes = items (*find (items (buildMainMenu ({})), "Interface size").sub);
    ASSERT_EQ (sizes.size(), 5u);
    EXPECT_EQ (sizes[0].text, "50 %");
    EXPECT_EQ (sizes[0].id, 150);
    EXPECT_EQ (sizes[4].text, "150 %");
    EXPECT_EQ (sizes[4].id, 250);
    EXPECT_EQ (texts (*find (items (buildMainMenu ({})), "Theme").sub), juce::StringArray ({ "Graphite", "Chalk" }));
}

TEST (MainMenu, ManualLivesUnderTheMakersSite)
{
    EXPECT_TRUE (manualAddress().startsWith ("https://"));
    EXPECT_TRUE (manualAddress().endsWith ("/plugins/quorvel/Quorvel-Manual.pdf"));
}

/** Which action ran, with its argument. */
struct ActionLog
{
    // The callbacks capture this log by address, so it has to outlive the returned actions and
    // whatever still waits to run them.
    MainMenuActions actions()
    {
        MainMenuActions a;
        a.toggleHints = [this] { log.add ("hints"); };
        a.openManual = [this] { log.add ("manual"); };
        a.showAbout = [this] { log.add ("about"); };
        a.showUpdate = [this] { log.add ("update"); };
        a.setInterfaceSize = [this] (int p) { log.add ("size " + juce::String (p)); };
        a.applyTheme = [this] (int t) { log.add ("theme " + juce::String (t)); };
        return a;
    }
    juce::StringArray log;
};

TEST (MainMenu, EachChosenIdRunsItsAction)
{
    // Ids 175 and 250 lose their offset of 100 and arrive as 75 and 150. JUCE reports 0 for a menu
    // closed without a choice, and like the unknown 5 and 99 it must run nothing. Theme ids are
    // covered by the next test because they do not run at once.
    struct Case { int id; const char* action; } cases[] = {
        { 1, "hints" }, { 2, "manual" }, { 3, "about" }, { 4, "update" }, { 175, "size 75" }, { 250, "size 150" },
        { 0, "" }, { 5, "" }, { 99, "" },
    };
    juce::Component owner;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        ActionLog log;
        runMainMenuChoice (c.id, log.actions(), &owner);
        EXPECT_EQ (log.log.joinIntoString (","), c.action);
    }
}

TEST (MainMenu, ThemeRunsFromALaterMessageAndNotAfterItsOwnerWent)
{
    ActionLog log;
    auto owner = std::make_unique<juce::Component>();
    runMainMenuChoice (301, log.actions(), owner.get());
    // The call only queues the theme change, so the log stays empty until messages are pumped.
    EXPECT_TRUE (log.log.isEmpty());
    test::pumpMessages();
    EXPECT_EQ (log.log, juce::StringArray ({ "theme 1" }));

    runMainMenuChoice (300, log.actions(), owner.get());
    // The owner goes while the second theme change is still queued. Pumping then must drop it, so
    // the log keeps its single entry.
    owner.reset();
    test::pumpMessages();
    EXPECT_EQ (log.log.size(), 1);

    // Without an owner nothing runs, not even "hints", which is otherwise immediate.
    runMainMenuChoice (1, log.actions(), nullptr);
    EXPECT_EQ (log.log.size(), 1);
}

juce::Component* desktopMenuWindow()
{
    const auto windows = test::topLevelMenuWindows();
    return windows.empty() ? nullptr : windows.front();
}

TEST (MainMenuWindow, OpensInAWindowOfItsOwnBelowTheButtonAndRunsTheChoice)
{
    LookAndFeel lf;
    juce::Component root;
    root.setLookAndFeel (&lf);
    root.getProperties().set (property::popupHost, true);
    root.setSize (1000, 560);
    juce::TextButton button ("Menu");
    button.setBounds (936, 14, 24, 24);
    root.addAndMakeVisible (button);
    auto window = std::make_unique<test::RealWindow> (root);
    test::RealWindow::pump (40);

    ActionLog log;
    showMainMenu (button, {}, log.actions());
    ASSERT_TRUE (test::pumpUntil ([] { return desktopMenuWindow() != nullptr; }, 1000));
    // The root is marked as a popup host, yet this menu must be a desktop window and not a child
    // of the root.
    EXPECT_EQ (test::findMenuWindow (root), nullptr);

    auto* menuWindow = desktopMenuWindow();
    EXPECT_EQ (&menuWindow->getLookAndFeel(), &lf);
    const auto buttonArea = button.getScreenBounds();
    EXPECT_GE (menuWindow->getScreenY(), buttonArea.getY());
    // The button's right edge is at 960 of 1000, so the menu has to extend mostly to the left of
    // it.
    EXPECT_LT (menuWindow->getScreenX(), buttonArea.getRight() - mainMenuWidth() / 2);

    ASSERT_TRUE (test::chooseEntryOf (menuWindow, "About"));
    EXPECT_TRUE (test::pumpUntil ([&] { return log.log.contains ("about"); }, 1000));
    EXPECT_TRUE (test::pumpUntil ([] { return desktopMenuWindow() == nullptr; }, 1000));

    // Menus are closed and their messages handled first, because a menu window still open would
    // refer to the look-and-feel that is detached below.
    juce::PopupMenu::dismissAllActiveMenus();
    test::pumpMessages();
    window.reset();
    root.setLookAndFeel (nullptr);
}

} // namespace
} // namespace quorvel::ui
