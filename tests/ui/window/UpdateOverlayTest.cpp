/*
 * Tests the update card: its size for different contents, what its buttons do, and whether it fits
 * in the real editor at every interface size. Offers are built as JSON and parsed, then handed to
 * the overlay directly or through an UpdateController. In the window fixture the overlay's
 * callbacks lead to the controller, and the controller's callbacks show or refresh the overlay, so
 * one click can be followed to the stored setting or the opened address. Addresses are only
 * recorded, and settings go to a temporary home.
 */
#include "EditorWindow.h"
#include "RealWindow.h"
#include "TemporaryHome.h"
#include "UiTestSupport.h"

#include "engine/state/StateIds.h"
#include "engine/state/UserSettings.h"
#include "ui/window/EditorLayout.h"
#include "ui/look/Fonts.h"
#include "ui/look/LookAndFeel.h"
#include "ui/update/UpdateController.h"
#include "ui/window/UpdateOverlay.h"

#include <gtest/gtest.h>

namespace quorvel::ui
{
namespace
{
// The extra text is pasted in after the download address, so it has to begin with its own comma,
// as in , "notes": ["Short"].
UpdateInfo offer (const juce::String& version, const juce::String& extra = {})
{
    return UpdateInfo::parse (R"({ "version": ")" + version + R"(", "downloadWindows": "https://example.test/q.zip")" + extra + " }", false);
}

/** The overlay over a root of the editor's design size, as the editor holds it. */
struct Root : juce::Component
{
    Root()
    {
        setLookAndFeel (&lf);
        setSize (1000, 560);
        addAndMakeVisible (overlay);
        overlay.setBounds (getLocalBounds());
    }
    // The component base outlives the members, so it must let go of lf before lf is destroyed.
    ~Root() override { setLookAndFeel (nullptr); }

    LookAndFeel lf;
    UpdateOverlay overlay;
};

// Bounds are relative to the parent. That serves as a click position here because the overlay
// starts at the root's origin.
juce::Point<float> centreOf (const juce::Component& c) { return c.getBounds().toFloat().getCentre(); }

TEST (UpdateOverlay, CardSizesFollowTheNotesAndTheLink)
{
    Root root;
    auto& overlay = root.overlay;

    overlay.setInfo (offer ("1.2.0"));
    // The card is centred: (1000 - 480) / 2 = 260 and (560 - 137) / 2 = 211.5.
    EXPECT_EQ (overlay.cardBounds(), juce::Rectangle<float> (260.0f, 211.5f, 480.0f, 137.0f));
    EXPECT_FALSE (overlay.notesLink.isVisible());
    // Three buttons (480 - 64 - 16) / 3 wide along the bottom of the content, 8 apart.
    EXPECT_EQ (overlay.laterButton.getBounds(), juce::Rectangle<int> (292, 304, 133, 28));
    // Left and right edges are rounded separately: 433.33 becomes 433 and 566.67 becomes 567,
    // which makes the middle button 134 wide, not 133.
    EXPECT_EQ (overlay.skipButton.getBounds(), juce::Rectangle<int> (433, 304, 134, 28));
    EXPECT_EQ (overlay.downloadButton.getBounds(), juce::Rectangle<int> (575, 304, 133, 28));

    overlay.setInfo (offer ("1.2.0", R"(, "changelogUrl": "https://example.test/notes")"));
    // The link adds 28 px, a gap of 4 and its own height of 24, so the card grows from 137 to 165
    // and its top moves up by 14 to 197.5.
    EXPECT_EQ (overlay.cardBounds(), juce::Rectangle<float> (260.0f, 197.5f, 480.0f, 165.0f));
    ASSERT_TRUE (overlay.notesLink.isVisible());
    EXPECT_EQ (overlay.notesLink.getBounds(), juce::Rectangle<int> (440, 322, 120, 24)) << "centred under the buttons";
    EXPECT_EQ (overlay.downloadButton.getBottom(), 318);

    const auto lineHeight = makeFont (11.0f, 0, 0.0f).getHeight();
    overlay.setInfo (offer ("1.2.0", R"(, "notes": ["Short"])"));
    EXPECT_NEAR (overlay.notesHeight(), 16.0f + lineHeight + 4.0f, 0.5f);
    // Notes add a 12 px gap besides their own height.
    EXPECT_NEAR (overlay.cardBounds().getHeight(), 137.0f + overlay.notesHeight() + 12.0f, 0.01f);

    const auto oneLine = overlay.cardBounds().getHeight();
    // These 121 characters cannot fit on one line. The factor of 0.9 leaves room for rounding in
    // the line height.
    overlay.setInfo (offer ("1.2.0", R"(, "notes": [")" + juce::String::repeatedString ("wide words ", 11) + R"("])"));
    EXPECT_GT (overlay.cardBounds().getHeight(), oneLine + lineHeight * 0.9f) << "a long note wraps and grows the card";

    // 120 letters without a space offer no place to wrap, so the layout has to break inside the
    // word to stay within 379 px.
    const auto layout = layoutNote (juce::String::repeatedString ("W", 120), 379.0f);
    for (int i = 0; i < layout.getNumLines(); ++i)
        EXPECT_LE (layout.getLine (i).getLineBoundsX().getEnd(), 379.0f + 0.01f) << "never past the box's right edge";
}

TEST (UpdateOverlay, FollowsANewerUpdateOrHidesWhenThereIsNone)
{
    Root root;
    root.overlay.setInfo (offer ("1.2.0"));
    root.overlay.followUpdate (offer ("1.3.0", R"(, "changelogUrl": "https://example.test/n")"));
    EXPECT_EQ (root.overlay.getInfo().version, "1.3.0");
    EXPECT_TRUE (root.overlay.notesLink.isVisible());

    // An empty UpdateInfo means that no update is left, which closes the card. A later offer
    // through followUpdate() does not open it again.
    root.overlay.followUpdate (UpdateInfo());
    EXPECT_FALSE (root.overlay.isVisible());
    root.overlay.followUpdate (offer ("1.4.0"));
    EXPECT_FALSE (root.overlay.isVisible()) << "a hidden overlay stays hidden";
}

struct UpdateOverlayWindow : ::testing::Test
{
    void SetUp() override
    {
        // The tests write user settings, so they are skipped where the temporary home cannot
        // redirect them.
        if (! TemporaryHome::supported())
            GTEST_SKIP() << "the user folders do not follow HOME here";

        auto& overlay = root.overlay;
        overlay.onDownload = [this] (const UpdateInfo& shown) { controller.download (shown); };
        overlay.onNotes = [this] (const UpdateInfo& shown) { controller.openNotes (shown); };
        overlay.onSkip = [this] (const UpdateInfo& shown) { controller.skip (shown); };
        overlay.onLater = [this] { controller.remindLater(); };
        // The controller decides when to show the card, but the overlay gets its own copy of the
        // info through setInfo().
        controller.showOverlay = [this]
        {
            root.overlay.setInfo (controller.currentInfo());
            root.overlay.setVisible (true);
        };
        controller.onInfoChanged = [this] { root.overlay.followUpdate (controller.currentInfo()); };
        // The root makes its overlay visible, so it is hidden here. That way the assertion below
        // proves that applyUpdateInfo() opened it.
        root.overlay.setVisible (false);

        window = std::make_unique<test::RealWindow> (root);
        ASSERT_TRUE (window->isShowing());
        controller.applyUpdateInfo (offer ("1.2.0", R"(, "changelogUrl": "https://example.test/notes")"));
        ASSERT_TRUE (root.overlay.isVisible());
        test::RealWindow::pump();
    }

    // Opens the settings afresh for each read, so it sees what was stored. The fallback "absent"
    // tells a missing key from an empty value.
    static juce::String setting (const juce::String& key) { return openUserSettings()->getValue (key, "absent"); }

    TemporaryHome home;
    juce::StringArray opened;
    // Stands in for the launcher: it records the address and reports success through the comma
    // operator, so no browser opens. The list is declared before the controller because this
    // callback writes to it.
    UpdateController controller { [this] (const juce::String& address, bool) { return opened.add (address), true; } };
    Root root;
    // Declared last and so destroyed first, while the root it shows still exists.
    std::unique_ptr<test::RealWindow> window;
};

TEST_F (UpdateOverlayWindow, SkipStoresTheShownVersionAndHides)
{
    window->click (centreOf (root.overlay.skipButton));
    EXPECT_FALSE (root.overlay.isVisible());
    EXPECT_EQ (setting ("updateSkipped"), "1.2.0");
    // Skipping and postponing are separate settings, and one must not write the other.
    EXPECT_EQ (setting ("updateRemindAfter"), "absent");
}

TEST_F (UpdateOverlayWindow, RemindLaterAndAClickBesideTheCardStoreTheSameReminder)
{
    // The second point is well outside the card, whose left edge is at x 260.
    const juce::Point<float> places[] = { centreOf (root.overlay.laterButton), { 40.0f, 40.0f } };
    for (const auto p : places)
    {
        SCOPED_TRACE (p.toString());
        // The first pass closed the overlay, so it is opened again for the second.
        root.overlay.setVisible (true);
        const auto before = juce::Time::currentTimeMillis();
        window->click (p);
        EXPECT_FALSE (root.overlay.isVisible());
        const auto remindAfter = setting ("updateRemindAfter").getLargeIntValue();
        // The reminder is due one day later: 24 * 60 * 60 * 1000 = 86400000 ms. The click happens
        // between the two clock readings, so they bound the stored time from both sides.
        EXPECT_GE (remindAfter, before + 86400000);
        EXPECT_LE (remindAfter, juce::Time::currentTimeMillis() + 86400000);
        EXPECT_EQ (setting ("updateSkipped"), "absent");
    }
}

TEST_F (UpdateOverlayWindow, WhatsNewOpensTheNotesAndStaysOpenWhileACardClickDoesNothing)
{
    window->click (centreOf (root.overlay.notesLink));
    EXPECT_TRUE (root.overlay.isVisible());
    // At 20 px from the corner the point is still left of the content, which starts 32 px in, so
    // it hits the card but no button.
    window->click (root.overlay.cardBounds().getTopLeft() + juce::Point<float> (20.0f, 20.0f));
    EXPECT_TRUE (root.overlay.isVisible());
    window->click (centreOf (root.overlay.downloadButton));
    EXPECT_FALSE (root.overlay.isVisible());
    // The order shows that the notes came from the first click and the download from the last,
    // with nothing opened by the click on the card.
    EXPECT_EQ (opened, juce::StringArray ({ "https://example.test/notes", "https://example.test/q.zip" }));
}

TEST_F (UpdateOverlayWindow, ActionsUseTheUpdateTheCardShows)
{
    // The accepted update moves on while the card is open and not refreshed: the card's own copy counts.
    controller.onInfoChanged = nullptr;
    controller.applyUpdateInfo (offer ("1.3.0"));
    window->click (centreOf (root.overlay.skipButton));
    EXPECT_EQ (setting ("updateSkipped"), "1.2.0");
}

TEST_F (UpdateOverlayWindow, ANewerReplyRefreshesTheOpenCardAndAnOlderOneHidesIt)
{
    controller.handleReply (R"({ "version": "1.3.0", "downloadWindows": "https://example.test/q3.zip" })");
    EXPECT_EQ (root.overlay.getInfo().version, "1.3.0");
    // The new reply has no changelog address, so the link from the 1.2.0 offer must disappear with
    // the old info.
    EXPECT_FALSE (root.overlay.notesLink.isVisible());
    window->click (centreOf (root.overlay.downloadButton));
    EXPECT_EQ (opened, juce::StringArray ({ "https://example.test/q3.zip" }));

    // The download click closed the card. It is shown again so that the older reply has something
    // to hide.
    root.overlay.setVisible (true);
    controller.handleReply (R"({ "version": "1.1.0", "downloadWindows": "https://example.test/old.zip" })");
    EXPECT_FALSE (root.overlay.isVisible());
}

// Looks only at the root's direct children and returns null when none of them is an update
// overlay.
UpdateOverlay* overlayOf (QuorvelEditor& editor)
{
    for (auto* child : editor.getRoot().getChildren())
        if (auto* overlay = dynamic_cast<UpdateOverlay*> (child))
            return overlay;
    return nullptr;
}

TEST (UpdateOverlayInTheEditor, NotesFullOfLineBreaksLeaveTheCardAndItsButtonsOnScreenAtEverySize)
{
    if (! TemporaryHome::supported())
        GTEST_SKIP() << "the user folders do not follow HOME here";

    // Five notes of 120 characters, every other one a line break.
    juce::StringArray notes;
    for (int i = 0; i < 5; ++i)
        notes.add ("\"" + juce::String::repeatedString ("a\\n", 60) + "\"");
    const auto manifest = R"({ "version": "1.2.0", "downloadWindows": "https://example.test/q.zip",
                               "changelogUrl": "https://example.test/notes", "notes": [)" + notes.joinIntoString (", ") + "] }";

    for (const bool panelOpen : { false, true })
        for (const int percent : { 50, 75, 100, 125, 150 })
        {
            SCOPED_TRACE (juce::String (percent) + (panelOpen ? " %, panel open" : " %, panel closed"));
            // A new editor window for each of the ten combinations keeps a skip from one pass out
            // of the next.
            test::EditorWindow w;
            test::EditorWindow::storeSetting ("ioOpen", panelOpen);
            // The settings and the scale are stored before open(), because the offer has to be
            // there when the editor starts. The scale lives in the parameter tree's state, not in
            // the user settings.
            test::EditorWindow::storeSetting ("updateCache", manifest);
            w.processor.getParameterTree().state.setProperty (quorvel::stateIds::uiScale, percent, nullptr);
            auto& editor = w.open();
            const auto size = editorSizeFor (percent, panelOpen);
            ASSERT_EQ (juce::Point<int> (editor.getWidth(), editor.getHeight()), size);
            auto* overlay = overlayOf (editor);
            ASSERT_NE (overlay, nullptr);
            ASSERT_TRUE (overlay->isVisible()) << "offered at the editor's opening";
            // All five notes must have survived parsing, or the card would not be under the
            // intended pressure.
            ASSERT_EQ (overlay->getInfo().notes.size(), 5);

            EXPECT_EQ (overlay->getBounds(), editor.getRoot().getLocalBounds());
            const auto card = overlay->cardBounds();
            // The card is measured in the overlay's coordinates. getLocalArea() converts it to the
            // editor's, including any scaling between them, before it is compared with the
            // editor's size.
            EXPECT_TRUE (editor.getLocalBounds().toFloat().contains (editor.getLocalArea (overlay, card)))
                << "the card lies inside the editor's window";
            for (auto* b : std::initializer_list<juce::Component*> { &overlay->laterButton, &overlay->skipButton,
                                                                     &overlay->downloadButton, &overlay->notesLink })
            {
                SCOPED_TRACE (b->getName());
                // isShowing() also requires every parent to be visible, which isVisible() would
                // not reveal.
                EXPECT_TRUE (b->isShowing());
                EXPECT_TRUE (overlay->getLocalBounds().contains (b->getBounds()));
                EXPECT_TRUE (card.contains (b->getBounds().toFloat()));
            }

            // Through the window: Skip is where it is drawn and takes the click.
            w.window->click (w.centreOf (overlay->skipButton));
            EXPECT_FALSE (overlay->isVisible());
            EXPECT_EQ (openUserSettings()->getValue ("updateSkipped"), "1.2.0");
        }
}

} // namespace
} // namespace quorvel::ui
