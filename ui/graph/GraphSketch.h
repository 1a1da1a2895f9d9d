#pragma once

#include "engine/dsp/EqBandDesign.h"
#include "ui/graph/BandResponse.h"
#include "ui/graph/GraphGeometry.h"
#include "ui/graph/SketchFit.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <vector>

namespace quorvel::ui
{

class SketchFitter;

/** One graph's Draw-mode stroke: the drawn columns, the fitter thread that fits them while the stroke
    grows, the gliding preview of its answer, and the fading trace of the last stroke. Message thread. */
class GraphSketch
{
public:
    GraphSketch();
    /** Stops the fitter thread. */
    ~GraphSketch();

    /** Begins a stroke at p, starting the fitter on the first one. */
    void startStroke (juce::Point<float> p, const GraphGeometry& geometry);
    /** Writes a segment between two graph positions into the drawn columns. */
    void addSegment (juce::Point<float> a, juce::Point<float> b, const GraphGeometry& geometry);
    /** addSegment, and marks the stroke as newer than what the fitter has. */
    void extendStroke (juce::Point<float> a, juce::Point<float> b, const GraphGeometry& geometry);
    /** Empties the drawn columns. */
    void clearStroke() noexcept { columns.clear(); }

    bool isDrawing() const noexcept { return drawing; }
    bool hasStroke() const noexcept { return ! columns.empty(); }
    /** The drawn columns as (frequency, dB) points at the view. */
    std::vector<SketchPoint> points (const GraphGeometry& geometry) const;
    juce::Path path (const GraphGeometry& geometry) const;

    /** Per frame while drawing: takes the fitter's answer for this stroke (its response over the
        graph's columns), sends it the newer stroke when it is free, and glides the preview. */
    void poll (double nowMs, const GraphGeometry& geometry, ColumnFrequencies& graphColumns);
    /** Fits the finished stroke and starts its fade; the bands to write, empty when none fit. */
    std::vector<EqBandSettings> finish (double nowMs, const GraphGeometry& geometry);
    /** Ends the stroke and drops the preview. */
    void cancel();

    /** The displayed preview, one dB value per pixel column, empty while there is none. */
    const std::vector<float>& preview() const noexcept { return fitPreview; }
    /** The response of the latest fitted bands, one dB value per pixel column. */
    const std::vector<float>& target() const noexcept { return fitTarget; }
    /** The finished stroke while it fades; painting clears it once faded. */
    juce::Path& fadePath() noexcept { return fade; }
    double fadeStartMs() const noexcept { return fadeStart; }

private:
    std::vector<float> columns;
    bool drawing = false;
    std::unique_ptr<SketchFitter> fitter;
    int strokeGeneration = 0;
    std::vector<float> fitTarget, fitPreview;
    bool strokeDirty = false;
    double lastPollMs = 0.0;
    juce::Path fade;
    double fadeStart = 0.0;

    JUCE_DECLARE_NON_COPYABLE (GraphSketch)
};

} // namespace quorvel::ui
