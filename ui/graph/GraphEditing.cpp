/*
 * Turns pointer, wheel, pinch and key events into edits of the bands and the view. A press records
 * its starting state and picks a DragMode, drags act on that mode, and the release finishes it, so
 * beginPress has to run before anything else in a press. Some decisions wait for the release,
 * because only then is it known whether the press was a click or a drag. Strokes in draw mode
 * bypass the modes and go to the graph's sketch. Band changes go through the model or the graph,
 * followed by a panel sync or a repaint where the display depends on them.
 */
#include "ui/graph/GraphEditing.h"

#include "ui/graph/FilterGraph.h"
#include "ui/graph/GraphMenus.h"
#include "ui/scopes/PlotDrawing.h"

#include <cmath>

namespace quorvel::ui
{

// Both arguments are kept as references, so the graph and the model must outlive this object.
GraphEditing::GraphEditing (FilterGraph& owner, GraphModel& bands) : graph (owner), model (bands) {}

int GraphEditing::addBandAt (juce::Point<float> p)
{
    // Without an area there is no usable mapping from a point to a band, so nothing is added.
    if (! graph.geometry().hasArea())
        return -1;
    const int b = model.addBand (graph.bandForPoint (p));
    if (b < 0)
        return -1;
    hovered = b;
    graph.syncBandPanel();
    graph.repaint();
    // The band and the time are kept for mouseDoubleClick, which must not treat the click that
    // added a band as an edit of it.
    lastAddedBand = b;
    lastAddMs = graph.nowMs();
    return b;
}

void GraphEditing::forgetBand (int band) noexcept
{
    if (hovered == band)
        hovered = -1;
}

void GraphEditing::abandonGesture()
{
    // endMove is called whatever the mode is, so the model has to accept it without a move under
    // way. With the mode at none, later drags of the same press move nothing.
    model.endMove();
    mode = DragMode::none;
}

//==============================================================================
void GraphEditing::mouseMove (const juce::MouseEvent& e)
{
    hovered = graph.hitTestBand (e.position);
    if (hovered >= 0)
        graph.setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    else if (graph.frequencyStrip().contains (e.position))
        graph.setMouseCursor (juce::MouseCursor::UpDownLeftRightResizeCursor);
    else
        graph.setMouseCursor (juce::MouseCursor::NormalCursor);

    // Outside the plot the point is emptied, so hoverPoint gives no position there even though the
    // mouse is still over the graph.
    if (graph.plotArea().contains (e.position))
        pointer = e.position;
    else
        pointer.reset();
    graph.repaint();
}

void GraphEditing::mouseExit()
{
    hovered = -1;
    pointer.reset();
    graph.repaint();
}

//==============================================================================
void GraphEditing::mouseDown (const juce::MouseEvent& e)
{
    beginPress (e);
    const auto p = e.position;
    // Chips come before draw mode and the bands, so a chip lying over a handle takes the press.
    // The mode is still none then, and the drag and release that follow change no band.
    if (pressChip (p))
        return;
    if (graph.isDrawOn())
    {
        pressWhileDrawOn (e);
        return;
    }
    const int b = graph.hitTestBand (p);
    if (e.mods.isPopupMenu())
        openContextMenu (b, p);
    else if (b >= 0)
        pressBand (b, e.mods);
    else
        pressBackground (p, e.mods);
}

void GraphEditing::beginPress (const juce::MouseEvent& e)
{
    lastMouse = e.position;
    downPoint = e.position;
    dragAccumulator = {};
    // The mode, the pressed band and the moved flag are all reset, or a press that starts nothing
    // would carry on with the previous gesture.
    mode = DragMode::none;
    downMods = e.mods;
    pressedBand = -1;
    movedSinceDown = false;
    hadSelectionAtDown = model.selection().any();
}

bool GraphEditing::pressChip (juce::Point<float> p)
{
    if (toggleChipAt (graph.legend, p))
    {
        graph.repaint();
        return true;
    }
    if (graph.viewChipBounds.contains (p))
    {
        graph.analyser.showViewMenu (graph, graph.viewChipBounds);
        return true;
    }
    const auto plot = graph.geometry().plot;
    // The chip is tested only while zoomed, so otherwise a press at that spot reaches whatever
    // lies there. Its bounds are worked out from the plot made 16 taller.
    if (graph.view.isZoomed() && resetZoomChipBounds (plot.withHeight (plot.getHeight() + 16.0f)).contains (p))
    {
        graph.resetZoom();
        return true;
    }
    return false;
}

void GraphEditing::pressWhileDrawOn (const juce::MouseEvent& e)
{
    // On macOS a control-click is a left button press that also counts as a popup click, so both
    // conditions are needed to keep it from starting a stroke.
    if (e.mods.isLeftButtonDown() && ! e.mods.isPopupMenu() && graph.geometry().plot.contains (e.position))
        graph.startStroke (e.position);
}

void GraphEditing::openContextMenu (int band, juce::Point<float> p)
{
    if (band >= 0)
    {
        graph.selectBand (band, false);
        showBandMenu (graph, band, lastMouse);
    }
    else if (graph.geometry().plot.contains (p))
    {
        showBackgroundMenu (graph, lastMouse);
    }
}

void GraphEditing::pressBand (int band, juce::ModifierKeys mods)
{
    const bool shift = mods.isShiftDown(), ctrl = mods.isCommandDown(), alt = mods.isAltDown();
    pressedBand = band;
    // Alt switches off both selection modifiers here, because shift and command with alt choose an
    // edit in alterBandByAltClick on release. Pressing a band that is already selected, with no
    // modifier, changes nothing, so a whole group can be dragged by one of its handles.
    if (shift && ! alt && model.selection().any())
    {
        model.extendSelectionTo (band);
        graph.syncBandPanel();
    }
    else if (ctrl && ! alt)
    {
        graph.selectBand (band, true);
    }
    else if (! model.selection()[(size_t) band])
    {
        graph.selectBand (band, false);
    }
    // The selection step above may have left this band unselected, and then a drag must not move
    // the others by its handle.
    if (model.selection()[(size_t) band])
        startMove();
    graph.repaint();
}

void GraphEditing::pressBackground (juce::Point<float> p, juce::ModifierKeys mods)
{
    const auto geo = graph.geometry();
    if (geo.frequencyStrip().contains (p))
    {
        mode = DragMode::axisDrag;
        // The frequency under the press stays the zoom's fixed point for the whole drag, even as
        // the pointer moves away from it.
        axisAnchorHz = geo.frequencyAt (p.x);
        return;
    }
    if (! geo.plot.contains (p))
        return;
    // A press near the curve or with command adds the band at once and goes straight on to
    // dragging it. If no band could be added, the mode stays none.
    if (mods.isCommandDown() || graph.isNearCurve (p))
    {
        const int added = addBandAt (p);
        if (added >= 0)
        {
            pressedBand = added;
            startMove();
        }
    }
    else
    {
        // Whether this is a click or a marquee is open until the pointer has moved far enough, so
        // the selection is left alone for now.
        mode = DragMode::marqueePending;
        marqueeBase.reset();
        marqueeArea = {};
    }
}

void GraphEditing::startMove()
{
    mode = DragMode::moveBands;
    model.beginMove();
}

//==============================================================================
void GraphEditing::mouseDrag (const juce::MouseEvent& e)
{
    const auto p = e.position;
    if (graph.isDrawing())
    {
        // The segment runs from the last point to this one, so lastMouse may be updated only
        // afterwards.
        graph.sketch.extendStroke (lastMouse, p, graph.geometry());
        lastMouse = p;
        graph.repaint();
        return;
    }
    const auto travel = p - lastMouse;
    lastMouse = p;
    // A distance of 2.4 rounds to 2 and still counts as a click, while 2.6 rounds to 3 and counts
    // as a drag. Once set, the flag stays set, even if the pointer returns to where it started.
    if (juce::roundToInt (p.getDistanceFrom (downPoint)) > 2)
        movedSinceDown = true;

    switch (mode)
    {
        case DragMode::moveBands: moveBands (travel, e.mods); break;
        case DragMode::marqueePending:
        case DragMode::marquee: growMarquee (p, e.mods); break;
        case DragMode::axisDrag: dragAxis (travel); break;
        case DragMode::none: break;
    }
    graph.repaint();
}

void GraphEditing::moveBands (juce::Point<float> travel, juce::ModifierKeys mods)
{
    // The travel is summed since the press, and the model is given the amount for the whole sum,
    // not for the latest step. With shift, 60 pixels of travel add only 10, and pressing or
    // releasing shift midway causes no jump.
    dragAccumulator += mods.isShiftDown() ? travel / 6.0f : travel;
    const auto amount = dragAmount (dragAccumulator, graph.geometry(), mods.isAltDown());
    model.moveSelection (amount.octaves, amount.db, mods.isCommandDown());
    graph.syncBandPanel();
    graph.resized();
}

void GraphEditing::growMarquee (juce::Point<float> p, juce::ModifierKeys mods)
{
    if (mode == DragMode::marqueePending)
    {
        if (! movedSinceDown)
            return;
        mode = DragMode::marquee;
        if (! mods.isShiftDown())
            graph.deselectAll();
        // The base is what was selected when the marquee began, which is empty without shift. Each
        // drag starts again from it, so a band drops out when the rectangle shrinks away from it,
        // while the base bands stay selected.
        marqueeBase = model.selection();
    }
    marqueeArea = juce::Rectangle<float> (downPoint.roundToInt().toFloat(), p);
    auto inside = marqueeBase;
    for (int b = 0; b < 5; ++b)
        if (model.isBandOn (b) && marqueeArea.contains (graph.handlePosition (b)))
            inside.set ((size_t) b);
    model.setSelection (inside);
    graph.syncBandPanel();
}

void GraphEditing::dragAxis (juce::Point<float> travel)
{
    const auto geo = graph.geometry();
    // The pan below divides by the plot's width, so a graph without area stops here.
    if (! geo.hasArea())
        return;
    // Dragging 10 pixels down gives a factor of exp(0.1), about 1.105. Sideways, 30 pixels to the
    // right on a plot 600 wide that spans 10 octaves pans by -30 * 10 / 600 = -0.5 octaves.
    graph.view.zoomFrequency (std::exp (0.01f * travel.y), axisAnchorHz);
    // The span after the zoom, over the plot's unchanged width.
    graph.view.panOctaves (-travel.x * graph.geometry().octaveSpan() / geo.plot.getWidth());
    graph.resized();
}

//==============================================================================
void GraphEditing::mouseUp (const juce::MouseEvent& e)
{
    if (graph.isDrawing())
    {
        graph.commitSketch();
        return;
    }
    if (mode == DragMode::moveBands)
        model.endMove();

    // The modifiers are those of the press, so letting go of alt before the button still counts.
    // The move begun by the press has already been ended above, which keeps this edit outside it.
    if (pressedBand >= 0 && ! movedSinceDown && downMods.isAltDown() && model.isBandOn (pressedBand))
        alterBandByAltClick();

    // A plain click on the background first clears an existing selection. Only a click made with
    // nothing selected adds a band.
    if (mode == DragMode::marqueePending && ! movedSinceDown)
    {
        if (hadSelectionAtDown)
            graph.deselectAll();
        else
            addBandAt (e.position);
    }

    mode = DragMode::none;
    marqueeArea = {};
    graph.syncBandPanel();
    graph.repaint();
}

void GraphEditing::alterBandByAltClick()
{
    // Command is tested first and so wins when shift is held too. The type wraps round, from 5 to
    // (5 + 1) % 6 = 0.
    if (downMods.isCommandDown())
        graph.setType (pressedBand, (model.bandValues (pressedBand).type + 1) % 6);
    else if (downMods.isShiftDown())
        graph.cycleSlope (pressedBand);
    else
        graph.toggleBypass (pressedBand);
}

void GraphEditing::mouseDoubleClick (const juce::MouseEvent& e)
{
    // The clicks that make up a double click also arrive as presses and releases, and one of them
    // may just have added a band. For 600 ms that band is not reset, and a double click on the
    // plot adds no second one.
    const bool recent = graph.nowMs() - lastAddMs < 600.0;
    const int b = graph.hitTestBand (e.position);
    if (b < 0)
    {
        doubleClickBackground (e.position, recent);
        return;
    }
    if (! model.isBandOn (b) || e.mods.isAltDown() || (recent && b == lastAddedBand))
        return;
    model.resetGainOrQ (b);
    graph.syncBandPanel();
    graph.repaint();
}

void GraphEditing::doubleClickBackground (juce::Point<float> p, bool justAdded)
{
    const auto geo = graph.geometry();
    if (geo.frequencyStrip().contains (p))
        graph.resetZoom();
    else if (geo.plot.contains (p) && ! justAdded)
        addBandAt (p);
}

//==============================================================================
void GraphEditing::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // A zoom would re-map the columns already drawn; a movement that is no number moves nothing.
    if (graph.isDrawing() || ! std::isfinite (wheelDelta (wheel)))
        return;
    const auto geo = graph.geometry();
    BandSet targets;
    // A band under the pointer is the only target, even when others are selected. Elsewhere on the
    // plot the targets are the selected bands that are also active.
    if (const int b = graph.hitTestBand (e.position); b >= 0)
        targets.set ((size_t) b);
    else if (geo.plot.contains (e.position) && ! e.mods.isAltDown())
        targets = model.selection() & model.activeBands();

