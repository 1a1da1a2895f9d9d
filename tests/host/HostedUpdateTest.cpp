/*
 * Clicks through the update card and the status line's link in a real hosted editor, then checks
 * the stored settings and what the captured opener was asked to launch. One plug-in instance
 * serves the whole test, while each scope opens a fresh editor on it, so the card is decided anew
 * from the settings the scope before left behind. The scopes therefore depend on their order, and
 * the settings and the opener's record are cleared between them where the next one needs it.
 */
#include "CapturedOpener.h"
#include "HostedPlugin.h"
#include "OfflineSettings.h"
#include "TemporaryHome.h"

#if JUCE_LINUX || JUCE_BSD
 #include "XClicks.h"
#endif

#include <gtest/gtest.h>

#if JUCE_LINUX || JUCE_BSD
namespace
{
const juce::String download = "https://example.test/quorvel-1.2.0.zip";

/** The hosted editor in a window right of the 1280 px wide display, where the pointer never goes,
    clicked in the plug-in's own window. Positions are in the editor's 1000 x 560 design space, shown
    at 100 % (1.1 window pixels a design pixel). */
struct ShownEditor
{
    explicit ShownEditor (HostedPlugin& plugin) : editor (plugin->createEditorIfNeeded())
    {
        if (editor == nullptr)
            return;
        editor->setTopLeftPosition (1400, 0);
        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresKeyPresses);
        editor->setVisible (true);
        // Up to 100 rounds of 20 ms, about 2 s, for the embedded window to appear; window stays 0
        // if it never does.
        for (int i = 0; i < 100 && window == 0; ++i)
        {
            HostedPlugin::pumpMessages (20);
            if (auto* peer = editor->getPeer())
                window = xclicks::innermostWindow (peer->getNativeHandle());
        }
        // The plug-in's first poll.
        HostedPlugin::pumpMessages (250);
    }

    ~ShownEditor()
    {
        // The editor goes while the plug-in that created it still lives, and the pump delivers
        // what closing it posted before the next scope opens another.
        editor.reset();
        HostedPlugin::pumpMessages (20);
    }

    void click (float x, float y)
    {
        // Scales design to window pixels: (500, 318.5) becomes (550, 350). A failed assertion here
        // leaves only this method, not the test.
        ASSERT_TRUE (xclicks::click (window, juce::roundToInt (x * 1.1f), juce::roundToInt (y * 1.1f)));
        HostedPlugin::pumpMessages (150);
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    unsigned long window = 0;
};

juce::String setting (const char* key) { return openTestUserSettings()->getValue (key, "absent"); }

void removeSetting (const char* key)
{
    const auto settings = openTestUserSettings();
    settings->removeValue (key);
    settings->saveIfNeeded();
}

bool launchedWithin (const CapturedOpener& opener, int milliseconds)
{
    // Stops early on a launch, so expecting none costs the full time: 200 ms is four pumps.
    for (int t = 0; t < milliseconds && ! opener.launched(); t += 50)
        HostedPlugin::pumpMessages (50);
    return opener.launched();
}

// The card offered at open is 480 x 137, centred; its buttons sit in one row near its bottom.
constexpr float buttonY = 318.5f, remindX = 358.5f, skipX = 500.0f, downloadX = 641.5f;
// The status line's link: 290, 534, 420, 18.
constexpr float linkX = 500.0f, linkY = 543.0f;
} // namespace

TEST (HostedUpdate, TheCardOfferedAtOpenSkipsRemindsAndDownloadsAndTheLinkDownloadsUnderRealClicks)
{
    if (! TemporaryHome::supported())
        GTEST_SKIP() << "the user folders do not follow HOME here";
    // Declared first, so the folders exist before any setting is written or the plug-in loads, and
    // go last.
    const TemporaryHome home;
    keepUpdateCheckOffline();
    writeUserSetting ("ioOpen", false);
    // A manifest of 1.2.0 that a check of an earlier session left.
    writeUserSetting ("updateCache", R"({ "version": "1.2.0", "downloadWindows": ")" + download + R"(" })");
    const CapturedOpener opener (home.home.getChildFile ("bin"));
    HostedPlugin plugin;

    {
        SCOPED_TRACE ("skip, then the link");
        ShownEditor e (plugin);
        ASSERT_NE (e.window, 0u) << "the plug-in's window";
        // The centred card spans y 211.5 to 348.5, which puts the button row 30 above its lower
        // edge.
        e.click (skipX, buttonY);
        EXPECT_EQ (setting ("updateSkipped"), "1.2.0");
        EXPECT_EQ (setting ("updateRemindAfter"), "absent");
        EXPECT_FALSE (launchedWithin (opener, 200));

        // The link's centre: 290 + 420 / 2 = 500 and 534 + 18 / 2 = 543.
        e.click (linkX, linkY);
        ASSERT_TRUE (launchedWithin (opener, 3000));
        EXPECT_EQ (opener.arguments(), download);
    }

    removeSetting ("updateSkipped");
    opener.record.deleteFile();
    {
        SCOPED_TRACE ("remind me later");
        ShownEditor e (plugin);
        // Taken before the click, so that the stored time can't fall short of a full day (86400000
        // ms) after it; a missing key reads as 0 and fails too.
        const auto clickedAt = juce::Time::currentTimeMillis();
        e.click (remindX, buttonY);
        EXPECT_GE (setting ("updateRemindAfter").getLargeIntValue(), clickedAt + 86400000);
        EXPECT_EQ (setting ("updateSkipped"), "absent");
        EXPECT_FALSE (launchedWithin (opener, 200));
    }

    {
        SCOPED_TRACE ("a reminder pending: no card, the link still downloads");
        ShownEditor e (plugin);
        // Clicks where the button would be; the reminder stored by the scope above is what keeps
        // the card away.
        e.click (downloadX, buttonY);
        EXPECT_FALSE (launchedWithin (opener, 200)) << "no card to click";
        e.click (linkX, linkY);
        EXPECT_TRUE (launchedWithin (opener, 3000));
    }

    // Without the pending reminder the card is offered again.
    removeSetting ("updateRemindAfter");
    opener.record.deleteFile();
    {
        SCOPED_TRACE ("download");
        ShownEditor e (plugin);
        e.click (downloadX, buttonY);
        ASSERT_TRUE (launchedWithin (opener, 3000));
        EXPECT_EQ (opener.arguments(), download);
        EXPECT_EQ (setting ("updateSkipped"), "absent");
        EXPECT_EQ (setting ("updateRemindAfter"), "absent");
    }
}
#endif
