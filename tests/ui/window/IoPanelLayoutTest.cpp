/*
 * Checks the panel's geometry and its reveal curve as pure functions, without a component or a
 * clock. The layout is built from the bottom up, with the faders taking the height left above the
 * buttons. The reveal functions turn elapsed milliseconds into an amount from 0 to 1, and that
 * amount into opacity and offset.
 */
#include "ui/window/IoPanelLayout.h"
#include "ui/window/PanelReveal.h"

#include <gtest/gtest.h>

namespace quorvel::ui
{
namespace
{
using R = juce::Rectangle<int>;

TEST (IoPanelLayout, EditorSizedPanelStacksButtonsUnderTwoFaders)
{
    // Buttons are 116 - 2 * 8 = 100 wide and step up by 28 (24 plus a 4 px gap) from a bottom edge
    // at 464; the faders end at 372, 12 px above the top button.
    const auto l = layoutIoPanel (116, 476);
    EXPECT_EQ (l.autoGain, R (8, 440, 100, 24));
    EXPECT_EQ (l.link, R (8, 412, 100, 24));
    EXPECT_EQ (l.delta, R (8, 384, 100, 24));
    EXPECT_EQ (l.inFader, R (8, 12, 46, 360));
    EXPECT_EQ (l.outFader, R (62, 12, 46, 360));
}

TEST (IoPanelLayout, FadersShareTheWidthAndKeepToTheWorkAreaEdges)
{
    // At 117 px, (117 - 16 - 8) / 2 rounds down to 46; the Out fader is placed from the right
    // edge, so the spare pixel widens the gap to 9.
    struct Case { const char* name; int w; int faderW; int outX; } cases[] = {
        { "even width leaves 8 px between", 120, 48, 64 },
        { "odd width rounds the faders down", 117, 46, 63 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto l = layoutIoPanel (c.w, 476);
        EXPECT_EQ (l.inFader.getX(), 8);
        EXPECT_EQ (l.inFader.getWidth(), c.faderW);
        EXPECT_EQ (l.outFader.getX(), c.outX);
        EXPECT_EQ (l.outFader.getRight(), c.w - 8);
    }
}

TEST (PanelReveal, EasesOutOver220MsFromAQuarterOpacityAnd16PxLeft)
{
    // The curve is a cubic ease-out: at 110 of 220 ms the amount is 1 - 0.5^3 = 0.875. Times
    // outside the range clamp to 0 or 1.
    struct Case { double ms; float amount; } cases[] = {
        { -5.0, 0.0f }, { 0.0, 0.0f }, { 110.0, 0.875f }, { 220.0, 1.0f }, { 400.0, 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.ms);
        EXPECT_NEAR (panelRevealAmount (c.ms), c.amount, 1e-6f);
    }
    EXPECT_FLOAT_EQ (panelRevealOpacity (0.0f), 0.25f);
    EXPECT_FLOAT_EQ (panelRevealOpacity (1.0f), 1.0f);
    EXPECT_FLOAT_EQ (panelRevealOffsetX (0.0f), -16.0f);
    EXPECT_FLOAT_EQ (panelRevealOffsetX (0.5f), -8.0f);
    EXPECT_FLOAT_EQ (panelRevealOffsetX (1.0f), 0.0f);
}

TEST (PanelReveal, ResumedRevealStartsWhereTheInterruptedOneStood)
{
    EXPECT_DOUBLE_EQ (panelRevealElapsedFor (0.0f), 0.0);
    EXPECT_NEAR (panelRevealElapsedFor (0.875f), 110.0, 1e-3);
    EXPECT_DOUBLE_EQ (panelRevealElapsedFor (1.0f), 220.0);
    // The elapsed time must be the inverse of the curve, or a resumed reveal would jump; 0.5 maps
    // back to about 45 ms, not 110.
    for (float a : { 0.1f, 0.5f, 0.9f })
        EXPECT_NEAR (panelRevealAmount (panelRevealElapsedFor (a)), a, 1e-5f);
}

} // namespace
} // namespace quorvel::ui
