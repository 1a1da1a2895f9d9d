/*
 * Drives two filter graphs, an input and an output one, in a real window with synthetic clicks,
 * drags, wheel turns, keys and pinches, and checks the band parameters, the selection, the view
 * and the gestures that reach the host. A test builds its own GraphWindow, sets bands up with
 * setBand, aims through at() or handlePosition(), and then compares value() with the begin, value
 * and end entries of the log. Points in the input graph's own coordinates are passed straight to
 * the window. Where a result depends on focus, a menu or a frame, the test pumps messages or calls
 * frame() before it goes on.
 */
#include "GraphWindow.h"

#include "engine/ParameterLayout.h"
#include "engine/QuorvelProcessor.h"
#include "ui/look/ComponentProperties.h"
#include "ui/look/LookAndFeel.h"
#include "ui/graph/BandPanel.h"
#include "ui/graph/FilterGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvel::ui
{
namespace
{
using test::GraphWindow;
using test::bandIds;
using test::lowCut;
using test::bell;
using test::highCut;
using test::graphW;
using test::graphH;
using test::outTop;

TEST (FilterGraphWindow, AClickOnAnEmptyGraphAddsABellThroughSevenGesturesInOrder)
{
    GraphWindow w;
    w.window->click (w.at (1000.0f, 6.0f));

    // On comes last, so the band has its type, frequency and level before it is switched on. The
    // order is part of the check, because the arrays are compared element by element.
    const auto order = bandIds (0, { "Type", "Q", "Slope", "Freq", "Gain", "Byp", "On" });
    EXPECT_EQ (w.ids (test::HostLog::begin), order);
    EXPECT_EQ (w.ids (test::HostLog::end), order);
    // Each gesture must close before the next one opens; seven separate begin-value-end triples
    // pass, nested ones would not. The trim removes the space left after the last repeat.
    EXPECT_EQ (w.log.sequence(), juce::String::repeatedString ("begin value end ", 7).trimEnd());

    EXPECT_EQ (juce::roundToInt (w.value ("in", 0, "Type")), bell);
    EXPECT_NEAR (w.value ("in", 0, "Freq"), 1000.0f, 15.0f);
    EXPECT_NEAR (w.value ("in", 0, "Gain"), 6.0f, 0.2f);
    // BandSet is a bit mask, so 1 means that band 0 alone is selected.
    EXPECT_EQ (w.in->selectedBands(), BandSet (1));
    ASSERT_NE (w.in->getBandPanel(), nullptr);
    EXPECT_TRUE (w.in->getBandPanel()->isVisible());
}

TEST (FilterGraphWindow, ClicksOnEmptyPlotAddByZoneDeselectFirstAndStopAtFiveBands)
{
    GraphWindow w;
    // The horizontal zone picks the type: 30 Hz gives a low cut and 16500 Hz a high cut. The
    // click's height of 6 dB is not taken over, so a cut starts at 0 dB gain.
    w.window->click (w.at (30.0f, 6.0f));
    EXPECT_EQ (juce::roundToInt (w.value ("in", 0, "Type")), lowCut);
    EXPECT_NEAR (w.value ("in", 0, "Gain"), 0.0f, 0.01f);

    // With a band selected, the next click only deselects.
    w.window->click (w.at (16500.0f, 6.0f));
    EXPECT_LT (w.value ("in", 1, "On"), 0.5f);
    EXPECT_TRUE (w.in->selectedBands().none());
    w.window->click (w.at (16500.0f, 6.0f));
    EXPECT_EQ (juce::roundToInt (w.value ("in", 1, "Type")), highCut);

    // Fills slots 2 to 4 beside the two clicked bands, which makes five. Nothing is selected after
    // deselectAll, so the click below cannot pass merely by deselecting.
    for (int b = 2; b < 5; ++b)
        w.setBand ("in", b, bell, 200.0f * (float) b, -6.0f, 1.0f);
    w.in->deselectAll();
    w.window->click (w.at (3000.0f, 9.0f));
    // An empty list also needs the gestures of the earlier clicks to be gone from the log by now.
    EXPECT_TRUE (w.ids (test::HostLog::begin).isEmpty());
}

TEST (FilterGraphWindow, ADoubleClickOnEmptyPlotAddsOneBellAndOnABandResetsIt)
{
    GraphWindow w;
    w.window->doubleClick (w.at (1000.0f, 6.0f));
    EXPECT_GE (w.value ("in", 0, "On"), 0.5f);
    // The second press of the double click must not add another band on top of the first.
    EXPECT_LT (w.value ("in", 1, "On"), 0.5f);
    EXPECT_NEAR (w.value ("in", 0, "Gain"), 6.0f, 0.2f);

    // Puts a second of test time between the two double clicks.
    w.clock.advance (1.0);
    // This one lands on the handle rather than the empty plot, so it resets band 0: its gain goes
    // from 6 dB to 0.
    w.window->doubleClick (w.in->handlePosition (0));
    EXPECT_NEAR (w.value ("in", 0, "Gain"), 0.0f, 0.01f);
}

TEST (FilterGraphWindow, DraggingALowCutHandleSetsItsQWithinItsRangeAndSidewaysKeepsAnyQ)
{
    GraphWindow w;
    w.setBand ("in", 0, lowCut, 100.0f, 0.0f, 1.0f);

    // The target lies far above the graph, so Q stops at its upper limit. 7.94 is 10^(18/20), a
    // handle level of +18 dB; the drag below stops at 0.708, which is 10^(-3/20) or -3 dB.
    w.window->drag (w.in->handlePosition (0), w.in->handlePosition (0).withY (-200.0f));
    EXPECT_NEAR (w.value ("in", 0, "Q"), 7.94f, 0.01f);
    // A drag opens and closes all three gestures once, even though this one moves straight up and
    // has no frequency change to make.
    const auto once = bandIds (0, { "Freq", "Gain", "Q" });
    EXPECT_EQ (w.ids (test::HostLog::begin), once);
    EXPECT_EQ (w.ids (test::HostLog::end), once);

    w.window->drag (w.in->handlePosition (0), w.in->handlePosition (0).withY (600.0f));
    EXPECT_NEAR (w.value ("in", 0, "Q"), 0.708f, 0.005f);

    // A Q set in the band panel outside the handle's range survives a sideways move.
    w.setBand ("in", 0, lowCut, 100.0f, 0.0f, 12.0f);
    // Q 12 is above the 7.94 that the handle can reach. A sideways move that wrote the level would
    // pull it down to that limit, so it has to leave Q alone.
    const auto p = w.in->handlePosition (0);
    w.window->drag (p, p.translated (60.0f, 0.0f));
    EXPECT_NEAR (w.value ("in", 0, "Q"), 12.0f, 0.01f);
    EXPECT_GT (w.value ("in", 0, "Freq"), 150.0f);
}

// A drag that returns to its starting row must write the starting level again, or the parameter
// would keep the value of the last row passed. A drag that never leaves the row, or has Ctrl held,
// must not write the level at all. The table covers both for bells, whose level is Gain, and for
// cuts, whose level is Q.
TEST (FilterGraphWindow, AMoveThatHasLeftItsRowWritesTheLevelOfItsOffsetBackToTheStartIncluded)
{
    GraphWindow w;
    // Built from the same size and view as the input graph, so expected values follow from pixel
    // offsets instead of being fixed numbers.
    const GraphGeometry g (graphW, graphH, w.in->view);
    const float dbPerPx = (g.topDb - g.bottomDb) / g.plot.getHeight();
    const float octavesPerPx = g.octaveSpan() / g.plot.getWidth();
    const auto none = juce::ModifierKeys();
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    const auto alt = juce::ModifierKeys (juce::ModifierKeys::altModifier);
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);

    // Bell bands start at 1 kHz / +6 dB, cut bands at 100 Hz / Q 1 (their handle on the 0 dB row).
    struct Case
    {
        const char* name;
        int type;
        float startQ;
        juce::ModifierKeys keys;
        std::vector<juce::Point<float>> path; // pointer offsets from the press, in pixels
        float freq, gainOrQ;
        // True if the level is written at any time during the drag, even when it ends where it
        // started. With Alt the axis with the larger offset from the press wins and the other
        // returns to its start: at (30, -20) only the frequency has moved, at (30, -40) only the
        // level. With Shift, 12 px past the start count as 2 px, a sixth.
        bool writesLevel;
    } cases[] = {
        { "up 20 and back", bell, 1.0f, none, { { 0, -20 }, { 0, 0 } }, 1000.0f, 6.0f, true },
        { "up 20, back and 10 past", bell, 1.0f, none, { { 0, -20 }, { 0, 10 } }, 1000.0f, 6.0f - 10.0f * dbPerPx, true },
        { "Shift, up 30 and back", bell, 1.0f, shift, { { 0, -30 }, { 0, 0 } }, 1000.0f, 6.0f, true },
        { "Shift, up 30 and 12 past", bell, 1.0f, shift, { { 0, -30 }, { 0, 12 } }, 1000.0f, 6.0f - 2.0f * dbPerPx, true },
        { "Alt, up 20, then sideways wins", bell, 1.0f, alt, { { 0, -20 }, { 30, -20 } },
          1000.0f * std::exp2 (30.0f * octavesPerPx), 6.0f, true },
        { "Alt, sideways 30, then up 40 wins", bell, 1.0f, alt, { { 30, 0 }, { 30, -40 } }, 1000.0f, 6.0f + 40.0f * dbPerPx, true },
        { "Ctrl, up 20 and right 30", bell, 1.0f, ctrl, { { 0, -20 }, { 30, -20 } },
          1000.0f * std::exp2 (30.0f * octavesPerPx), 6.0f, false },
        { "cut, up 20 and back", lowCut, 1.0f, none, { { 0, -20 }, { 0, 0 } }, 100.0f, 1.0f, true },
        { "cut, up 20, back and 10 past", lowCut, 1.0f, none, { { 0, -20 }, { 0, 10 } }, 100.0f,
          std::pow (10.0f, -10.0f * dbPerPx / 20.0f), true },
        { "cut, Shift, up 30 and back", lowCut, 1.0f, shift, { { 0, -30 }, { 0, 0 } }, 100.0f, 1.0f, true },
        { "cut, Alt, up 20, then sideways wins", lowCut, 1.0f, alt, { { 0, -20 }, { 30, -20 } },
          100.0f * std::exp2 (30.0f * octavesPerPx), 1.0f, true },
        { "cut, Ctrl, up 20 keeps a Q set in the panel", lowCut, 12.0f, ctrl, { { 0, -20 }, { 0, -40 } }, 100.0f, 12.0f, false },
        { "cut, sideways only keeps a Q set in the panel", lowCut, 0.5f, none, { { 40, 0 }, { 20, 0 } },
          100.0f * std::exp2 (20.0f * octavesPerPx), 0.5f, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const bool cut = c.type == lowCut;
        // Each case presses with no band selected, whatever the previous case left behind.
        w.in->deselectAll();
        w.setBand ("in", 0, c.type, cut ? 100.0f : 1000.0f, cut ? 0.0f : 6.0f, c.startQ);
        const auto from = w.in->handlePosition (0);
        w.window->holdKeys (c.keys);
        w.window->press (from);
        // In 2 px steps, so that the pointer passes every row on the way.
        auto at = from;
        for (const auto offset : c.path)
        {
            const auto to = from + offset;
            // A 30 px leg becomes 15 moves. The minimum of one step avoids dividing by zero when a
            // leg has no length, and the last step lands exactly on the target.
            const int steps = juce::jmax (1, juce::roundToInt (at.getDistanceFrom (to) / 2.0f));
            for (int i = 1; i <= steps; ++i)
                w.window->moveTo (at + (to - at) * ((float) i / (float) steps));
            at = to;
        }
        w.window->release (at);
        w.window->holdKeys ({});

        EXPECT_NEAR (w.value ("in", 0, "Freq"), c.freq, c.freq * 0.002f);
        // For a cut the row stands for Q in decibels: Q 1 is 0 dB, and 10 px below it gives
        // 10^(-10 * dbPerPx / 20).
        EXPECT_NEAR (w.value ("in", 0, cut ? "Q" : "Gain"), c.gainOrQ, 0.01f);
        const auto written = w.ids (test::HostLog::value);
        const auto level = makeBandParamId ("in", 0, cut ? "Q" : "Gain");
        EXPECT_EQ (written.contains (level), c.writesLevel) << written.joinIntoString (" ").toStdString();
        // The parameter that the handle's height does not control must never be written: Q for a
        // bell, Gain for a cut.
        EXPECT_FALSE (written.contains (makeBandParamId ("in", 0, cut ? "Gain" : "Q")));
    }
}

TEST (FilterGraphWindow, ArrowKeysMoveTheSelectedBandByTheirStepsOneGesturePerParameter)
{
    GraphWindow w;
    w.setBand ("in", 0, bell, 1000.0f, 0.0f, 1.0f);
    w.in->selectBand (0, false);
    w.in->grabKeyboardFocus();
    // Lets the focus change be handled before the first key is sent.
    test::RealWindow::pump (20);

    // Plain arrows move by a twelfth of an octave or 0.5 dB, with Shift by a forty-eighth of an
    // octave or 0.1 dB. The presses add up, so the band ends near 1044 Hz and +0.4 dB.
    struct Case { int key; juce::ModifierKeys mods; float ratio, db; } cases[] = {
        { juce::KeyPress::rightKey, {}, std::exp2 (1.0f / 12.0f), 0.0f },
        { juce::KeyPress::leftKey, juce::ModifierKeys::shiftModifier, std::exp2 (-1.0f / 48.0f), 0.0f },
        { juce::KeyPress::upKey, {}, 1.0f, 0.5f },
        { juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 1.0f, -0.1f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        // Read afresh for each case, because every key starts from where the previous one left the
        // band.
        const float hz = w.value ("in", 0, "Freq"), db = w.value ("in", 0, "Gain");
        w.log.clear();
        EXPECT_TRUE (w.window->key (juce::KeyPress (c.key, c.mods, 0)));
        EXPECT_NEAR (w.value ("in", 0, "Freq"), hz * c.ratio, hz * 0.002f);
        EXPECT_NEAR (w.value ("in", 0, "Gain"), db + c.db, 0.006f);
        // All three gestures open on each press, though a key changes only one of the values.
        EXPECT_EQ (w.ids (test::HostLog::begin), bandIds (0, { "Freq", "Gain", "Q" }));
        EXPECT_EQ (w.ids (test::HostLog::end), bandIds (0, { "Freq", "Gain", "Q" }));
    }
}

TEST (FilterGraphWindow, DeleteBypassesThenSwitchesOffEverySelectedBandAndThePanelGoes)
{
    GraphWindow w;
    w.setBand ("in", 1, bell, 500.0f, 3.0f, 1.0f);
    // Band 3 starts with Byp set, so the check below proves that deleting clears it.
    w.setBand ("in", 3, bell, 4000.0f, -3.0f, 1.0f, 1, true);
    w.in->grabKeyboardFocus();
    test::RealWindow::pump (20);
    EXPECT_TRUE (w.window->key (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 'a')));
    EXPECT_EQ (w.in->selectedCount(), 2);

    EXPECT_TRUE (w.window->key (juce::KeyPress (juce::KeyPress::deleteKey)));
    // The bands are handled one after the other in index order, Byp before On within each.
    juce::StringArray order;
    order.addArray (bandIds (1, { "Byp", "On" }));
    order.addArray (bandIds (3, { "Byp", "On" }));
    EXPECT_EQ (w.ids (test::HostLog::begin), order);
    for (const int b : { 1, 3 })
    {
        EXPECT_LT (w.value ("in", b, "On"), 0.5f);
        EXPECT_LT (w.value ("in", b, "Byp"), 0.5f);
    }
    EXPECT_TRUE (w.in->selectedBands().none());
}

TEST (FilterGraphWindow, ABandCopiedInTheInputGraphPastesIntoTheOutputGraph)
{
    GraphWindow w;
    // The last two arguments are the slope and the bypass state; both must survive the copy.
    w.setBand ("in", 2, highCut, 8000.0f, 0.0f, 2.5f, 6, true);
    w.window->rightClick (w.in->handlePosition (2));
    // Gives the menu time to open before an item is chosen from it.
    test::RealWindow::pump (50);
    w.choose ("Copy band");

    w.window->rightClick ({ 480.0f, outTop + 100.0f });
    test::RealWindow::pump (50);
    w.choose ("Paste band");

    // The copy came from slot 2 but lands in slot 0 of the empty output graph: the settings
    // travel, the index does not.
    EXPECT_EQ (juce::roundToInt (w.value ("out", 0, "Type")), highCut);
    EXPECT_NEAR (w.value ("out", 0, "Freq"), 8000.0f, 1.0f);
    EXPECT_NEAR (w.value ("out", 0, "Q"), 2.5f, 0.001f);
    EXPECT_EQ (juce::roundToInt (w.value ("out", 0, "Slope")), 6);
    EXPECT_GE (w.value ("out", 0, "Byp"), 0.5f);
    EXPECT_GE (w.value ("out", 0, "On"), 0.5f);
    EXPECT_EQ (w.out->selectedBands(), BandSet (1));
}

TEST (FilterGraphWindow, GesturesOpenedByAMoveAreAllEndedWhenTheSelectionShrinksOrTheGraphHides)
{
    for (const bool hide : { false, true })
    {
        SCOPED_TRACE (hide ? "hidden" : "band switched off");
        GraphWindow w;
        w.setBand ("in", 0, bell, 300.0f, 0.0f, 1.0f);
        w.setBand ("in", 1, bell, 3000.0f, 0.0f, 1.0f);
        w.in->selectBand (0, false);
        w.in->selectBand (1, true);

        const auto from = w.in->handlePosition (0);
        w.window->press (from);
        w.window->moveTo (from.translated (20.0f, -20.0f));
        if (hide)
        {
            w.in->setVisible (false);
        }
        else
        {
            // Changes On from the host's side in the middle of the drag; the frame then lets the
            // graph notice that band 1 is gone.
            w.param ("in", 1, "On").setValueNotifyingHost (0.0f);
            w.frame();
        }
        // The pointer keeps moving after the interruption, which must neither open further
        // gestures nor leave any open.
        w.window->moveTo (from.translated (40.0f, -30.0f));
        w.window->release (from.translated (40.0f, -30.0f));

        auto begins = w.ids (test::HostLog::begin), ends = w.ids (test::HostLog::end);
        // Ends may arrive in another order than begins, so both are sorted. Two selected bands
        // with Freq, Gain and Q each make six, and equal lists mean that each begin has its end.
        begins.sort (false);
        ends.sort (false);
        EXPECT_EQ (begins.size(), 6);
        EXPECT_EQ (begins, ends);
    }
}

TEST (FilterGraphWindow, TheWheelStepsACutsSlopeAndScalesABellsQ)
{
    GraphWindow w;
    w.setBand ("in", 0, lowCut, 60.0f, 0.0f, 1.0f, 3);
    w.setBand ("in", 1, bell, 1000.0f, 4.0f, 1.0f);
    w.window->wheel (w.in->handlePosition (0), test::wheelBy (0.25f));
    EXPECT_EQ (juce::roundToInt (w.value ("in", 0, "Slope")), 4);
    w.clock.advance (1.0);
    w.window->wheel (w.in->handlePosition (1), test::wheelBy (0.2f));
    // Q is scaled exponentially: a wheel movement of 0.2 multiplies it by e^0.3, so 1 becomes
    // about 1.35.
    EXPECT_NEAR (w.value ("in", 1, "Q"), std::exp (1.5f * 0.2f), 0.01f);
}

TEST (FilterGraphWindow, WheelAndPinchMovementsThatAreNoNumberChangeNeitherTheViewNorABand)
{
    GraphWindow w;
    w.setBand ("in", 0, lowCut, 60.0f, 0.0f, 1.0f, 3);
    w.setBand ("in", 1, bell, 1000.0f, 4.0f, 1.0f);
    const auto before = w.in->view;
    // A point away from both handles, so the wheel there acts on the view and not on a band.
    const auto empty = w.at (5000.0f, -12.0f);

    const struct
    {
        const char* name;
        juce::Point<float> at;
        juce::ModifierKeys keys;
    } wheels[] = {
        { "Alt-wheel on the plot (levels)", empty, juce::ModifierKeys::altModifier },
        { "Ctrl-wheel on the plot (frequencies)", empty, juce::ModifierKeys::commandModifier },
        { "wheel on a cut band (slope)", w.in->handlePosition (0), {} },
        { "wheel on a bell (Q)", w.in->handlePosition (1), {} },
        { "Ctrl-wheel on a bell (gain)", w.in->handlePosition (1), juce::ModifierKeys::commandModifier },
    };
    for (const float d : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity() })
    {
        SCOPED_TRACE (d);
        for (const auto& c : wheels)
        {
            SCOPED_TRACE (c.name);
            w.clock.advance (1.0);
            w.window->holdKeys (c.keys);
            w.window->wheel (c.at, test::wheelBy (d));
            w.window->holdKeys ({});
            const auto& v = w.in->view;
            // Compared exactly, since nothing may change. A view that had become NaN fails too,
            // because NaN equals nothing.
            EXPECT_TRUE (v.bottomDb == before.bottomDb && v.topDb == before.topDb && v.freqLoHz == before.freqLoHz
                         && v.freqHiHz == before.freqHiHz);
        }
        // The pinch is handed directly to the graph, with the bad number as its scale factor.
        w.in->mouseMagnify (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), empty, {}, 0, 0, 0, 0, 0,
                                               w.in.get(), w.in.get(), juce::Time(), empty, juce::Time(), 1, false), d);
        EXPECT_FALSE (w.in->view.isZoomed()) << "pinch";
    }
    // Checked once after the loops, so it covers every wheel and pinch above.
    EXPECT_TRUE (w.log.values().empty()) << "no band was written";
    EXPECT_EQ (juce::roundToInt (w.value ("in", 0, "Slope")), 3);
}

