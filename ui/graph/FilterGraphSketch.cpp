#include "ui/graph/FilterGraph.h"

#include "ui/controls/ParameterGesture.h"
#include "ui/graph/SketchFitter.h"
#include "ui/graph/SketchStroke.h"

#include <cmath>

namespace quorvel::ui
{

void FilterGraph::drawButtonClicked()
{
    sketchColumns.clear();
    model.deselectAll();
    syncBandPanel();
    repaint();
}

void FilterGraph::startStroke (juce::Point<float> p)
{
    drawing = true;
    ++strokeGeneration;
    if (fitter == nullptr)
    {
        fitter = std::make_unique<SketchFitter>();
        fitter->startThread (juce::Thread::Priority::low);
    }
    sketchColumns.clear();
    addSketchSegment (p, p);
    repaint();
}

void FilterGraph::addSketchSegment (juce::Point<float> a, juce::Point<float> b)
{
    ui::addSketchSegment (sketchColumns, geometry(), a, b);
}

std::vector<SketchPoint> FilterGraph::sketchPoints() const
{
    return ui::sketchPoints (sketchColumns, geometry());
}

juce::Path FilterGraph::sketchPath() const
{
    return ui::sketchPath (sketchColumns, geometry());
}

void FilterGraph::pollSketchFit()
{
    const double now = nowMs();
    const double dt = juce::jlimit (0.0, 100.0, now - lastPollMs);
    lastPollMs = now;
    if (! drawing || fitter == nullptr)
        return;

    if (auto taken = fitter->take (strokeGeneration))
    {
        // The same designs and column points as the graph's own curves, so the two agree to the bit.
        columns.update (geometry());
        fitTarget.assign (columns.points.size(), 0.0f);
        for (const auto& band : *taken)
        {
            BiquadSection sections[8];
            const int count = designEqBand (band, BandResponse::sampleRate, sections);
            for (size_t c = 0; c < fitTarget.size(); ++c)
                fitTarget[c] += cascadeResponseDb (sections, count, columns.points[c]);
        }
    }

    // While the fitter is busy the newer stroke waits for a later frame.
    if (strokeDirty && fitter->post (sketchPoints(), strokeGeneration))
        strokeDirty = false;

    if (fitPreview.size() == fitTarget.size())
    {
        const auto glide = (float) (1.0 - std::exp (-dt / 30.0));
        for (size_t i = 0; i < fitPreview.size(); ++i)
            fitPreview[i] += (fitTarget[i] - fitPreview[i]) * glide;
    }
    else
    {
        fitPreview = fitTarget;
    }
}

void FilterGraph::commitSketch()
{
    fadePath = sketchPath();
    fadeStartMs = nowMs();

    // The final stroke is fitted here; the thread's last answer may be of an older one.
    const auto fitted = fitSketch (sketchPoints());
    if (! fitted.empty())
        model.writeFittedBands (fitted);
    cancelSketch();
}

void FilterGraph::cancelSketch()
{
    drawing = false;
    strokeDirty = false;
    sketchColumns.clear();
    fitTarget.clear();
    fitPreview.clear();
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

    if (! fadePath.isEmpty())
    {
        const auto t = (float) ((nowMs() - fadeStartMs) / 350.0);
        if (t >= 1.0f)
            fadePath.clear();
        else
            glow (fadePath, std::pow (1.0f - juce::jlimit (0.0f, 1.0f, t), 3.0f));
    }

    if (! isDrawOn())
        return;
    glow (sketchPath(), 1.0f);

    if (fitPreview.empty())
        return;
    juce::Path preview;
    const float x0 = geo.plot.getX();
    for (size_t i = 0; i < fitPreview.size(); ++i)
    {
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
