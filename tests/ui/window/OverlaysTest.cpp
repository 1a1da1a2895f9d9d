/*
 * Tests the cards' layout arithmetic first, then the bypass veil and the about overlay as
 * components. OverlayWindow stacks a button, the veil and the about overlay in one root, so that a
 * click shows which layer takes it. Without a call to show() there is no window, and the veil
 * changes state at once; with one it fades, driven by a fake clock that the tests advance by hand.
 * The veil's look is checked by painting it into an image.
 */
#include "RealWindow.h"
#include "UiTestSupport.h"

#include "ui/window/AboutOverlay.h"
#include "ui/window/BypassVeil.h"
#include "ui/look/LookAndFeel.h"
#include "ui/window/OverlayLayout.h"
#include "ui/look/Palette.h"

#include <gtest/gtest.h>

namespace quorvel::ui
{
namespace
{
using R = juce::Rectangle<float>;

TEST (OverlayLayout, AboutCardIsCentredWithItsRowsInside24PxOfMargin)
{
    // The card is centred: (1000 - 300) / 2 = 350 and (560 - 133) / 2 = 213.5. The rows start 24
    // px further in, at 374 and 237.5, and are 300 - 48 = 252 wide.
    const auto l = layoutAboutCard (1000.0f, 560.0f);
    EXPECT_EQ (l.card, R (350.0f, 213.5f, 300.0f, 133.0f));
    EXPECT_EQ (l.title, R (374.0f, 237.5f, 252.0f, 24.0f));
    EXPECT_EQ (l.version, R (374.0f, 265.5f, 252.0f, 14.0f));
    EXPECT_EQ (l.divider, R (374.0f, 295.5f, 252.0f, 1.0f));
    EXPECT_EQ (l.footer, R (374.0f, 308.5f, 252.0f, 14.0f));
    // The footer ends at the content's bottom edge, 24 px above the card's.
    EXPECT_FLOAT_EQ (l.footer.getBottom(), l.card.getBottom() - 24.0f);
}

TEST (OverlayLayout, UpdateCardStaysInsideTheOverlayAndOnlyItsNotesGiveWay)
{
    // The card is 137 px high without notes or link. The link adds 28, and notes add their own
    // height plus a gap of 12: 137 + 28 + 100 + 12 = 277. In the last case only 118 px are free,
    // so the notes shrink to nothing but their gap stays, giving 149.
    const struct Case
    {
        const char* name;
        float w, h, notesHeight;
        bool link;
        float cardHeight, notesBoxHeight;
    } cases[] = {
        { "no notes, no link", 1000.0f, 560.0f, 0.0f, false, 137.0f, 0.0f },
        { "short notes and the link", 1000.0f, 560.0f, 100.0f, true, 277.0f, 100.0f },
        // 560 less two 16 px margins leaves 528: 137 + 12 + 28 for the rest and 351 for the notes.
        { "notes that just fit", 1000.0f, 560.0f, 351.0f, true, 528.0f, 351.0f },
        { "notes far taller than the editor", 1000.0f, 560.0f, 5000.0f, true, 528.0f, 351.0f },
        { "the same without the link, panel open", 1128.0f, 560.0f, 5000.0f, false, 528.0f, 379.0f },
        { "an overlay too short for the rest", 1000.0f, 150.0f, 200.0f, false, 149.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto l = layoutUpdateCard (c.w, c.h, c.notesHeight, c.link);
        EXPECT_EQ (l.card, R ((c.w - 480.0f) / 2.0f, (c.h - c.cardHeight) / 2.0f, 480.0f, c.cardHeight));
        EXPECT_EQ (l.content, l.card.reduced (32.0f, 16.0f));
        EXPECT_FLOAT_EQ (l.notesBox.getHeight(), c.notesBoxHeight);
        EXPECT_EQ (l.notesLink.isEmpty(), ! c.link);

        // Buttons are placed on whole pixels.
        const auto content = l.content.expanded (0.5f);
        for (const auto& b : { l.laterButton, l.skipButton, l.downloadButton, l.notesLink })
        {
            if (! b.isEmpty())
            {
                EXPECT_TRUE (content.contains (b.toFloat())) << b.toString();
            }
        }
        EXPECT_EQ (l.laterButton.getHeight(), 28);
        if (c.notesHeight > 0.0f)
        {
            EXPECT_LE (l.notesBox.getBottom(), (float) l.laterButton.getY()) << "the notes end above the buttons";
        }
        if (c.link)
        {
            EXPECT_LE (l.downloadButton.getBottom(), l.notesLink.getY());
        }
        // The 16 px margins are promised only when the card fits between them. The 150 px high
        // overlay is exempt, since its card of 149 exceeds 118.
        if (c.cardHeight <= c.h - 32.0f)
        {
            EXPECT_TRUE (R (0.0f, 16.0f, c.w, c.h - 32.0f).contains (l.card));
        }
    }
}

TEST (OverlayLayout, AlphaByteClampsAndRounds)
{
    // Values are clamped to 0..1, scaled by 255 and rounded to the nearest: 0.5 gives 127.5 and so
    // 128, 0.25 gives 63.75 and so 64.
    struct Case { float a; int byte; } cases[] = { { -0.5f, 0 }, { 0.0f, 0 }, { 0.5f, 128 }, { 0.25f, 64 }, { 0.6f, 153 }, { 1.0f, 255 }, { 3.0f, 255 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.a);
        EXPECT_EQ ((int) alphaByte (c.a), c.byte);
    }
}

/** A root with a toggle button under a veil and an about overlay over everything, in a real window. */
struct OverlayWindow
{
    OverlayWindow()
    {
        root.setLookAndFeel (&lf);
        root.setSize (1000, 560);
        button.setClickingTogglesState (true);
        button.setBounds (100, 400, 80, 24);
        root.addAndMakeVisible (button);
        veil.setBounds (12, 52, 976, 476);
        // These areas are in the veil's own coordinates. The button at root y 400 is at veil y
        // 348, which puts it under the rack area.
        veil.sceneArea = { 0.0f, 0.0f, 976.0f, 310.0f };
        veil.rackArea = { 0.0f, 320.0f, 976.0f, 156.0f };
        root.addAndMakeVisible (veil);
        about.setBounds (root.getLocalBounds());
        // Added last to lie on top, and hidden until open() is called.
        root.addChildComponent (about);
    }

    void show()
    {
        window = std::make_unique<test::RealWindow> (root);
        test::RealWindow::pump (40);
    }

    // The window shows the root, so it goes first. The look-and-feel is then detached before the
    // members are destroyed.
    ~OverlayWindow()
    {
        window.reset();
        root.setLookAndFeel (nullptr);
    }

    // Calls paint directly on an image, so it works without a window and shows the veil at its
    // current fade value.
    juce::Image paintVeil()
    {
        const auto background = palette().panelFill;
        return test::paintImage (976, 476, background, [this] (juce::Graphics& g) { veil.paint (g); });
    }

    test::FakeClock clock;
    LookAndFeel lf;
    juce::Component root;
    juce::TextButton button { "Under" };
    BypassVeil veil;
    AboutOverlay about;
    std::unique_ptr<test::RealWindow> window;
};

TEST (BypassVeil, OffScreenItJumpsAndPaintsBypassedOverTheScene)
{
    OverlayWindow w;
    const auto clear = w.paintVeil();
    EXPECT_TRUE (test::samePixels (clear, test::paintImage (976, 476, palette().panelFill, [] (juce::Graphics&) {}), { 0, 0, 976, 476 }));

    w.veil.setBypassed (true);
    EXPECT_FLOAT_EQ (w.veil.fade.value, 1.0f);
    const auto image = w.paintVeil();
    // The scene is one flat tint except for the word in its middle.
    const auto scene = image.getPixelAt (20, 20);
    // This block lies left of the word, so every one of its pixels must match the tint.
    EXPECT_EQ (test::countNear (image, { 20, 20, 300, 270 }, scene, 2), 300 * 270);
    // Centred on (488, 155), the middle of the 976 by 310 scene area. Some pixels here must differ
    // clearly from the tint, and some must come close to the text colour.
    const juce::Rectangle<int> word { 428, 140, 120, 30 };
    EXPECT_GT (word.getWidth() * word.getHeight() - test::countNear (image, word, scene, 30), 20);
    EXPECT_GT (test::countNear (image, word, palette().fieldText, 40), 5);
    // The rack is tinted apart from the scene.
    EXPECT_GT (test::channelDistance (image.getPixelAt (20, 400), scene), 0);

    w.veil.setBypassed (false);
    EXPECT_FLOAT_EQ (w.veil.fade.value, 0.0f);
}

TEST (BypassVeil, OnScreenItFadesInAndTurnsAroundFromWhereItStands)
{
    OverlayWindow w;
    w.show();
    w.veil.setBypassed (true);
    // On screen the change only starts the fade. The value moves when the clock has advanced and
    // refresh() is called.
    EXPECT_FLOAT_EQ (w.veil.fade.value, 0.0f);
    w.clock.advance (0.05);
    w.veil.fade.refresh();
    const float partway = w.veil.fade.value;
    EXPECT_GT (partway, 0.0f);
    EXPECT_LT (partway, 1.0f);

    // Off again within 0.1 s: the fall starts at the current opacity, and takes 0.143 s.
    w.veil.setBypassed (false);
    EXPECT_FLOAT_EQ (w.veil.fade.from, partway);
    w.clock.advance (0.143);
    w.veil.fade.refresh();
    EXPECT_FLOAT_EQ (w.veil.fade.value, 0.0f);

    // A full rise from 0 has ended after 0.22 s.
    w.veil.setBypassed (true);
    w.clock.advance (0.22);
    w.veil.fade.refresh();
    EXPECT_FLOAT_EQ (w.veil.fade.value, 1.0f);
}

TEST (BypassVeil, ClicksReachTheControlsUnderIt)
{
    OverlayWindow w;
    // Set before the window exists, so the veil is already fully opaque when the click at the
    // button's centre arrives.
    w.veil.setBypassed (true);
    w.show();
    w.window->click ({ 140.0f, 412.0f });
    EXPECT_TRUE (w.button.getToggleState());
}

TEST (AboutOverlay, OpensOnceAndAnyClickOnItClosesIt)
{
    OverlayWindow w;
    w.show();
    w.about.open();
    EXPECT_TRUE (w.about.isVisible());
    // open() makes the overlay visible at once, while its alpha still has to climb to 1.
    EXPECT_TRUE (test::pumpUntil ([&] { return w.about.getAlpha() >= 1.0f; }, 1000));

    // Choosing it again while fully shown changes nothing.
    w.about.open();
    EXPECT_FLOAT_EQ (w.about.getAlpha(), 1.0f);

    // A click on the card itself closes it too, and does not reach the button under it.
    w.window->click ({ 500.0f, 280.0f });
    EXPECT_FALSE (w.about.isVisible());
    w.about.open();
    ASSERT_TRUE (test::pumpUntil ([&] { return w.about.getAlpha() >= 1.0f; }, 1000));
    // The same point toggles the button in the veil test above. Here the overlay must swallow the
    // click, so the toggle state stays off.
    w.window->click ({ 140.0f, 412.0f });
    EXPECT_FALSE (w.about.isVisible());
    EXPECT_FALSE (w.button.getToggleState());
}

} // namespace
} // namespace quorvel::ui