TEST (FilterGraphWindow, ThePanelsPreviousButtonSelectsTheNeighbourAfterItsClick)
{
    GraphWindow w;
    w.setBand ("in", 0, bell, 300.0f, 0.0f, 1.0f);
    w.setBand ("in", 3, bell, 3000.0f, 0.0f, 1.0f);
    w.in->selectBand (0, false);
    auto* panel = w.in->getBandPanel();
    ASSERT_NE (panel, nullptr);
    // The button's centre is converted to the graph's coordinates, so the click takes the normal
    // mouse path through the window.
    w.window->click (w.in->getLocalPoint (&panel->previousButton, panel->previousButton.getLocalBounds().getCentre()).toFloat());
    test::RealWindow::pump (20);
    // Going back from band 0 wraps round to band 3 and skips the slots that are off. 1 << 3 is the
    // mask for band 3 alone.
    EXPECT_EQ (w.in->selectedBands(), BandSet (1 << 3));

    // Fetched again because the selection has changed since the pointer was taken.
    panel = w.in->getBandPanel();
    ASSERT_NE (panel, nullptr);
    w.window->click (w.in->getLocalPoint (&panel->deleteButton, panel->deleteButton.getLocalBounds().getCentre()).toFloat());
    test::RealWindow::pump (20);
    EXPECT_LT (w.value ("in", 3, "On"), 0.5f);
    // Either outcome counts as gone: no panel at all, or one that is hidden.
    EXPECT_TRUE (w.in->getBandPanel() == nullptr || ! w.in->getBandPanel()->isVisible());
}

