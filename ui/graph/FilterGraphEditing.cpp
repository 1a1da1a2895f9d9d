/*
 * Carries edits and pointer events from the component to the two objects that handle them:
 * GraphModel for the bands and the selection, GraphEditing for mouse and key gestures. Methods
 * that change the selection then synchronise the panel and repaint at once. The plain value
 * setters only call the model; the next onFrame sees the changed values in its keys and repaints.
 * Hit testing and the near-curve test work in the same pixel geometry as the painter, so what is
 * seen is what can be grabbed.
 */
#include "ui/graph/FilterGraph.h"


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
    // Positions are gathered for all five slots so that an index stays a band number; the active
    // set passed along tells which of them count.
    for (int i = 0; i < 5; ++i)
    {
        handles[(size_t) i] = handlePosition (i);
        cut.set ((size_t) i, isCutType (bandValues (i).type));
    }
    // The ui:: is needed: inside the class the plain name finds this member, which hides the free
    // function.
    return ui::hitTestBand (handles, activeBands(), cut, p);
}

// The click preview draws the band this returns, so a change here moves the preview and the added
// band together.
EqBandSettings FilterGraph::bandForPoint (juce::Point<float> p) const
{
    const auto geo = geometry();
    return clickBand (geo.frequencyAt (p.x), geo.dbAt (p.y));
}

int FilterGraph::addBandAt (juce::Point<float> p) { return editing.addBandAt (p); }

// The model changes first, as the panel's synchronisation goes by the new selection.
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
    // When the model reports no move, the panel and the picture are left as they are.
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

// Neither this nor the setters after it repaint: type, frequency, gain, Q and slope are part of
// responseKey, and so of the overlay key that onFrame compares.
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
    // The editing state may still refer to the band, for instance as the hovered one, so it is
    // told as well.
    editing.forgetBand (band);

    // The band panel's own Delete button may be the caller: its panel goes once that click is over.
    juce::Component::SafePointer<FilterGraph> safe (this);
    // The graph may be gone by the time the message loop runs this; the SafePointer is then null
    // and nothing happens.
    juce::MessageManager::callAsync ([safe]
                                     {
                                         if (safe != nullptr)
                                             safe->syncBandPanel();
                                     });
    repaint();
}

void FilterGraph::pasteBand()
{
    // A negative result means no band was pasted, so there is nothing new to show.
    if (model.pasteBand() < 0)
        return;
    syncBandPanel();
    repaint();
}

bool FilterGraph::isNearCurve (juce::Point<float> p)
{
    const auto geo = geometry();
    // The distance is measured straight up or down, not to the curve's nearest point: with the
    // curve at y = 100 a pointer at 104 is near and one at 105 is not. Beside a steep slope the
    // reach to the side is therefore smaller than 5 px.
    return geo.plot.contains (p) && std::abs (p.y - geo.yFor (responseAt (geo.frequencyAt (p.x)))) < 5.0f;
}

//==============================================================================
void FilterGraph::mouseMove (const juce::MouseEvent& e) { editing.mouseMove (e); }
void FilterGraph::mouseExit (const juce::MouseEvent&) { editing.mouseExit(); }
void FilterGraph::mouseDown (const juce::MouseEvent& e) { editing.mouseDown (e); }
void FilterGraph::mouseDrag (const juce::MouseEvent& e) { editing.mouseDrag (e); }
void FilterGraph::mouseUp (const juce::MouseEvent& e) { editing.mouseUp (e); }
void FilterGraph::mouseDoubleClick (const juce::MouseEvent& e) { editing.mouseDoubleClick (e); }

void FilterGraph::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    editing.mouseWheelMove (e, wheel);
}

void FilterGraph::mouseMagnify (const juce::MouseEvent& e, float scale) { editing.mouseMagnify (e, scale); }
bool FilterGraph::keyPressed (const juce::KeyPress& key) { return editing.keyPressed (key); }

} // namespace quorvel::ui
