/*
 * Works a filter graph with real mouse and key input and checks what comes out: band parameters,
 * selection, view, and the gestures the host sees. The tests set up bands through a GraphWindow,
 * take handle positions from the graph itself and then click or drag there with modifiers held.
 * The host log separates edits from actions that only select or zoom, which must write no value.
 * Menus and panel changes go through the message loop, so frames or pumped messages come before
 * the checks that depend on them.
 */
#include "GraphWindow.h"

#include "ui/graph/BandPanel.h"
#include "ui/graph/ShapePicker.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvel::ui
{
namespace
{
using test::GraphWindow;
using test::bandIds;
using test::bell;
using test::highCut;
using test::lowCut;
using test::RealWindow;

constexpr int tilt = 3, lowShelf = 1, highShelf = 4;
// JUCE's command modifier is the Ctrl key except on macOS, where it is Cmd.
const juce::ModifierKeys shift { juce::ModifierKeys::shiftModifier }, ctrl { juce::ModifierKeys::commandModifier },
    alt { juce::ModifierKeys::altModifier };

// The in graph's plot is 948 x 246 px over 9.966 octaves and 36 dB.
float octavesFor (float px) { return px * std::log2 (1000.0f) / 948.0f; }
// For example, 60 px sideways is 0.631 octaves, from 1000 Hz to about 1548 Hz, and 40 px upwards
// is 5.85 dB.
float dbFor (float px) { return px * 36.0f / 246.0f; }

// The offset's y grows downwards, so { 60, -40 } raises both frequency and gain. The keys stay
// down for the whole drag and are released after it, or they would alter the next action too.
void dragWith (GraphWindow& w, juce::ModifierKeys mods, juce::Point<float> from, juce::Point<float> by)
{
    w.window->holdKeys (mods);
    w.window->drag (from, from + by);
    w.window->holdKeys ({});
}

void clickWith (GraphWindow& w, juce::ModifierKeys mods, juce::Point<float> p)
{
    w.window->holdKeys (mods);
    w.window->click (p);
    w.window->holdKeys ({});
}

// Controls of the panel have coordinates of their own, while the clicks in these tests are given
// in the graph's.
juce::Point<float> centreIn (GraphWindow& w, juce::Component& child)
{
    return w.in->getLocalPoint (&child, child.getLocalBounds().getCentre()).toFloat();
}

/** The texts of the ticked entries of the open menu. */
juce::StringArray tickedEntries (GraphWindow& w)
{
    juce::StringArray ticked;
    for (const auto& e : test::menuEntries (w.root))
        if (e.ticked)
            ticked.add (e.text);
    return ticked;
}

bool menuHas (GraphWindow& w, const juce::String& text)
{
    for (const auto& e : test::menuEntries (w.root))
        if (e.text == text)
            return true;
    return false;
}

//==============================================================================
TEST (FilterGraphModifiers, ShiftAltAndCtrlShapeAMoveOfABellAndOfACut)
{
    // Every move goes away from its start: the return to it has tests of its own.
    struct Case
    {
        const char* name;
        int type;
        juce::ModifierKeys mods;
        juce::Point<float> by;
        // Decibels for a bell, Q for a cut, whose vertical movement scales Q as a level. With
        // shift 60 px count as 10 px, or 1.46 dB, so Q goes from 1 to 10^(1.46 / 20) = 1.18.
        float hz, gainOrQ;
    } cases[] = {
        { "plain bell", bell, {}, { 60.0f, -40.0f }, 1000.0f * std::exp2 (octavesFor (60.0f)), dbFor (40.0f) },
        { "shift bell: a sixth", bell, shift, { 60.0f, -40.0f }, 1000.0f * std::exp2 (octavesFor (10.0f)), dbFor (40.0f / 6.0f) },
        { "alt bell, sideways dominant", bell, alt, { 60.0f, -40.0f }, 1000.0f * std::exp2 (octavesFor (60.0f)), 0.0f },
        { "alt bell, upwards dominant", bell, alt, { 20.0f, -60.0f }, 1000.0f, dbFor (60.0f) },
        { "ctrl bell: frequency only", bell, ctrl, { 60.0f, -40.0f }, 1000.0f * std::exp2 (octavesFor (60.0f)), 0.0f },
        { "shift cut: Q by a sixth", lowCut, shift, { 0.0f, -60.0f }, 1000.0f, std::pow (10.0f, dbFor (10.0f) / 20.0f) },
        { "alt cut, upwards dominant", lowCut, alt, { 10.0f, -60.0f }, 1000.0f, std::pow (10.0f, dbFor (60.0f) / 20.0f) },
        { "ctrl cut keeps its Q", highCut, ctrl, { 60.0f, -40.0f }, 1000.0f * std::exp2 (octavesFor (60.0f)), 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new window for each case gives an empty log and a handle that starts at 1000 Hz again.
        GraphWindow w;
        w.setBand ("in", 0, c.type, 1000.0f, 0.0f, 1.0f);
        dragWith (w, c.mods, w.in->handlePosition (0), c.by);

        EXPECT_NEAR (w.value ("in", 0, "Freq"), c.hz, c.hz * 0.01f);
        // The vertical movement belongs to Q on a cut and to gain on other types; the one not in
        // use must keep its value.
        if (isCutType (c.type))
        {
            EXPECT_NEAR (w.value ("in", 0, "Q"), c.gainOrQ, 0.02f);
            EXPECT_NEAR (w.value ("in", 0, "Gain"), 0.0f, 0.001f);
        }
        else
        {
            EXPECT_NEAR (w.value ("in", 0, "Gain"), c.gainOrQ, 0.06f);
            EXPECT_NEAR (w.value ("in", 0, "Q"), 1.0f, 0.001f);
        }
        EXPECT_EQ (juce::roundToInt (w.value ("in", 0, "Type")), c.type) << "a moved alt or ctrl press is no shortcut";
        EXPECT_LT (w.value ("in", 0, "Byp"), 0.5f) << "a moved alt press is no shortcut";
        // A drag opens and closes all three gestures, in this order, even where the modifier or
        // the type leaves a value as it was.
        const auto gestures = bandIds (0, { "Freq", "Gain", "Q" });
        EXPECT_EQ (w.ids (test::HostLog::begin), gestures);
        EXPECT_EQ (w.ids (test::HostLog::end), gestures);
    }
}

TEST (FilterGraphModifiers, AMarqueeSelectsTheHandlesInsideItShiftAddsAndNothingIsWritten)
{
    GraphWindow w;
    w.setBand ("in", 0, bell, 200.0f, 6.0f, 2.0f);
    w.setBand ("in", 1, bell, 1000.0f, 6.0f, 2.0f);
    w.setBand ("in", 2, bell, 3000.0f, -6.0f, 2.0f);
    w.setBand ("in", 3, bell, 9000.0f, 6.0f, 2.0f);
    // Presses 15 dB away from the curve, which stays within a few dB of 0 between the bands.
    const auto marquee = [&] (juce::ModifierKeys mods, float fromHz, float toHz)
    { dragWith (w, mods, w.at (fromHz, -15.0f), w.at (toHz, 15.0f) - w.at (fromHz, -15.0f)); };

    marquee ({}, 500.0f, 5000.0f);
    // Bit n stands for band n: the range holds the handles at 1000 and 3000 Hz, bands 1 and 2.
    EXPECT_EQ (w.in->selectedBands(), BandSet (0b0110));
    marquee (shift, 6000.0f, 12000.0f);
    EXPECT_EQ (w.in->selectedBands(), BandSet (0b1110));
    marquee ({}, 100.0f, 400.0f);
    EXPECT_EQ (w.in->selectedBands(), BandSet (0b0001)) << "without shift the selection starts afresh";
    marquee ({}, 12000.0f, 18000.0f);
    EXPECT_TRUE (w.in->selectedBands().none()) << "an empty marquee selects nothing and adds no band";

    EXPECT_TRUE (w.log.events.empty());
    // Band 4 is the first free one, so a band added by mistake would appear there.
    EXPECT_LT (w.value ("in", 4, "On"), 0.5f);
}

TEST (FilterGraphModifiers, ShiftClicksAddActiveRangesAndCtrlClicksToggleWithoutWriting)
{
    GraphWindow w;
    // Band 3 is left out on purpose, to give the ranges below a gap.
    for (const auto& [band, hz] : { std::pair { 0, 150.0f }, { 1, 500.0f }, { 2, 1500.0f }, { 4, 8000.0f } })
        w.setBand ("in", band, bell, hz, 6.0f, 2.0f);

    clickWith (w, shift, w.in->handlePosition (2));
    EXPECT_EQ (w.in->selectedBands(), BandSet (0b00100)) << "with nothing selected a shift-click selects the band alone";

    // false replaces the selection, true adds to it.
    w.in->selectBand (1, false);
    clickWith (w, shift, w.in->handlePosition (4));
    // The range runs from band 1 to band 4 and takes in the active ones, 1, 2 and 4.
    EXPECT_EQ (w.in->selectedBands(), BandSet (0b10110)) << "band 3 is off and stays out";

    w.in->selectBand (0, false);
    w.in->selectBand (4, true);
    clickWith (w, shift, w.in->handlePosition (2));
    // Bands 0 and 4 were selected and band 2 is two away from both. Extending from 0 brings in
    // band 1 as well; extending from 4 would have given 0b10101.
    EXPECT_EQ (w.in->selectedBands(), BandSet (0b10111)) << "at equal distance the range extends from the lower band";

    w.in->selectBand (1, false);
    clickWith (w, ctrl, w.in->handlePosition (4));
    // Ctrl adds band 4 to band 1 here; the next two clicks take away first band 1, then band 4.
    EXPECT_EQ (w.in->selectedBands(), BandSet (0b10010));
    clickWith (w, ctrl, w.in->handlePosition (1));
    EXPECT_EQ (w.in->selectedBands(), BandSet (0b10000));
    clickWith (w, ctrl, w.in->handlePosition (4));
    EXPECT_TRUE (w.in->selectedBands().none());

    EXPECT_TRUE (w.log.values().empty());
}

TEST (FilterGraphModifiers, APressNearTheCurveOrWithCtrlAddsABandThatFollowsTheDrag)
{
    GraphWindow w;
    w.setBand ("in", 0, bell, 1000.0f, 6.0f, 1.0f);
    // The height comes from the response itself, because the bell at 1000 Hz also lifts the curve
    // at 200 Hz.
    const auto onCurve = [&] (float hz)
    { return juce::Point<float> (w.at (hz, 0.0f).x, w.in->geometry().yFor (w.in->responseAt (hz))); };

    // 8 px away a press starts a marquee.
    dragWith (w, {}, onCurve (200.0f).translated (0.0f, -8.0f), { 0.0f, -40.0f });
    EXPECT_LT (w.value ("in", 1, "On"), 0.5f);
    EXPECT_TRUE (w.log.events.empty());

    const auto near = onCurve (200.0f).translated (0.0f, -3.0f);
    // Read before the drag: the new band starts at the level under the pointer, not at the
    // curve's, and the 40 px of movement are added to that.
    const float pressDb = w.in->geometry().dbAt (near.y);
    dragWith (w, {}, near, { 0.0f, -40.0f });
    EXPECT_GE (w.value ("in", 1, "On"), 0.5f);
    EXPECT_EQ (juce::roundToInt (w.value ("in", 1, "Type")), bell);
    EXPECT_NEAR (w.value ("in", 1, "Freq"), 200.0f, 3.0f);
    EXPECT_NEAR (w.value ("in", 1, "Gain"), pressDb + dbFor (40.0f), 0.06f);
    EXPECT_EQ (w.in->selectedBands(), BandSet (0b10));
    // Adding a band writes seven parameters with On last, so that it is heard only once its other
    // values are in place. The rest of the drag then opens the usual three gestures.
    auto begins = bandIds (1, { "Type", "Q", "Slope", "Freq", "Gain", "Byp", "On" });
    begins.addArray (bandIds (1, { "Freq", "Gain", "Q" }));
    EXPECT_EQ (w.ids (test::HostLog::begin), begins);
    EXPECT_EQ (w.ids (test::HostLog::end), begins);

    // Ctrl adds far from the curve, even with a band selected.
    clickWith (w, ctrl, w.at (5000.0f, -12.0f));
    // The new band takes the next free place, after bands 0 and 1.
    EXPECT_GE (w.value ("in", 2, "On"), 0.5f);
    EXPECT_NEAR (w.value ("in", 2, "Freq"), 5000.0f, 60.0f);
    EXPECT_NEAR (w.value ("in", 2, "Gain"), -12.0f, 0.1f);
}

TEST (FilterGraphModifiers, AltClicksBypassStepTheSlopeAndStepTheTypeResettingQAcrossCuts)
{
    GraphWindow w;
    w.setBand ("in", 0, bell, 1000.0f, 3.0f, 2.0f, 8);
    // The log is cleared first so that it holds this click alone. The handle is looked up anew
    // each time, as the previous click may have changed the band, and the frame afterwards lets
    // the graph take up the change.
    const auto altClick = [&] (juce::ModifierKeys more)
    {
        w.log.clear();
        clickWith (w, alt.withFlags (more.getRawFlags()), w.in->handlePosition (0));
        w.frame();
    };

    altClick ({});
    EXPECT_GE (w.value ("in", 0, "Byp"), 0.5f);
    altClick ({});
    EXPECT_LT (w.value ("in", 0, "Byp"), 0.5f);

    altClick (shift);
    EXPECT_EQ (juce::roundToInt (w.value ("in", 0, "Slope")), 0) << "96 dB/oct steps back to 6";
    EXPECT_TRUE (w.ids (test::HostLog::value).contains (makeBandParamId ("in", 0, "Slope")));

    // From the bell the type steps through tilt, high shelf and high cut, then wraps round to low
    // cut and low shelf. Q stays 2 until the high cut resets it to 1, and is reset again on
    // leaving the cuts.
    struct Step { int type; float q; } steps[] = {
        { tilt, 2.0f }, { highShelf, 2.0f }, { highCut, 1.0f }, { lowCut, 4.0f }, { lowShelf, 1.0f },
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.type);
        // Entering the high cut has just set Q to 1, so a kept Q and a reset one would look alike;
        // 4 tells them apart.
        if (s.type == lowCut) // a cut's own Q, which the step to the other cut keeps
            w.setBand ("in", 0, highCut, 1000.0f, 3.0f, 4.0f, 0);
        altClick (ctrl);
        EXPECT_EQ (juce::roundToInt (w.value ("in", 0, "Type")), s.type);
        EXPECT_NEAR (w.value ("in", 0, "Q"), s.q, 0.001f) << "Q resets only across cut and non-cut";
    }
    EXPECT_LT (w.value ("in", 0, "Byp"), 0.5f);
    EXPECT_NEAR (w.value ("in", 0, "Freq"), 1000.0f, 0.5f) << "a click moves nothing";
}

TEST (FilterGraphModifiers, SetTypeResetsQOnlyBetweenCutAndOtherTypes)
{
    struct Case { int from; float q; int to; float expectedQ; } cases[] = {
        { bell, 3.0f, lowCut, 1.0f },  { lowCut, 5.0f, highCut, 5.0f }, { bell, 3.0f, tilt, 3.0f },
        { lowCut, 4.0f, lowShelf, 1.0f }, { highCut, 4.0f, bell, 1.0f }, { lowShelf, 2.0f, highShelf, 2.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + " to " + juce::String (c.to));
        GraphWindow w;
        w.setBand ("in", 0, c.from, 1000.0f, 3.0f, c.q);
        w.in->setType (0, c.to);
        EXPECT_EQ (juce::roundToInt (w.value ("in", 0, "Type")), c.to);
        EXPECT_NEAR (w.value ("in", 0, "Q"), c.expectedQ, 0.001f);
        // Q is reset in just those cases where the expected value differs from the first one, and
        // a Q that is kept must not open a gesture.
        const auto gestures = c.expectedQ == c.q ? bandIds (0, { "Type" }) : bandIds (0, { "Type", "Q" });
        EXPECT_EQ (w.ids (test::HostLog::begin), gestures);
        EXPECT_EQ (w.ids (test::HostLog::end), gestures);
    }
}

TEST (FilterGraphModifiers, ThePointMenuTicksTheShapeSetsItAndNamesTheBypassByState)
{
    GraphWindow w;
    w.setBand ("in", 0, bell, 1000.0f, 3.0f, 3.0f);
    w.window->rightClick (w.in->handlePosition (0));
    // The menu opens through the message loop, so messages have to run before its window can be
    // found.
    RealWindow::pump (50);
    ASSERT_NE (w.menuWindow(), nullptr);
    for (const auto* shape : { "Low Cut", "Low Shelf", "Bell", "Tilt", "High Shelf", "High Cut" })
        EXPECT_TRUE (menuHas (w, shape)) << shape;
    EXPECT_TRUE (menuHas (w, "Bypass band"));
    EXPECT_EQ (tickedEntries (w), juce::StringArray ("Bell"));
    w.choose ("High Cut");
    EXPECT_EQ (juce::roundToInt (w.value ("in", 0, "Type")), highCut);
    EXPECT_NEAR (w.value ("in", 0, "Q"), 1.0f, 0.001f);

    w.param ("in", 0, "Byp").setValueNotifyingHost (1.0f);
    w.frame();
    w.window->rightClick (w.in->handlePosition (0));
    RealWindow::pump (50);
    // Bypassing the band leaves the tick on its shape; only the bypass entry changes its text to
    // the action now possible.
    EXPECT_EQ (tickedEntries (w), juce::StringArray ("High Cut"));
    EXPECT_FALSE (menuHas (w, "Bypass band"));
    w.choose ("Enable band");
    EXPECT_LT (w.value ("in", 0, "Byp"), 0.5f);
}

TEST (FilterGraphModifiers, TheShapePickerOffersSixTicksTheCurrentAndSetsTheTypeThroughTheGraph)
{
    GraphWindow w;
    w.setBand ("in", 0, bell, 1000.0f, 3.0f, 3.0f);
    w.in->selectBand (0, false);
    // The panel belongs to the selection, so a band has to be selected before it can be asked for.
    auto* panel = w.in->getBandPanel();
    ASSERT_NE (panel, nullptr);
    auto& picker = *panel->typePicker;

    w.window->click (centreIn (w, picker));
    RealWindow::pump (50);
    EXPECT_TRUE (picker.isMenuOpen());
    int shapes = 0;
    // Other entries count as 0, while a missing or repeated shape would move the sum away from 6.
    for (const auto& e : test::menuEntries (w.root))
        shapes += juce::StringArray { "Low Cut", "Low Shelf", "Bell", "Tilt", "High Shelf", "High Cut" }.contains (e.text) ? 1 : 0;
    EXPECT_EQ (shapes, 6);
    EXPECT_EQ (tickedEntries (w), juce::StringArray ("Bell"));
    w.choose ("Low Cut");
    EXPECT_FALSE (picker.isMenuOpen());
    EXPECT_EQ (juce::roundToInt (w.value ("in", 0, "Type")), lowCut);
    EXPECT_NEAR (w.value ("in", 0, "Q"), 1.0f, 0.001f) << "a bell becoming a cut gets Q 1";
    // A cut has a slope but no gain, so the panel exchanges the two controls when the type
    // changes.
    EXPECT_TRUE (panel->slopeSelector->isVisible());
    EXPECT_FALSE (panel->gainField->isVisible());

    // The current type chosen again is written again, and nothing else.
    w.log.clear();
    w.window->click (centreIn (w, picker));
    RealWindow::pump (50);
    w.choose ("Low Cut");
    // Cut to the same cut crosses no boundary, so there is no gesture for Q.
    EXPECT_EQ (w.ids (test::HostLog::begin), bandIds (0, { "Type" }));
    EXPECT_EQ (juce::roundToInt (w.value ("in", 0, "Type")), lowCut);
}

TEST (FilterGraphModifiers, ThePanelsPowerButtonBypassesAndEnablesTheBandAsOneGestureEach)
{
    GraphWindow w;
    w.setBand ("in", 1, bell, 1000.0f, 3.0f, 1.0f);
    w.in->selectBand (1, false);
    auto* panel = w.in->getBandPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_TRUE (panel->powerButton.getToggleState());

    // The band starts enabled, so the first click bypasses it and the second brings it back.
    for (const bool bypassed : { true, false })
    {
        SCOPED_TRACE (bypassed ? "bypass" : "enable");
        w.log.clear();
        w.window->click (centreIn (w, panel->powerButton));
        RealWindow::pump (20);
        EXPECT_EQ (w.value ("in", 1, "Byp") >= 0.5f, bypassed);
        EXPECT_EQ (w.log.sequence(), "begin value end");
        EXPECT_EQ (w.ids (test::HostLog::begin), bandIds (1, { "Byp" }));
        EXPECT_EQ (panel->powerButton.getToggleState(), ! bypassed) << "the button follows the parameter";
        // The second pass uses this pointer again, which holds only if the panel is not rebuilt
        // when the parameter changes.
        EXPECT_EQ (w.in->getBandPanel(), panel) << "the same band keeps its panel";
    }
}

TEST (FilterGraphModifiers, TheFrequencyStripZoomsAndPansByDragAndResetsByDoubleClick)
{
    GraphWindow w;
    // The plot ends at y = 32 + 246 = 278 and its strip is 16 px high, so this is the strip's
    // middle row.
    const float stripY = 278.0f + 8.0f;
    const float anchorX = w.at (1000.0f, 0.0f).x;

    // Upwards narrows the range around the pressed frequency.
    w.window->drag ({ anchorX, stripY }, { anchorX, stripY - 50.0f });
    // The span shrinks by e for every 100 px, so 50 px leave 9.966 * 0.607 = 6.04 octaves.
    EXPECT_NEAR (w.in->geometry().octaveSpan(), std::log2 (1000.0f) * std::exp (-0.5f), 0.05f);
    EXPECT_NEAR (w.at (1000.0f, 0.0f).x, anchorX, 1.0f);
    EXPECT_TRUE (w.in->view.isZoomed());

    // Sideways the content follows the pointer.
    w.window->drag ({ anchorX, stripY }, { anchorX + 100.0f, stripY });
    EXPECT_NEAR (w.at (1000.0f, 0.0f).x, anchorX + 100.0f, 1.0f);

    // Downwards widens it again, up to the full range.
    w.window->drag ({ anchorX, stripY }, { anchorX, stripY + 200.0f });
    // 200 px would widen the span by e^2, to about 45 octaves, so the full range has to stop it.
    EXPECT_NEAR (w.in->geometry().octaveSpan(), std::log2 (1000.0f), 0.01f);

    w.window->drag ({ anchorX, stripY }, { anchorX, stripY - 80.0f });
    ASSERT_TRUE (w.in->view.isZoomed());
    // Zoomed in again first, so there is something to reset. The double click lands away from the
    // anchor, as the reset does not depend on the frequency under it.
    w.window->doubleClick ({ anchorX + 200.0f, stripY });
    EXPECT_FALSE (w.in->view.isZoomed());
    EXPECT_FLOAT_EQ (w.in->view.freqLoHz, 20.0f);
    EXPECT_FLOAT_EQ (w.in->view.freqHiHz, 20000.0f);

    EXPECT_TRUE (w.log.events.empty()) << "the strip never touches a band";
}

TEST (FilterGraphModifiers, TheResetChipResetsAZoomedViewAndIsPlainPlotOtherwise)
{
    GraphWindow w;
    // 76 x 18 at 84 px from the right and 38 px from the bottom of the plot with its strip (6, 32, 948, 262).
    const juce::Point<float> chip { 870.0f + 38.0f, 256.0f + 9.0f };
    w.in->view.zoomFrequency (0.5f, 1000.0f);
    w.in->view.topDb = 9.0f;
    // The view was changed directly, not through the strip, so resized() is called to lay the
    // graph out for it.
    w.in->resized();

    w.window->click (chip);
    EXPECT_FALSE (w.in->view.isZoomed());
    // The reset covers the level range too: half of the 36 dB lies above 0.
    EXPECT_FLOAT_EQ (w.in->view.topDb, 18.0f);
    EXPECT_TRUE (w.log.events.empty()) << "the chip's click adds no band";

    w.window->click (chip);
    // The same point now belongs to the plot, where a plain click adds the first band.
    EXPECT_GE (w.value ("in", 0, "On"), 0.5f) << "without a zoom there is no chip";
}
} // namespace
} // namespace quorvel::ui