TEST (FilterGraphWindow, ThePanelFollowsHostAutomationOfTheBandsType)
{
    GraphWindow w;
    w.setBand ("in", 2, bell, 1000.0f, 3.0f, 1.0f);
    w.in->selectBand (2, false);
    auto* panel = w.in->getBandPanel();
    ASSERT_NE (panel, nullptr);
    const int bellWidth = panel->getWidth();
    EXPECT_TRUE (panel->gainField->isVisible());

    auto& type = w.param ("in", 2, "Type");
    type.setValueNotifyingHost (type.convertTo0to1 ((float) highCut));
    test::RealWindow::pump (20);
    EXPECT_FALSE (panel->gainField->isVisible());
    EXPECT_TRUE (panel->slopeSelector->isVisible());
    // Only the gain field and the slope selector trade places, so the other widths cancel out and
    // the difference is the selector's width less that of the gain text.
    EXPECT_EQ (panel->getWidth() - bellWidth, panel->slopeSelector->getIdealWidth() - BandPanel::textWidth ("-18.0 dB"));

    // A band switched off by the host loses its selection on the next frame.
    w.param ("in", 2, "On").setValueNotifyingHost (0.0f);
    w.frame();
    EXPECT_TRUE (w.in->selectedBands().none());
    EXPECT_FALSE (panel->isVisible());
}

