#include "EditorWindow.h"
#include "TestProcessor.h"

#include "engine/state/StateIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace quorvel::ui
{
namespace
{
using test::EditorWindow;

/** Clicks the Menu button through the peer, the window placed so that the menu fits on the 1280 px
    wide display at every size; the menu window, or null. */
juce::Component* openMainMenu (EditorWindow& w)
{
    auto& button = w.editor->getMenuButton();
    w.editor->setTopLeftPosition (1150 - juce::roundToInt (w.at (button, { (float) button.getWidth(), 0.0f }).x), 40);
    test::RealWindow::pump (10);
    w.window->click (w.centreOf (button));
    test::pumpUntil ([] { return ! test::topLevelMenuWindows().empty(); }, 1000);
    const auto windows = test::topLevelMenuWindows();
    return windows.empty() ? nullptr : windows.front();
}

/** Opens the submenu of the entry with the given text; its window, or null. */
juce::Component* openSubmenu (juce::Component* menu, const juce::String& text)
{
    if (! test::chooseEntryOf (menu, text))
        return nullptr;
    test::pumpUntil ([] { return test::topLevelMenuWindows().size() > 1; }, 1000);
    const auto windows = test::topLevelMenuWindows();
    return windows.size() > 1 ? windows.back() : nullptr;
}

/** The items of a menu window as shown, "-" for a separator. */
juce::StringArray itemsOf (const juce::Component* menu)
{
    juce::StringArray items;
    for (auto* c : menu->getChildren())
    {
        auto* h = c->getAccessibilityHandler();
        items.add (h == nullptr || h->getTitle().isEmpty() ? "-" : h->getTitle());
    }
    return items;
}

juce::StringArray tickedOf (const juce::Component* menu)
{
    juce::StringArray ticked;
    for (const auto& e : test::entriesOf (menu))
        if (e.ticked)
            ticked.add (e.text);
    return ticked;
}

bool noMenuOpen()
{
    return test::topLevelMenuWindows().empty();
}

juce::String setting (const juce::String& key) { return openUserSettings()->getValue (key, "absent"); }

struct EditorMainMenu : ::testing::Test
{
    ~EditorMainMenu() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        test::pumpMessages();
    }

    int uiScale() { return w.state().getProperty (stateIds::uiScale); }

    EditorWindow w;
};

//==============================================================================
TEST_F (EditorMainMenu, OpensBelowTheMenuButtonWithTheRightEdgesLinedUp)
{
    for (const int size : { 100, 150 })
    {
        SCOPED_TRACE (size);
        w.open().setInterfaceSize (size);
        auto* menu = openMainMenu (w);
        ASSERT_NE (menu, nullptr);

        // The card is drawn 10 design pixels inside the menu window, which is scaled as the editor is.
        const double s = size * 1.1 / 100.0;
        const auto card = menu->localAreaToGlobal (menu->getLocalBounds().reduced (10)).toDouble();
        const auto button = w.editor->getMenuButton().getScreenBounds().toDouble();
        // Within the rounding of the window's integer position.
        EXPECT_NEAR (card.getRight(), button.getRight(), 2.0);
        EXPECT_NEAR (card.getY(), button.getBottom() + 4.0 * s, 2.0);

        juce::PopupMenu::dismissAllActiveMenus();
        EXPECT_TRUE (test::pumpUntil (noMenuOpen, 1000));
    }
}

TEST_F (EditorMainMenu, StartsWithTheUpdateOfferOnlyWhileAnUpdateIsKept)
{
    w.open();
    auto* menu = openMainMenu (w);
    ASSERT_NE (menu, nullptr);
    EXPECT_EQ (itemsOf (menu), juce::StringArray ({ "Show hints", "Interface size", "Theme", "-", "User manual", "About" }));
    w.close();
    EXPECT_TRUE (test::pumpUntil (noMenuOpen, 1000));

    if (! TemporaryHome::supported())
        GTEST_SKIP() << "the user folders do not follow HOME here";

    // A skipped version is not offered on its own, but the menu still offers it.
    w.storeSetting ("updateCache", R"({ "version": "1.2.0", "downloadWindows": "https://example.test/q.zip" })");
    w.storeSetting ("updateSkipped", "1.2.0");
    w.open();
    menu = openMainMenu (w);
    ASSERT_NE (menu, nullptr);
    EXPECT_EQ (itemsOf (menu),
               juce::StringArray ({ "Update to 1.2.0...", "-", "Show hints", "Interface size", "Theme", "-", "User manual", "About" }));
    EXPECT_EQ (setting ("updateManifestUrl"), "");
}

TEST_F (EditorMainMenu, SizeSubmenuTicksTheStoredSizeAndAChoiceResizesTheWindow)
{
    w.open().setInterfaceSize (125);
    ASSERT_EQ (w.editor->getWidth(), 1375);

    auto* sizes = openSubmenu (openMainMenu (w), "Interface size");
    ASSERT_NE (sizes, nullptr);
    EXPECT_EQ (itemsOf (sizes), juce::StringArray ({ "50 %", "75 %", "100 %", "125 %", "150 %" }));
    EXPECT_EQ (tickedOf (sizes), juce::StringArray ({ "125 %" }));

    ASSERT_TRUE (test::chooseEntryOf (sizes, "75 %"));
    EXPECT_TRUE (test::pumpUntil ([&] { return w.editor->getHeight() == 462; }, 1000));
    EXPECT_EQ (w.editor->getWidth(), 825);
    EXPECT_EQ (uiScale(), 75);
    EXPECT_TRUE (test::pumpUntil (noMenuOpen, 1000));

    // The next opening ticks the new size.
    sizes = openSubmenu (openMainMenu (w), "Interface size");
    ASSERT_NE (sizes, nullptr);
    EXPECT_EQ (tickedOf (sizes), juce::StringArray ({ "75 %" }));
}

TEST_F (EditorMainMenu, ShowHintsTwiceReturnsToTheFirstStateAndStoresEachChange)
{
    ASSERT_TRUE (w.open().getStatusLine().hintsShown());

    for (const bool expected : { false, true })
    {
        SCOPED_TRACE (expected);
        auto* menu = openMainMenu (w);
        ASSERT_NE (menu, nullptr);
        EXPECT_EQ (tickedOf (menu).contains ("Show hints"), ! expected);
        ASSERT_TRUE (test::chooseEntryOf (menu, "Show hints"));
        EXPECT_TRUE (test::pumpUntil ([&] { return w.editor->getStatusLine().hintsShown() == expected; }, 1000));
        EXPECT_EQ (setting ("showHints"), expected ? "1" : "0");
        EXPECT_TRUE (test::pumpUntil (noMenuOpen, 1000));
    }

    auto* menu = openMainMenu (w);
    ASSERT_NE (menu, nullptr);
    EXPECT_TRUE (tickedOf (menu).contains ("Show hints"));
}

TEST_F (EditorMainMenu, AboutOpensTheOverlayAndAClickOnItClosesIt)
{
    w.open();
    ASSERT_TRUE (test::chooseEntryOf (openMainMenu (w), "About"));
    const auto& about = w.editor->getAboutOverlay();
    EXPECT_TRUE (test::pumpUntil ([&] { return about.isVisible() && about.getAlpha() >= 1.0f; }, 1000));
    EXPECT_TRUE (test::pumpUntil (noMenuOpen, 1000));

    // On the card, which lies over the module scene: the click goes no further.
    const int selected = w.processor.getSelectedModule();
    w.window->click (w.centreOf (w.editor->getRoot()));
    EXPECT_TRUE (test::pumpUntil ([&] { return ! about.isVisible(); }, 1000));
    EXPECT_EQ (w.processor.getSelectedModule(), selected);
}

/** Opens the Theme submenu of the open main menu and presses theme; then runs check from the
    first message after those that the press posted, which hold the menu's callback. */
bool chooseTheme (juce::Component* menu, const juce::String& theme, std::function<void()> check)
{
    auto* themes = openSubmenu (menu, "Theme");
    for (auto& e : test::entriesOf (themes))
        if (e.text == theme)
        {
            e.handler->getActions().invoke (juce::AccessibilityActionType::press);
            juce::MessageManager::callAsync (std::move (check));
            return true;
        }
    return false;
}

TEST_F (EditorMainMenu, AChosenThemeIsAppliedFromALaterMessage)
{
    const juce::Component::SafePointer<juce::Component> rackBefore (&w.open().getRack());

    bool callbackRan = false;
    int themeAfterTheCallback = -1;
    ASSERT_TRUE (chooseTheme (openMainMenu (w), "Chalk", [&]
    {
        callbackRan = noMenuOpen();
        themeAfterTheCallback = currentTheme();
    }));
    EXPECT_TRUE (test::pumpUntil ([] { return currentTheme() == 1; }, 1000));
    EXPECT_TRUE (callbackRan) << "the menu's callback runs before the check";
    EXPECT_EQ (themeAfterTheCallback, 0) << "not applied from within the menu's own callback";
    EXPECT_EQ (rackBefore, nullptr) << "the panels are rebuilt in the new colours";
    EXPECT_EQ (setting ("theme"), "Chalk");
}

TEST_F (EditorMainMenu, AThemeMessageDeliveredAfterTheEditorWentDoesNothing)
{
    // Not in a window: closing one delivers messages, and the theme's must come after the editor went.
    std::unique_ptr<QuorvelEditor> editor (dynamic_cast<QuorvelEditor*> (w.processor.createEditorIfNeeded()));
    editor->showMainMenu();
    ASSERT_TRUE (test::pumpUntil ([] { return ! noMenuOpen(); }, 1000));

    bool callbackRan = false;
    ASSERT_TRUE (chooseTheme (test::topLevelMenuWindows().front(), "Chalk", [&]
    {
        callbackRan = noMenuOpen();
        editor.reset();
    }));
    EXPECT_TRUE (test::pumpUntil ([&] { return editor == nullptr; }, 1000));
    test::RealWindow::pump (50);
    EXPECT_TRUE (callbackRan);
    EXPECT_EQ (currentTheme(), 0);
    EXPECT_EQ (setting ("theme"), "absent");
}

//==============================================================================
struct EditorLifecycle : ::testing::Test
{
    /** The components on the desktop that an editor left behind. */
    static int desktopComponents() { return juce::Desktop::getInstance().getNumComponents(); }

    bool capturesStopped()
    {
        return processor.getModuleTap().source.load() == -1 && processor.getEqTap().source.load() == -1;
    }

    EditorWindow w;
    QuorvelProcessor& processor = w.processor;
};

TEST_F (EditorLifecycle, OpenedAndClosedTwentyTimesOnOneProcessor)
{
    const int before = desktopComponents();
    for (int i = 0; i < 20; ++i)
    {
        SCOPED_TRACE (i);
        std::unique_ptr<QuorvelEditor> editor (dynamic_cast<QuorvelEditor*> (processor.createEditorIfNeeded()));
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (processor.getActiveEditor(), editor.get());
        // Each opens at the size the one before chose.
        EXPECT_EQ (editor->getWidth(), i == 0 ? 1100 : 825);
        if (i == 0)
            editor->setInterfaceSize (75);

        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor->setVisible (true);
        // Now and then long enough for the editor's poll to run.
        test::RealWindow::pump (i % 5 == 4 ? 120 : 5);
        editor.reset();
        test::pumpMessages();
        EXPECT_EQ (processor.getActiveEditor(), nullptr);
        EXPECT_TRUE (capturesStopped());
    }
    EXPECT_EQ (desktopComponents(), before);
}

TEST_F (EditorLifecycle, ClosedWhileItsMainMenuIsOpenTakesOnlyItsOwnMenu)
{
    EditorWindow other;
    other.open();
    w.open();

    // The other editor's menu opens first; a click would close it, so this one opens without.
    other.editor->showMainMenu();
    ASSERT_TRUE (test::pumpUntil ([] { return test::topLevelMenuWindows().size() == 1; }, 1000));
    auto* otherMenu = test::topLevelMenuWindows().front();
    w.editor->showMainMenu();
    ASSERT_TRUE (test::pumpUntil ([] { return test::topLevelMenuWindows().size() == 2; }, 1000));
    auto* ownMenu = openSubmenu (test::topLevelMenuWindows().back(), "Interface size");
    ASSERT_NE (ownMenu, nullptr) << "closed with a submenu open too";

    const juce::Component::SafePointer<juce::Component> otherMenuAlive (otherMenu);
    w.close();
    test::RealWindow::pump (50);

    const auto open = test::topLevelMenuWindows();
   #if JUCE_WINDOWS
    // There the framework closes every menu of the process when the focus moves on from the closed
    // window; what counts is that none of the closed editor's stays.
    if (open.empty())
        GTEST_SKIP() << "the framework closed the other menu with the focus";
   #endif
    ASSERT_EQ (open.size(), 1u);
    EXPECT_EQ (open.front(), otherMenu);
    EXPECT_TRUE (otherMenuAlive != nullptr && otherMenu->isVisible());
    EXPECT_EQ (&otherMenu->getLookAndFeel(), &other.editor->getEditorLookAndFeel());

    // The other menu still works.
    ASSERT_TRUE (test::chooseEntryOf (otherMenu, "About"));
    EXPECT_TRUE (test::pumpUntil ([&] { return other.editor->getAboutOverlay().isVisible(); }, 1000));
    EXPECT_TRUE (test::pumpUntil (noMenuOpen, 1000));
}

TEST_F (EditorLifecycle, ClosedWhileARackColumnIsDragged)
{
    auto& rack = w.open().getRack();
    // The noise column's own background, below its knob.
    const auto from = w.at (rack, { 110.0f, 150.0f });
    w.window->press (from);
    for (int dx = 10; dx <= 150; dx += 10)
        w.window->moveTo (from.translated ((float) dx * 1.1f, 0.0f));
    ASSERT_TRUE (rack.isDragging());

    w.close();
    test::RealWindow::pump (30);
    EXPECT_EQ (formatModuleOrder (processor.getModuleOrder()), "0123") << "a drag the window took with it commits nothing";
    EXPECT_TRUE (capturesStopped());
}

TEST_F (EditorLifecycle, ClosedWhileAControlIsDraggedEndsTheHostsGesture)
{
    struct Case
    {
        const char* parameterId;
        std::function<juce::Slider& (QuorvelEditor&)> control;
        /** A parameter slider takes the mouse on its bar, the bottom 12 px. */
        bool grabBar;
    } cases[] = {
        { "noiseLevel", [] (QuorvelEditor& e) -> juce::Slider& { return e.getRack().getColumn (0).knobs.front()->slider; }, false },
        { "noiseTone", [] (QuorvelEditor& e) -> juce::Slider& { return e.getRack().getColumn (0).sliders.front()->slider; }, true },
        { "intensity", [] (QuorvelEditor& e) -> juce::Slider& { return e.getIntensitySlider(); }, false },
    };

    test::HostLog log;
    processor.addListener (&log);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.parameterId);
        auto* parameter = processor.getParameterTree().getParameter (c.parameterId);
        // From the middle, so that the drag changes the value whichever way it goes.
        parameter->setValueNotifyingHost (0.5f);
        const int index = parameter->getParameterIndex();
        const auto seen = [&] (test::HostLog::Kind kind)
        {
            return std::count_if (log.events.begin(), log.events.end(),
                                  [&] (const test::HostLog::Event& e) { return e.index == index && e.kind == kind; });
        };
        log.clear();

        auto& slider = c.control (w.open());
        ASSERT_EQ (slider.getProperties()["hintParam"].toString(), c.parameterId);
        const auto from = c.grabBar ? w.at (slider, { slider.getWidth() / 2.0f, slider.getHeight() - 6.0f })
                                    : w.centreOf (slider);
        w.window->press (from);
        for (int d = 4; d <= 40; d += 4)
            w.window->moveTo (from.translated ((float) d, (float) -d));
        ASSERT_EQ (seen (test::HostLog::begin), 1);
        ASSERT_GT (seen (test::HostLog::value), 0);
        ASSERT_EQ (seen (test::HostLog::end), 0);

        w.close();
        EXPECT_EQ (seen (test::HostLog::end), 1) << "no gesture is left open in the host";
        EXPECT_EQ (seen (test::HostLog::begin), 1);
    }
    processor.removeListener (&log);
}

