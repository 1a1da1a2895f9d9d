#include "ui/graph/FilterGraph.h"

#include "ui/controls/ParameterGesture.h"
#include "ui/scopes/PlotDrawing.h"
#include "ui/graph/BandPanel.h"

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

    for (int b = 0; b < 5; ++b)
    {
        if (isActive (b))
            continue;
        const auto v = bandForPoint (p);
        const auto& params = bands[(size_t) b];
        writeParamGesture (params.type, (float) v.type);
        writeParamGesture (params.q, v.q);
        writeParamGesture (params.slope, (float) v.slope);
        writeParamGesture (params.freq, v.frequency);
        writeParamGesture (params.gain, v.gainDb);
        writeParamGesture (params.byp, 0.0f);
        writeParamGesture (params.on, 1.0f);
        hoverBand = b;
        selection.reset();
        selection.set ((size_t) b);
        syncBandPanel();
        repaint();
        lastAddedBand = b;
        lastAddMs = nowMs();
        return b;
    }
    return -1;
}

void FilterGraph::selectBand (int band, bool toggle)
{
    if (toggle)
    {
        if (band >= 0)
            selection.flip ((size_t) band);
    }
    else
    {
        selection.reset();
        if (band >= 0)
            selection.set ((size_t) band);
    }
    syncBandPanel();
    repaint();
}

void FilterGraph::deselectAll()
{
    selection.reset();
    syncBandPanel();
    repaint();
}

void FilterGraph::selectAllActive()
{
    selection = activeBands();
    syncBandPanel();
    repaint();
}

void FilterGraph::selectNeighbour (int direction)
{
    const int next = neighbourBand (singleSelectedBand(), direction, activeBands());
    if (next < 0)
        return;
    selection.reset();
    selection.set ((size_t) next);
    syncBandPanel();
    repaint();
}

void FilterGraph::toggleBypass (int band)
{
    writeParamGesture (bands[(size_t) band].byp, isBandBypassed (band) ? 0.0f : 1.0f);
    repaint();
}

void FilterGraph::setType (int band, int type)
{
    const bool wasCut = isCutType (bandValues (band).type);
    writeParamGesture (bands[(size_t) band].type, (float) type);
    if (wasCut != isCutType (type))
        setQ (band, 1.0f);
}

void FilterGraph::setQ (int band, float q)
{
    writeParamGesture (bands[(size_t) band].q, juce::jlimit (0.1f, 18.0f, q));
}

void FilterGraph::cycleSlope (int band)
{
    writeParamGesture (bands[(size_t) band].slope, (float) ((bandValues (band).slope + 1) % 9));
}

void FilterGraph::nudgeGain (int band, float db)
{
    const auto v = bandValues (band);
    if (! isCutType (v.type))
        writeParamGesture (bands[(size_t) band].gain, juce::jlimit (-18.0f, 18.0f, v.gainDb + db));
}

void FilterGraph::adjustQOrSlope (int band, float wheelDelta, int steps)
{
    const auto v = bandValues (band);
    if (! isCutType (v.type))
        setQ (band, v.q * std::exp (1.5f * wheelDelta));
    else if (steps != 0)
        writeParamGesture (bands[(size_t) band].slope, (float) juce::jlimit (0, 8, v.slope - steps));
}

void FilterGraph::removePoint (int band)
{
    writeParamGesture (bands[(size_t) band].byp, 0.0f);
    writeParamGesture (bands[(size_t) band].on, 0.0f);
    selection.reset ((size_t) band);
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
    const auto& clip = bandClipboard();
    if (! clip)
        return;
    for (int b = 0; b < 5; ++b)
    {
        if (isActive (b))
            continue;
        const auto& params = bands[(size_t) b];
        writeParamGesture (params.type, (float) clip->band.type);
        writeParamGesture (params.q, clip->band.q);
        writeParamGesture (params.slope, (float) clip->band.slope);
        writeParamGesture (params.freq, clip->band.frequency);
        writeParamGesture (params.gain, clip->band.gainDb);
        writeParamGesture (params.byp, clip->bypassed ? 1.0f : 0.0f);
        writeParamGesture (params.on, 1.0f);
        selection.reset();
        selection.set ((size_t) b);
        syncBandPanel();
        repaint();
        return;
    }
}

