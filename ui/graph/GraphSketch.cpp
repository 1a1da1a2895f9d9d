/*
 * Holds a stroke drawn over the EQ graph and shows a live preview of the bands that would match
 * it. Segments go into columns, poll posts the resulting points to the fitter thread and picks up
 * its answer, and the preview glides towards that answer's response. At the end finish fits the
 * stroke once more on the calling thread, and cancel then clears the drawing state.
 */
#include "ui/graph/GraphSketch.h"

#include "ui/graph/SketchFitter.h"
#include "ui/graph/SketchStroke.h"

#include <cmath>

namespace quorvel::ui
{

// Defined here because the header only declares SketchFitter, and unique_ptr needs the complete
// type to delete it.
GraphSketch::GraphSketch() = default;
GraphSketch::~GraphSketch() = default;

void GraphSketch::startStroke (juce::Point<float> p, const GraphGeometry& geometry)
{
    drawing = true;
    // The number goes along with each post and take, so that an answer to an earlier stroke can be
    // told from one to this stroke.
    ++strokeGeneration;
    if (fitter == nullptr)
    {
        fitter = std::make_unique<SketchFitter>();
        fitter->startThread (juce::Thread::Priority::low);
    }
    columns.clear();
    addSegment (p, p, geometry);
}

void GraphSketch::addSegment (juce::Point<float> a, juce::Point<float> b, const GraphGeometry& geometry)
{
    addSketchSegment (columns, geometry, a, b);
}

void GraphSketch::extendStroke (juce::Point<float> a, juce::Point<float> b, const GraphGeometry& geometry)
{
    addSegment (a, b, geometry);
    strokeDirty = true;
}

std::vector<SketchPoint> GraphSketch::points (const GraphGeometry& geometry) const
{
    return sketchPoints (columns, geometry);
}

juce::Path GraphSketch::path (const GraphGeometry& geometry) const { return sketchPath (columns, geometry); }

void GraphSketch::poll (double nowMs, const GraphGeometry& geometry, ColumnFrequencies& graphColumns)
{
    // Limits the step after a pause and on the first call, when lastPollMs is still 0.
    const double dt = juce::jlimit (0.0, 100.0, nowMs - lastPollMs);
    lastPollMs = nowMs;
    if (! drawing || fitter == nullptr)
        return;

    if (auto taken = fitter->take (strokeGeneration))
    {
        // The same designs and column points as the graph's own curves, so the two agree to the bit.
        graphColumns.update (geometry);
        fitTarget.assign (graphColumns.points.size(), 0.0f);
        for (const auto& band : *taken)
        {
            BiquadSection sections[8];
            const int count = designEqBand (band, BandResponse::sampleRate, sections);
            // The bands act in series, so their responses in dB add up.
            for (size_t c = 0; c < fitTarget.size(); ++c)
                fitTarget[c] += cascadeResponseDb (sections, count, graphColumns.points[c]);
        }
    }

    // While the fitter is busy the newer stroke waits for a later frame.
    if (strokeDirty && fitter->post (points (geometry), strokeGeneration))
        strokeDirty = false;

    if (fitPreview.size() == fitTarget.size())
    {
        // Depends on elapsed time, so the speed is the same at any frame rate: 16.7 ms covers
        // about 43% of the remaining distance.
        const auto glide = (float) (1.0 - std::exp (-dt / 30.0));
        for (size_t i = 0; i < fitPreview.size(); ++i)
            fitPreview[i] += (fitTarget[i] - fitPreview[i]) * glide;
    }
    else
    {
        // With no preview yet, or a changed column count, there is nothing to glide from, so the
        // preview jumps.
        fitPreview = fitTarget;
    }
}

// Leaves drawing and the columns as they are; cancel resets them.
std::vector<EqBandSettings> GraphSketch::finish (double nowMs, const GraphGeometry& geometry)
{
    fade = path (geometry);
    fadeStart = nowMs;
    // The final stroke is fitted here; the thread's last answer may be of an older one.
    return fitSketch (points (geometry));
}

void GraphSketch::cancel()
{
    drawing = false;
    strokeDirty = false;
    columns.clear();
    fitTarget.clear();
    fitPreview.clear();
}

} // namespace quorvel::ui
