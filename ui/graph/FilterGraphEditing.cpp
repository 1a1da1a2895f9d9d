#include "ui/graph/FilterGraph.h"

#include "ui/controls/ParameterGesture.h"
#include "ui/scopes/PlotDrawing.h"
#include "ui/graph/BandPanel.h"
#include "ui/graph/GraphMenus.h"

#include <cmath>

namespace quorvel::ui
{
//==============================================================================
int FilterGraph::hitTestBand (juce::Point<float> p) const
{
    // Without a plot every handle would sit on its corner: nothing can be grabbed.
    if (! geometry().hasArea())
        return -1;
    std::array<juce::Point<float>, 5> handles;
    BandSet cut;
    for (int i = 0; i < 5; ++i)
    {
        handles[(size_t) i] = handlePosition (i);
        cut.set ((size_t) i, isCutType (bandValues (i).type));
    }
    return ui::hitTestBand (handles, activeBands(), cut, p);
}

EqBandSettings FilterGraph::bandForPoint (juce::Point<float> p) const
{
    const auto geo = geometry();
    return clickBand (geo.frequencyAt (p.x), geo.dbAt (p.y));
}

int FilterGraph::addBandAt (juce::Point<float> p)
{
    if (! geometry().hasArea())
        return -1;
    const int b = model.addBand (bandForPoint (p));
    if (b < 0)
        return -1;
    hoverBand = b;
    syncBandPanel();
    repaint();
    lastAddedBand = b;
    lastAddMs = nowMs();
    return b;
}

void FilterGraph::selectBand (int band, bool toggle)
{
    model.select (band, toggle);
    syncBandPanel();
    repaint();
}

void FilterGraph::deselectAll()
{
    model.deselectAll();
    syncBandPanel();
    repaint();
}

void FilterGraph::copyBand (int band) const { model.copyBand (band); }

void FilterGraph::selectAllActive()
{
    model.selectAllActive();
    syncBandPanel();
    repaint();
}

void FilterGraph::selectNeighbour (int direction)
{
    if (! model.selectNeighbour (direction))
        return;
    syncBandPanel();
    repaint();
}

void FilterGraph::toggleBypass (int band)
{
    model.toggleBypass (band);
    repaint();
}

void FilterGraph::setType (int band, int type) { model.setType (band, type); }

void FilterGraph::setQ (int band, float q) { model.setQ (band, q); }

void FilterGraph::cycleSlope (int band) { model.cycleSlope (band); }

void FilterGraph::nudgeGain (int band, float db) { model.nudgeGain (band, db); }

void FilterGraph::adjustQOrSlope (int band, float wheelDelta, int steps)
{
    model.adjustQOrSlope (band, wheelDelta, steps);
}

void FilterGraph::removePoint (int band)
{
    model.removeBand (band);
    if (hoverBand == band)
        hoverBand = -1;

    // The band panel's own Delete button may be the caller: its panel goes once that click is over.
    juce::Component::SafePointer<FilterGraph> safe (this);
    juce::MessageManager::callAsync ([safe]
                                     {
                                         if (safe != nullptr)
                                             safe->syncBandPanel();
                                     });
    repaint();
}

void FilterGraph::pasteBand()
{
    if (model.pasteBand() < 0)
        return;
    syncBandPanel();
    repaint();
}

bool FilterGraph::isNearCurve (juce::Point<float> p)
{
    const auto geo = geometry();
    return geo.plot.contains (p) && std::abs (p.y - geo.yFor (responseAt (geo.frequencyAt (p.x)))) < 5.0f;
}

//==============================================================================
void FilterGraph::beginDragGestures() { model.beginMove(); }

void FilterGraph::dragSelection (float octaves, float db, bool frequencyOnly)
{
    model.moveSelection (octaves, db, frequencyOnly);
}

void FilterGraph::endDragGestures() { model.endMove(); }

//==============================================================================
void FilterGraph::mouseMove (const juce::MouseEvent& e)
{
    hoverBand = hitTestBand (e.position);
    if (hoverBand >= 0)
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    else if (frequencyStrip().contains (e.position))
        setMouseCursor (juce::MouseCursor::UpDownLeftRightResizeCursor);
    else
        setMouseCursor (juce::MouseCursor::NormalCursor);

    if (plotArea().contains (e.position))
        hoverPoint = e.position;
    else
        hoverPoint.reset();
    repaint();
}

void FilterGraph::mouseExit (const juce::MouseEvent&)
{
    hoverBand = -1;
    hoverPoint.reset();
    repaint();
}

void FilterGraph::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.position;
    lastMouse = p;
    downPoint = p;
    dragAccumulator = {};
    dragMode = DragMode::none;
    downMods = e.mods;
    pressedBand = -1;
    movedSinceDown = false;
    hadSelectionAtDown = model.selection().any();

