/*
 * Connects draw mode to the sketch object, which holds the stroke and its fit, and paints both. A
 * stroke starts, gains segments, is polled for a fit, and ends in commitSketch, which writes any
 * fitted bands to the model, or in cancelSketch, which writes none. Both ends switch the draw
 * button off.
 */
#include "ui/graph/FilterGraph.h"

#include <cmath>

namespace quorvel::ui
{

void FilterGraph::drawButtonClicked()
{
    sketch.clearStroke();
    model.deselectAll();
    syncBandPanel();
    repaint();
}

void FilterGraph::startStroke (juce::Point<float> p)
{
    sketch.startStroke (p, geometry());
    repaint();
}

void FilterGraph::addSketchSegment (juce::Point<float> a, juce::Point<float> b) { sketch.addSegment (a, b, geometry()); }
std::vector<SketchPoint> FilterGraph::sketchPoints() const { return sketch.points (geometry()); }
juce::Path FilterGraph::sketchPath() const { return sketch.path (geometry()); }
void FilterGraph::pollSketchFit() { sketch.poll (nowMs(), geometry(), columns); }

void FilterGraph::commitSketch()
{
    // The fit has to be taken before cancelSketch runs. An empty result leaves the model's bands
    // as they were.
    const auto fitted = sketch.finish (nowMs(), geometry());
    if (! fitted.empty())
        model.writeFittedBands (fitted);
    cancelSketch();
}

void FilterGraph::cancelSketch()
{
    sketch.cancel();
    // The button is switched off without notifying its listeners, so this does not come back as a
    // click.
    drawButton.setToggleState (false, juce::dontSendNotification);
    repaint();
}

void FilterGraph::paintSketch (juce::Graphics& g, const GraphGeometry& geo, juce::Colour graphColour)
{
    const auto glow = [&] (const juce::Path& path, float k)
    {
        g.setColour (graphColour.withAlpha (0.18f * k));
        g.strokePath (path, juce::PathStrokeType (7.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    };

    // The fade is painted before the draw mode check, so an old stroke can go on fading after the
    // mode is off.
    if (! sketch.fadePath().isEmpty())
    {
        // Halfway, at 175 ms, t is 0.5 and the strength 0.5 cubed, 0.125, which makes the alpha
        // 0.18 * 0.125 = 0.0225. After 350 ms the path is cleared and later paints skip it.
        const auto t = (float) ((nowMs() - sketch.fadeStartMs()) / 350.0);
        if (t >= 1.0f)
            sketch.fadePath().clear();
        else
            glow (sketch.fadePath(), std::pow (1.0f - juce::jlimit (0.0f, 1.0f, t), 3.0f));
    }

    if (! isDrawOn())
        return;
    glow (sketchPath(), 1.0f);

    const auto& fitPreview = sketchPreview();
    if (fitPreview.empty())
        return;
    juce::Path preview;
    const float x0 = geo.plot.getX();
    for (size_t i = 0; i < fitPreview.size(); ++i)
    {
        // The preview holds one value per pixel column, counted from the plot's left edge.
        const juce::Point<float> p (x0 + (float) i, geo.yFor (fitPreview[i]));
        if (i == 0)
            preview.startNewSubPath (p);
        else
            preview.lineTo (p);
    }
    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (juce::Rectangle<int> (6, 32, juce::roundToInt (geo.plot.getWidth()), juce::roundToInt (geo.plot.getHeight())));
    g.setColour (graphColour);
    g.strokePath (preview, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

} // namespace quorvel::ui
