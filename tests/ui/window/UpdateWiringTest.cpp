/*
 * Drives a real editor window with simulated mouse moves and clicks and checks what the status
 * line's link, the update card and the card's buttons do with a manifest found in the settings.
 * The fixture stores that manifest and sets up the opener before a test body calls w.open(), so
 * both are in place when the editor is built. Results are read from three sides: the visibility of
 * components, the settings as stored, and the address handed to the opener. Launches and polls
 * take time, so the checks pump messages before they judge.
 */
#include "CapturedOpener.h"
#include "EditorWindow.h"

#include "ui/window/UpdateOverlay.h"

#include <gtest/gtest.h>

namespace quorvel::ui
{
namespace
{
using test::EditorWindow;

const juce::String download = "https://example.test/quorvel-1.2.0.zip";

/** What the opener was given, once its launch has run; empty when none came within 3 s. */
juce::String openedBy (const CapturedOpener& opener)
{
    // The outcome of the wait is dropped: after a timeout it is the caller's comparison with the
    // address that fails.
    test::pumpUntil ([&] { return opener.launched(); }, 3000);
    return opener.arguments();
}

/** An editor whose settings hold a cached manifest of 1.2.0, as a check of an earlier session left
    it; the check itself stays offline. Links it opens are captured. */
struct UpdateWindow : ::testing::Test
{
    void SetUp() override
    {
       #if ! (JUCE_LINUX || JUCE_BSD)
        // A skip returns from SetUp and keeps the test body from running, so the opener that is
        // still null here is not dereferenced.
        GTEST_SKIP() << "links are opened through a command only on Linux";
       #endif
        if (! TemporaryHome::supported())
            GTEST_SKIP() << "the user folders do not follow HOME here";
        EditorWindow::storeSetting ("updateCache", R"({ "version": "1.2.0", "downloadWindows": ")" + download + R"(" })");
        opener = std::make_unique<CapturedOpener> (w.home.home.getChildFile ("bin"));
    }

    // Looked up anew among the root's direct children on each call, because a test may close the
    // editor and open another; null while there is no card.
    UpdateOverlay* overlay()
    {
        for (auto* c : w.editor->getRoot().getChildren())
            if (auto* o = dynamic_cast<UpdateOverlay*> (c))
                return o;
        return nullptr;
    }

    bool cardShown() { return overlay() != nullptr && overlay()->isVisible(); }

    // The fallback "absent" tells a key that was never stored from one stored with an empty value.
    static juce::String setting (const juce::String& key) { return openUserSettings()->getValue (key, "absent"); }

    /** Nothing was opened, with time given for a launch to show. */
    bool openedNothing() const
    {
        test::RealWindow::pump (200);
        return ! opener->launched();
    }

    // Members are destroyed in reverse order, so the opener goes before the window whose home
    // holds its bin folder.
    EditorWindow w;
    std::unique_ptr<CapturedOpener> opener;
};

TEST_F (UpdateWindow, TheLinkNamesTheVersionAHintHidesItUntilItClearsAndItsClickOpensTheDownload)
{
    // A reminder still pending: the card stays away and the status line alone tells.
    EditorWindow::storeSetting ("updateRemindAfter", juce::Time::currentTimeMillis() + 3600000);
    // The reminder stored above lies 3600000 ms, one hour, ahead, so it cannot lapse during the
    // test and let the card in.
    auto& editor = w.open();
    const auto& link = editor.getUpdateLink();
    ASSERT_TRUE (EditorWindow::withinOnePoll ([&] { return link.isVisible(); }));
    EXPECT_EQ (link.getText(), "NEW VERSION 1.2.0 AVAILABLE");
    EXPECT_FALSE (cardShown());

    w.window->moveTo (w.centreOf (editor.getBypassButton()));
    EXPECT_EQ (editor.getStatusLine().getHint(), "Bypass: turns all processing off.");
    EXPECT_FALSE (link.isVisible()) << "a hint hides the link";

    // The root's own background beside the scene clears the hint.
    w.window->moveTo (w.at (editor.getRoot(), { 5.0f, 300.0f }));
    EXPECT_TRUE (editor.getStatusLine().getHint().isEmpty());
    EXPECT_TRUE (link.isVisible());
    EXPECT_EQ (link.getText(), "NEW VERSION 1.2.0 AVAILABLE");

    // A press that leaves the link before its release does nothing.
    w.window->press (w.centreOf (link));
    w.window->release (w.at (editor.getRoot(), { 5.0f, 300.0f }));
    EXPECT_TRUE (openedNothing());

    w.window->click (w.centreOf (link));
    EXPECT_EQ (openedBy (*opener), download);
    EXPECT_FALSE (cardShown()) << "the link downloads; the card is the main menu's";
}

TEST_F (UpdateWindow, TheCardOfferedAtOpenRemindsSkipsOrDownloadsAndANewEditorFollowsTheChoice)
{
    struct Case
    {
        const char* button;
        bool remindStored, skipStored, opens, offeredAgain;
    } cases[] = {
        { "Remind me later", true, false, false, false },
        { "Skip this version", false, true, false, false },
        { "Download", false, false, true, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.button);
        // The choice of the previous case would keep the card away from this one: a stored
        // reminder, for instance, would spoil the "Skip this version" row.
        for (const auto* key : { "updateRemindAfter", "updateSkipped" })
        {
            auto settings = openUserSettings();
            settings->removeValue (key);
            settings->saveIfNeeded();
        }
        opener->record.deleteFile();

        auto& editor = w.open();
        ASSERT_TRUE (EditorWindow::withinOnePoll ([&] { return cardShown(); })) << "offered once at open";
        EXPECT_TRUE (editor.getUpdateLink().isVisible());

        // Read again after the click, which hides the card without deleting it; the reference must
        // not be used past w.close().
        auto& o = *overlay();
        juce::Button* button = nullptr;
        for (auto* b : { &o.laterButton, &o.skipButton, &o.downloadButton })
            if (b->getButtonText() == c.button)
                button = b;
        ASSERT_NE (button, nullptr);
        // Taken before the click, so the stored time can be later than this plus the delay but not
        // earlier; hence a lower bound and no equality.
        const juce::int64 clickedAt = juce::Time::currentTimeMillis();
        w.window->click (w.centreOf (*button));

        EXPECT_FALSE (o.isVisible());
        if (c.remindStored)
            EXPECT_GE (setting ("updateRemindAfter").getLargeIntValue(), clickedAt + UpdateController::remindDelayMs);
        else
            EXPECT_EQ (setting ("updateRemindAfter"), "absent");
        EXPECT_EQ (setting ("updateSkipped"), c.skipStored ? "1.2.0" : "absent");
        if (c.opens)
            EXPECT_EQ (openedBy (*opener), download);
        else
            EXPECT_TRUE (openedNothing());
        EXPECT_TRUE (editor.getUpdateLink().isVisible()) << "the status line still tells";

        w.close();
        w.open();
        // That the card stays away can be judged only after the new editor has had its poll.
        EditorWindow::pumpPastAPoll();
        EXPECT_EQ (cardShown(), c.offeredAgain);
        EXPECT_TRUE (w.editor->getUpdateLink().isVisible());
    }
}
} // namespace
} // namespace quorvel::ui