    if (toggleChipAt (legend, p))
    {
        repaint();
        return;
    }
    if (viewChipBounds.contains (p))
    {
        analyser.showViewMenu (*this, viewChipBounds);
        return;
    }
    const auto geo = geometry();
    const auto withStrip = geo.plot.withHeight (geo.plot.getHeight() + 16.0f);
    if (view.isZoomed() && resetZoomChipBounds (withStrip).contains (p))
    {
        resetView();
        resized();
        repaint();
        return;
    }

    if (isDrawOn())
    {
        if (e.mods.isLeftButtonDown() && ! e.mods.isPopupMenu() && geo.plot.contains (p))
            startStroke (p);
        return;
    }

    const int b = hitTestBand (p);
    if (e.mods.isPopupMenu())
    {
        if (b >= 0)
        {
            selectBand (b, false);
            showBandMenu (*this, b, lastMouse);
        }
        else if (geo.plot.contains (p))
        {
            showBackgroundMenu (*this, lastMouse);
        }
        return;
    }

    const bool shift = e.mods.isShiftDown(), ctrl = e.mods.isCommandDown(), alt = e.mods.isAltDown();
    if (b >= 0)
    {
        pressedBand = b;
        if (shift && ! alt && model.selection().any())
        {
            model.extendSelectionTo (b);
            syncBandPanel();
        }
        else if (ctrl && ! alt)
        {
            selectBand (b, true);
        }
        else if (! model.selection()[(size_t) b])
        {
            selectBand (b, false);
        }
        if (model.selection()[(size_t) b])
        {
            dragMode = DragMode::moveBands;
            beginDragGestures();
        }
        repaint();
        return;
    }

    if (geo.frequencyStrip().contains (p))
    {
        dragMode = DragMode::axisDrag;
        axisAnchorHz = geo.frequencyAt (p.x);
        return;
    }

    if (geo.plot.contains (p))
    {
        if (ctrl || isNearCurve (p))
        {
            const int added = addBandAt (p);
            if (added >= 0)
            {
                pressedBand = added;
                dragMode = DragMode::moveBands;
                beginDragGestures();
            }
        }
        else
        {
            dragMode = DragMode::marqueePending;
            marqueeBase.reset();
            marquee = {};
        }
    }
}

void FilterGraph::mouseDrag (const juce::MouseEvent& e)
{
    const auto p = e.position;
    if (sketch.isDrawing())
    {
        sketch.extendStroke (lastMouse, p, geometry());
        lastMouse = p;
        repaint();
        return;
    }
    const auto travel = p - lastMouse;
    lastMouse = p;
    if (juce::roundToInt (p.getDistanceFrom (downPoint)) > 2)
        movedSinceDown = true;

    const auto geo = geometry();
    switch (dragMode)
    {
        case DragMode::moveBands:
        {
            dragAccumulator += e.mods.isShiftDown() ? travel / 6.0f : travel;
            const auto amount = dragAmount (dragAccumulator, geo, e.mods.isAltDown());
            dragSelection (amount.octaves, amount.db, e.mods.isCommandDown());
            syncBandPanel();
            resized();
            break;
        }
        case DragMode::marqueePending:
            if (! movedSinceDown)
                break;
            dragMode = DragMode::marquee;
            if (! e.mods.isShiftDown())
                deselectAll();
            marqueeBase = model.selection();
            [[fallthrough]];
        case DragMode::marquee:
        {
            marquee = juce::Rectangle<float> (downPoint.roundToInt().toFloat(), p);
            auto inside = marqueeBase;
            for (int b = 0; b < 5; ++b)
                if (isActive (b) && marquee.contains (handlePosition (b)))
                    inside.set ((size_t) b);
            model.setSelection (inside);
            syncBandPanel();
            break;
        }
        case DragMode::axisDrag:
            if (geo.hasArea())
            {
                view.zoomFrequency (std::exp (0.01f * travel.y), axisAnchorHz);
                view.panOctaves (-travel.x * geometry().octaveSpan() / geo.plot.getWidth());
                resized();
            }
            break;
        case DragMode::none:
            break;
    }
    repaint();
}

