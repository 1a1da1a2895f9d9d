/*
 * Checks the arithmetic behind the controls without painting or opening a window: how far a drag
 * or a key moves a value held as a proportion from 0 to 1, where the parts of a control lie, which
 * points take a click and how value texts are shortened. Many tests are tables of cases, with
 * SCOPED_TRACE naming the row that fails. The figures are exact, so a changed layout constant has
 * to be carried into the tables.
 */
#include "ui/controls/ControlLayout.h"
#include "ui/controls/DragMaths.h"

#include <gtest/gtest.h>

#include <limits>

namespace quorvel::ui
{
namespace
{

TEST (DragMaths, WholeRangeTakesTheDesignDistances)
{
    struct Case
    {
        const char* name;
        juce::Point<float> movement;
        bool followsWidth;
        int width;
        bool fine;
        double expected; // from 0
    } cases[] = {
        { "knob up and right, dx - dy = 250", { 125.0f, -125.0f }, false, 66, false, 1.0 },
        { "knob with Shift: 250 px is an eighth", { 250.0f, 0.0f }, false, 66, true, 0.125 },
        { "knob with Shift: 2000 px is the range", { 1000.0f, -1000.0f }, false, 66, true, 1.0 },
        { "bar 120 px wide", { 60.0f, 0.0f }, true, 120, false, 0.5 },
        { "bar with Shift: 960 px is the range", { 480.0f, 0.0f }, true, 120, true, 0.5 },
        { "bar ignores vertical movement", { 0.0f, -80.0f }, true, 120, false, 0.0 },
        { "bar of width 0 counts as 1 px", { 0.5f, 0.0f }, true, 0, false, 0.5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A knob covers its range in 250 px of dx - dy, a bar in its own width, and Shift makes
        // either distance eight times as long. The bar with Shift thus gives 480 / (120 x 8) =
        // 0.5.
        EXPECT_NEAR (dragProportion (0.0, c.movement, c.followsWidth, c.width, dragSensitivity, c.fine), c.expected, 1e-12);
    }
}

TEST (DragMaths, ReversalPastAnEndLeavesItAtOnce)
{
    double p = 0.9;
    // 0.9 + 500 / 250 = 2.9 is cut to 1 and the surplus forgotten, so 25 px back gives 0.9 at
    // once. If the surplus were kept, the first 475 px of the way back would move nothing.
    p = dragProportion (p, { 500.0f, 0.0f }, false, 0, dragSensitivity, false);
    EXPECT_EQ (p, 1.0);
    p = dragProportion (p, { -25.0f, 0.0f }, false, 0, dragSensitivity, false);
    EXPECT_NEAR (p, 0.9, 1e-12);
}

TEST (DragMaths, NeverLeavesTheRangeOrGoesNonFinite)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // A movement that is not finite leaves the proportion as it was.
    EXPECT_EQ (dragProportion (0.3, { inf, 0.0f }, true, 100, dragSensitivity, false), 0.3);
    EXPECT_EQ (dragProportion (0.3, { nan, 0.0f }, true, 100, dragSensitivity, false), 0.3);
    EXPECT_EQ (dragProportion (0.3, { inf, inf }, false, 100, dragSensitivity, false), 0.3); // inf - inf
    // A sensitivity of 0 must not let a division reach the result: the value stops at the end of
    // the range.
    EXPECT_EQ (dragProportion (0.3, { 10.0f, 0.0f }, false, 100, 0.0, false), 1.0);
}

TEST (DragMaths, StepKeys)
{
    const auto shift = juce::ModifierKeys::shiftModifier;
    struct Case
    {
        const char* name;
        juce::KeyPress key;
        std::optional<double> step;
    } cases[] = {
        { "Page Up", juce::KeyPress (juce::KeyPress::pageUpKey), 0.1 },
        { "Shift Page Up", juce::KeyPress (juce::KeyPress::pageUpKey, shift, 0), 0.1 },
        { "Page Down", juce::KeyPress (juce::KeyPress::pageDownKey), -0.1 },
        { "Up", juce::KeyPress (juce::KeyPress::upKey), 0.01 },
        { "Right", juce::KeyPress (juce::KeyPress::rightKey), 0.01 },
        { "Shift Up", juce::KeyPress (juce::KeyPress::upKey, shift, 0), 0.001 },
        { "Down", juce::KeyPress (juce::KeyPress::downKey), -0.01 },
        { "Shift Left", juce::KeyPress (juce::KeyPress::leftKey, shift, 0), -0.001 },
        { "Home is no step", juce::KeyPress (juce::KeyPress::homeKey), std::nullopt },
        { "a letter", juce::KeyPress ('a'), std::nullopt },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // An empty result means that the key is no step at all. Shift makes an arrow step ten
        // times finer but leaves Page Up as it is.
        EXPECT_EQ (keyStep (c.key), c.step);
    }
    EXPECT_EQ (steppedProportion (1.0, 0.1), 1.0);
    EXPECT_EQ (steppedProportion (0.005, -0.01), 0.0);
}

TEST (ControlLayout, KnobDialAndStrip)
{
    struct Case
    {
        const char* name;
        int w, h;
        juce::Rectangle<int> dial, strip, label;
    } cases[] = {
        { "80 x 60: 44 px dial in the top 44 px", 80, 60, { 18, 0, 44, 44 }, { 0, 44, 80, 16 }, { 12, 44, 56, 16 } },
        { "100 x 120: the 66 px maximum", 100, 120, { 17, 19, 66, 66 }, { 0, 104, 100, 16 }, { 22, 104, 56, 16 } },
        { "narrow 40 x 90", 40, 90, { 0, 17, 40, 40 }, { 0, 74, 40, 16 }, { -8, 74, 56, 16 } },
        { "lower than its strip", 60, 10, { 30, 0, 0, 0 }, { 0, 0, 60, 10 }, { 2, -3, 56, 16 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The strip takes the bottom 16 px, or the whole height if there is less, and the dial is
        // the largest square up to 66 px centred in the rest. At 100 x 120 that leaves 104 px, so
        // the dial's top is (104 - 66) / 2 = 19. The label stays 56 px wide even on a narrower
        // knob: (40 - 56) / 2 = -8.
        const auto l = layoutKnob (c.w, c.h);
        EXPECT_EQ (l.dial, c.dial);
        EXPECT_EQ (l.strip, c.strip);
        EXPECT_EQ (l.label, c.label);
    }
}

TEST (ControlLayout, KnobTakesClicksOnItsDialAndCaptionOnly)
{
    // 100 x 120: dial centre (50, 52), hit radius 35; caption 30 px wide gives a box from 29 to 71.
    const auto l = layoutKnob (100, 120);
    const float caption = 30.0f;
    struct Case
    {
        const char* name;
        juce::Point<int> p;
        bool taken;
    } cases[] = {
        { "dial centre", { 50, 52 }, true },
        { "inside the hit radius", { 84, 52 }, true },
        { "1 px outside the circle", { 86, 52 }, false },
        { "corner of the dial's square", { 18, 20 }, false },
        { "caption box", { 30, 110 }, true },
        { "strip left of the caption box", { 27, 110 }, false },
        { "strip right of the caption box", { 71, 110 }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The hit circle reaches 2 px beyond the dial's radius of 33, so x = 84, 34 px from the
        // centre, is taken and x = 86 is not. The corner point lies in the dial's square but about
        // 45 px from the centre. The caption box excludes its right edge at 71.
        EXPECT_EQ (knobTakesClick (l, 100, caption, c.p), c.taken);
    }
}

TEST (ControlLayout, ParamSliderTakesClicksOnBarAndCaption)
{
    struct Case
    {
        const char* name;
        bool endTexts;
        juce::Point<int> p;
        bool taken;
    } cases[] = {
        { "bar row", false, { 100, 30 }, true },
        { "top of the bar row", false, { 0, 20 }, true },
        { "between caption and bar", false, { 10, 18 }, false },
        { "name caption, at least 40 px", false, { 39, 5 }, true },
        { "right of the name", false, { 40, 5 }, false },
        { "caption with end texts spans the width", true, { 119, 5 }, true },
        { "right of the bar", true, { 120, 30 }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The name is 20 px wide, so its box is held at the 40 px minimum: x = 39 is inside and x
        // = 40 is outside. The row at y = 18 belongs to neither caption nor bar.
        EXPECT_EQ (paramSliderTakesClick (120, 32, c.endTexts, 20.0f, c.p), c.taken);
    }
    // A name of 60 px widens the box beyond the minimum, and x = 65 shows that it also extends
    // past the text.
    EXPECT_TRUE (paramSliderTakesClick (120, 32, false, 60.0f, { 65, 5 }));

    EXPECT_EQ (paramSliderLabelBounds (120, 32), juce::Rectangle<int> (0, 0, 56, 16));
    // A slider smaller than the label's 56 x 16 px cuts the label to its own size.
    EXPECT_EQ (paramSliderLabelBounds (40, 10), juce::Rectangle<int> (0, 0, 40, 10));
    EXPECT_EQ (valueFieldLabelBounds (60, 22), juce::Rectangle<int> (0, 3, 60, 16));
    // Too low a field brings the label's height to 0, not below it.
    EXPECT_EQ (valueFieldLabelBounds (60, 4), juce::Rectangle<int> (0, 3, 60, 0));
}

TEST (ControlLayout, RevealTexts)
{
    // Only the percent sign, with or without a space before it, is dropped; other units such as dB
    // stay.
    EXPECT_EQ (shownValueText ("42 %", false), "42");
    EXPECT_EQ (shownValueText ("42%", false), "42");
    EXPECT_EQ (shownValueText ("42 %", true), "42 %");
    EXPECT_EQ (shownValueText ("-3.5 dB", false), "-3.5 dB");

    struct Case
    {
        const char* text;
        const char* shown;
    } cases[] = {
        { "Rate 40", "40" }, { "Bits 62", "62" }, { "LP 12", "12" }, { "Both", "Both" },
        { "12 ms", "12 ms" }, { "Tilt -3", "-3" }, { "", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // A word before the number is dropped, but a unit after it stays, and a text without a
        // number is shown whole.
        EXPECT_EQ (valueNumberText (c.text), c.shown);
    }
}

} // namespace
} // namespace quorvel::ui