TEST (FilterGraphWindow, AGraphWithoutAPlotTakesEventsAndWritesNothing)
{
    GraphWindow w;
    w.setBand ("in", 0, bell, 1000.0f, 3.0f, 1.0f);
    // Too narrow to leave room for a plot, so conversions between pixels and values have no area
    // to work with.
    w.in->setSize (10, 40);
    for (const auto& p : { juce::Point<float> (6.0f, 32.0f), { 5.0f, 20.0f } })
    {
        w.window->click (p);
        w.window->doubleClick (p);
        w.window->drag (p, p.translated (30.0f, -30.0f));
        w.window->wheel (p, test::wheelBy (0.5f));
    }
    w.in->mouseMagnify (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0, 0, 0, 0, 0,
                                           w.in.get(), w.in.get(), juce::Time(), {}, juce::Time(), 1, false), 2.0f);
    EXPECT_TRUE (w.log.values().empty());
    // A division by a plot width of zero would show up here as an infinite or NaN frequency limit.
    EXPECT_TRUE (std::isfinite (w.in->view.freqLoHz) && std::isfinite (w.in->view.freqHiHz));
    // Painting has to cope with this size as well, so the graph is drawn once into an image.
    const auto image = w.in->createComponentSnapshot (w.in->getLocalBounds());
    EXPECT_EQ (image.getWidth(), 10);
}

TEST (FilterGraphWindow, APinchZoomsTheFrequencyAxisAroundThePointer)
{
    GraphWindow w;
    const auto p = w.at (1000.0f, 0.0f);
    w.in->mouseMagnify (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, {}, 0, 0, 0, 0, 0,
                                           w.in.get(), w.in.get(), juce::Time(), p, juce::Time(), 1, false), 2.0f);
    // A factor of 2 halves the visible span in octaves: from a ratio of 1000, about 9.97 octaves,
    // to about 4.98.
    EXPECT_NEAR (std::log2 (w.in->view.freqHiHz / w.in->view.freqLoHz), std::log2 (1000.0f) / 2.0f, 0.01f);
    // at() is asked again after the zoom, so this shows that 1 kHz is still under the pointer.
    EXPECT_NEAR (w.at (1000.0f, 0.0f).x, p.x, 0.5f);
    EXPECT_TRUE (w.in->view.isZoomed());
}

} // namespace
} // namespace quorvel::ui