    // Alt always means zoom, even over a handle. With no targets the wheel zooms as well, and an
    // event the view does not take goes to the base class, called by its qualified name so that
    // the graph's own override is not entered again.
    if (! targets.none() && ! e.mods.isAltDown())
        wheelBands (e, wheel, targets);
    else if (graph.view.wheelZoom (e, wheel, geo.plot))
    {
        graph.resized();
        graph.repaint();
    }
    else
        graph.juce::Component::mouseWheelMove (e, wheel);
}

void GraphEditing::wheelBands (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel, BandSet targets)
{
    const float delta = wheelDelta (wheel);
    // The step count is worked out once per event, outside the loop, because it depends on
    // wheelState, and every target gets the same count.
    const int steps = wheelStep (wheelState, wheel);
    const float k = e.mods.isShiftDown() ? 0.2f : 1.0f;
    for (int b = 0; b < 5; ++b)
    {
        if (! targets[(size_t) b])
            continue;
        // A delta of 0.5 passes 3 to nudgeGain, or 0.6 with shift. Shift scales the delta but not
        // the step count.
        if (e.mods.isCommandDown())
            model.nudgeGain (b, 6.0f * k * delta);
        else
            model.adjustQOrSlope (b, k * delta, steps);
    }
    graph.repaint();
}