void FilterGraph::mouseUp (const juce::MouseEvent& e)
{
    if (sketch.isDrawing())
    {
        commitSketch();
        return;
    }
    if (dragMode == DragMode::moveBands)
        endDragGestures();

    if (pressedBand >= 0 && ! movedSinceDown && downMods.isAltDown() && isActive (pressedBand))
    {
        if (downMods.isCommandDown())
            setType (pressedBand, (bandValues (pressedBand).type + 1) % 6);
        else if (downMods.isShiftDown())
            cycleSlope (pressedBand);
        else
            toggleBypass (pressedBand);
    }

    if (dragMode == DragMode::marqueePending && ! movedSinceDown)
    {
        if (hadSelectionAtDown)
            deselectAll();
        else
            addBandAt (e.position);
    }

    dragMode = DragMode::none;
    marquee = {};
    syncBandPanel();
    repaint();
}

void FilterGraph::mouseDoubleClick (const juce::MouseEvent& e)
{
    const auto p = e.position;
    const bool recent = nowMs() - lastAddMs < 600.0;
    const int b = hitTestBand (p);
    const auto geo = geometry();
    if (b < 0)
    {
        if (geo.frequencyStrip().contains (p))
        {
            resetView();
            resized();
            repaint();
        }
        else if (geo.plot.contains (p) && ! recent)
        {
            addBandAt (p);
        }
        return;
    }

    if (! isActive (b) || e.mods.isAltDown() || (recent && b == lastAddedBand))
        return;
    model.resetGainOrQ (b);
    syncBandPanel();
    repaint();
}

void FilterGraph::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // A zoom would re-map the columns already drawn; a movement that is no number moves nothing.
    if (sketch.isDrawing() || ! std::isfinite (wheelDelta (wheel)))
        return;
    const auto geo = geometry();
    BandSet targets;
    if (const int b = hitTestBand (e.position); b >= 0)
        targets.set ((size_t) b);
    else if (geo.plot.contains (e.position) && ! e.mods.isAltDown())
        targets = model.selection() & activeBands();

    if (targets.none() || e.mods.isAltDown())
    {
        if (view.wheelZoom (e, wheel, geo.plot))
        {
            resized();
            repaint();
        }
        else
        {
            juce::Component::mouseWheelMove (e, wheel);
        }
        return;
    }

    const float delta = wheelDelta (wheel);
    const int steps = wheelStep (wheelState, wheel);
    const float k = e.mods.isShiftDown() ? 0.2f : 1.0f;
    for (int b = 0; b < 5; ++b)
    {
        if (! targets[(size_t) b])
            continue;
        if (e.mods.isCommandDown())
            nudgeGain (b, 6.0f * k * delta);
        else
            adjustQOrSlope (b, k * delta, steps);
    }
    repaint();
}

void FilterGraph::mouseMagnify (const juce::MouseEvent& e, float scale)
{
    if (! std::isfinite (scale) || sketch.isDrawing())
        return;
    view.zoomFrequency (1.0f / juce::jmax (scale, 0.01f), geometry().frequencyAt (e.position.x));
    syncBandPanel();
    repaint();
}

bool FilterGraph::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const bool plain = ! mods.isShiftDown() && ! mods.isCommandDown() && ! mods.isAltDown();
    const int code = key.getKeyCode();

    if (code == juce::KeyPress::escapeKey && plain && isDrawOn())
    {
        cancelSketch();
        return true;
    }
    if (code == juce::KeyPress::escapeKey && plain)
    {
        deselectAll();
        return true;
    }
    if (mods.isCommandDown() && juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) code) == 'a')
    {
        selectAllActive();
        return true;
    }
    if (model.selection().none())
        return false;

    if ((code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey) && plain)
    {
        for (int b = 0; b < 5; ++b)
            if (model.selection()[(size_t) b])
                removePoint (b);
        return true;
    }

    const bool fine = mods.isShiftDown();
    float octaves = 0.0f, db = 0.0f;
    if (code == juce::KeyPress::leftKey)
        octaves = fine ? -1.0f / 48.0f : -1.0f / 12.0f;
    else if (code == juce::KeyPress::rightKey)
        octaves = fine ? 1.0f / 48.0f : 1.0f / 12.0f;
    else if (code == juce::KeyPress::upKey)
        db = fine ? 0.1f : 0.5f;
    else if (code == juce::KeyPress::downKey)
        db = fine ? -0.1f : -0.5f;
    else
        return false;

    // A key during a mouse move would end the move's gestures early.
    if (dragMode == DragMode::moveBands)
        return true;
    beginDragGestures();
    dragSelection (octaves, db, false);
    endDragGestures();
    syncBandPanel();
    repaint();
    return true;
}

} // namespace quorvel::ui