bool FilterGraph::isNearCurve (juce::Point<float> p)
{
    const auto geo = geometry();
    return geo.plot.contains (p) && std::abs (p.y - geo.yFor (responseAt (geo.frequencyAt (p.x)))) < 5.0f;
}

//==============================================================================
void FilterGraph::beginDragGestures()
{
    endDragGestures();
    moveLeftItsRow = false;
    for (int b = 0; b < 5; ++b)
    {
        if (! selection[(size_t) b])
            continue;
        const auto v = bandValues (b);
        dragStart[(size_t) b] = { v.frequency, handleValueDb (v), v.q };
        const auto& params = bands[(size_t) b];
        for (auto* p : { params.freq, params.gain, params.q })
            if (p != nullptr)
                p->beginChangeGesture();
        gestureBands.set ((size_t) b);
    }
}

void FilterGraph::dragSelection (float octaves, float db, bool frequencyOnly)
{
    // Only bands whose gestures are open are written, so every value lands inside a gesture.
    const auto moving = selection & gestureBands & activeBands();
    moveLeftItsRow = moveLeftItsRow || (db != 0.0f && ! frequencyOnly);
    for (int b = 0; b < 5; ++b)
    {
        if (! moving[(size_t) b])
            continue;
        const auto v = draggedValues (dragStart[(size_t) b], isCutType (bandValues (b).type), { octaves, db }, frequencyOnly,
                                      moveLeftItsRow);
        const auto& params = bands[(size_t) b];
        writeParamInGesture (params.freq, v.freq);
        if (v.gainDb)
            writeParamInGesture (params.gain, *v.gainDb);
        if (v.q)
            writeParamInGesture (params.q, *v.q);
    }
}

void FilterGraph::endDragGestures()
{
    for (int b = 0; b < 5; ++b)
    {
        if (! gestureBands[(size_t) b])
            continue;
        const auto& params = bands[(size_t) b];
        for (auto* p : { params.freq, params.gain, params.q })
            if (p != nullptr)
                p->endChangeGesture();
    }
    gestureBands.reset();
}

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
    hadSelectionAtDown = selection.any();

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
            showPointMenu (b);
        }
        else if (geo.plot.contains (p))
        {
            showBackgroundMenu();
        }
        return;
    }

    const bool shift = e.mods.isShiftDown(), ctrl = e.mods.isCommandDown(), alt = e.mods.isAltDown();
    if (b >= 0)
    {
        pressedBand = b;
        if (shift && ! alt && selection.any())
        {
            selection |= bandRange (b, rangeAnchor (selection, b), activeBands());
            syncBandPanel();
        }
        else if (ctrl && ! alt)
        {
            selectBand (b, true);
        }
        else if (! selection[(size_t) b])
        {
            selectBand (b, false);
        }
        if (selection[(size_t) b])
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
    if (drawing)
    {
        addSketchSegment (lastMouse, p);
        lastMouse = p;
        strokeDirty = true;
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
            marqueeBase = selection;
            [[fallthrough]];
        case DragMode::marquee:
        {
            marquee = juce::Rectangle<float> (downPoint.roundToInt().toFloat(), p);
            auto inside = marqueeBase;
            for (int b = 0; b < 5; ++b)
                if (isActive (b) && marquee.contains (handlePosition (b)))
                    inside.set ((size_t) b);
            selection = inside;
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
    if (drawing)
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
    if (isCutType (bandValues (b).type))
        setQ (b, 1.0f);
    else
        writeParamGesture (bands[(size_t) b].gain, 0.0f);
    syncBandPanel();
    repaint();
}

void FilterGraph::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // A zoom would re-map the columns already drawn; a movement that is no number moves nothing.
    if (drawing || ! std::isfinite (wheelDelta (wheel)))
        return;
    const auto geo = geometry();
    BandSet targets;
    if (const int b = hitTestBand (e.position); b >= 0)
        targets.set ((size_t) b);
    else if (geo.plot.contains (e.position) && ! e.mods.isAltDown())
        targets = selection & activeBands();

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
    if (! std::isfinite (scale) || drawing)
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
    if (selection.none())
        return false;

    if ((code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey) && plain)
    {
        for (int b = 0; b < 5; ++b)
            if (selection[(size_t) b])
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