void GraphEditing::mouseMagnify (const juce::MouseEvent& e, float scale)
{
    if (! std::isfinite (scale) || graph.isDrawing())
        return;
    // A pinch scale of 2 gives a zoom factor of 0.5. The floor of 0.01 keeps a zero or negative
    // scale from dividing by zero or turning the factor negative, and limits it to 100.
    graph.view.zoomFrequency (1.0f / juce::jmax (scale, 0.01f), graph.geometry().frequencyAt (e.position.x));
    graph.syncBandPanel();
    graph.repaint();
}

//==============================================================================
bool GraphEditing::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const bool plain = ! mods.isShiftDown() && ! mods.isCommandDown() && ! mods.isAltDown();
    const int code = key.getKeyCode();

    if (code == juce::KeyPress::escapeKey && plain)
    {
        if (graph.isDrawOn())
            graph.cancelSketch();
        else
            graph.deselectAll();
        return true;
    }
    // The key code is lowered first, so it matches whether it arrives as a capital or a small
    // letter.
    if (mods.isCommandDown() && juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) code) == 'a')
    {
        graph.selectAllActive();
        return true;
    }
    // The keys below act on the selection. Returning false without one leaves them unused, so JUCE
    // can offer them to other components.
    if (model.selection().none())
        return false;

    if ((code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey) && plain)
    {
        deleteSelection();
        return true;
    }
    const auto step = arrowStep (code, mods.isShiftDown());
    if (! step)
        return false;

    // A key during a mouse move would end the move's gestures early.
    if (mode == DragMode::moveBands)
        return true;
    // Each key press is a complete move of its own, with the same begin, move and end calls as a
    // mouse drag.
    model.beginMove();
    model.moveSelection (step->x, step->y, false);
    model.endMove();
    graph.syncBandPanel();
    graph.repaint();
    return true;
}

void GraphEditing::deleteSelection()
{
    // The selection is read again for each band, so a change made by removePoint is seen by the
    // next check.
    for (int b = 0; b < 5; ++b)
        if (model.selection()[(size_t) b])
            graph.removePoint (b);
}

std::optional<juce::Point<float>> GraphEditing::arrowStep (int keyCode, bool fine)
{
    // (octaves, dB)
    if (keyCode == juce::KeyPress::leftKey)
        return juce::Point<float> (fine ? -1.0f / 48.0f : -1.0f / 12.0f, 0.0f);
    // Twelve normal presses or 48 fine ones add up to an octave. One normal press to the right
    // asks for a factor of 2^(1/12), from 1000 Hz to about 1059 Hz.
    if (keyCode == juce::KeyPress::rightKey)
        return juce::Point<float> (fine ? 1.0f / 48.0f : 1.0f / 12.0f, 0.0f);
    if (keyCode == juce::KeyPress::upKey)
        return juce::Point<float> (0.0f, fine ? 0.1f : 0.5f);
    if (keyCode == juce::KeyPress::downKey)
        return juce::Point<float> (0.0f, fine ? -0.1f : -0.5f);
    return std::nullopt;
}

} // namespace quorvel::ui