TEST_F (EditorLifecycle, ClosedWhileAudioAndAutomationRun)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 256;
    processor.prepareToPlay (rate, blockSize);
    std::atomic<bool> stop { false };

    // The audio thread at real-time pace: one block per block's duration.
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random random (3);
        const auto period = std::chrono::microseconds ((int) (1.0e6 * blockSize / rate));
        auto next = std::chrono::steady_clock::now();
        while (! stop.load())
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    block.setSample (c, i, 0.5f * (random.nextFloat() - 0.5f));
            processor.processBlock (block, midi);
            next += period;
            std::this_thread::sleep_until (next);
        }
    });

    // Hosts write automation from threads of their own.
    std::thread automation ([&]
    {
        juce::Random random (5);
        auto& tree = processor.getParameterTree();
        const char* ids[] = { "intensity", "bypass", "inGain", "outGain", "noiseOn", "noiseLevel", "satDrive", "outP2Gain" };
        while (! stop.load())
        {
            tree.getParameter (ids[random.nextInt ((int) std::size (ids))])->setValueNotifyingHost (random.nextFloat());
            std::this_thread::sleep_for (std::chrono::microseconds (500));
        }
    });

    for (const int item : { 0, 4, 3 })
    {
        w.open().selectModule (item);
        // Long enough for the editor's poll to follow the automated Bypass.
        test::RealWindow::pump (120);
        w.close();
        EXPECT_TRUE (capturesStopped());
    }

    stop = true;
    audio.join();
    automation.join();
    processor.releaseResources();
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
}

} // namespace
} // namespace quorvel::ui
