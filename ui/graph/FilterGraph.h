#pragma once

#include "engine/EqBandParameters.h"
#include "engine/dsp/EqBandDesign.h"
#include "engine/dsp/ScopeTap.h"
#include "ui/look/FrameClock.h"
#include "ui/controls/IconButton.h"
#include "ui/look/Palette.h"
#include "ui/graph/BandEditMaths.h"
#include "ui/graph/BandPanelPlacement.h"
#include "ui/graph/BandResponse.h"
#include "ui/graph/DeviceLayer.h"
#include "ui/graph/GraphEditing.h"
#include "ui/graph/GraphGeometry.h"
#include "ui/graph/GraphModel.h"
#include "ui/graph/GraphSketch.h"
#include "ui/scopes/LegendChip.h"
#include "ui/graph/SketchFit.h"
#include "ui/scopes/SpectrumAnalyser.h"
#include "ui/scopes/SpectrumColumns.h"
#include "ui/scopes/ViewRange.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace quorvel::ui
{

class BandPanel;

/** The interactive curve editor of one five-band equaliser: the spectra before and after it, the
    bands' summed response, one handle per active band, and the band panel of the single selected
    band. Every edit reaches the host as gestures. Message thread only. */
class FilterGraph : public juce::Component
{
public:
    FilterGraph (juce::AudioProcessorValueTreeState& tree, const char* prefix, juce::Colour colour, quorvel::ScopeTap& tap);
    ~FilterGraph() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void mouseMagnify (const juce::MouseEvent&, float scale) override;
    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    /** The per-frame step: drains the capture ring into the analyser, notices parameter changes,
        advances the panel slide and repaints. */
    void onFrame (double seconds);

    juce::Rectangle<float> plotArea() const noexcept;
    juce::Rectangle<float> frequencyStrip() const noexcept;
    /** The plot and its axes at the current size and view. */
    GraphGeometry geometry() const noexcept;

    EqBandSettings bandValues (int band) const;
    bool isBandOn (int band) const;
    bool isBandBypassed (int band) const;
    int selectedCount() const noexcept;
    /** The band when exactly one is selected and it is active, else -1. */
    int singleSelectedBand() const;
    BandSet selectedBands() const noexcept { return model.selection(); }
    /** (x of the frequency, y of the handle value clamped to the plot's height); x is not clamped. */
    juce::Point<float> handlePosition (int band) const;
    /** The summed response in dB at 48 kHz of the active bands that are not bypassed. */
    float responseAt (float hz);
    /** responseAt for every pixel column of the plot (x = plot x + i), from designs and column
        frequencies kept between frames, and made again only when a band or the axis changed; what
        paint draws. */
    const std::vector<float>& responseCurve();

    int hitTestBand (juce::Point<float> p) const;
    /** The band a click at p adds. */
    EqBandSettings bandForPoint (juce::Point<float> p) const;
    /** Adds the band of bandForPoint in the first free slot; the band, or -1 when all five are active. */
    int addBandAt (juce::Point<float> p);
    void selectBand (int band, bool toggle);
    void deselectAll();
    void selectNeighbour (int direction);
    void toggleBypass (int band);
    void setType (int band, int type);
    void setQ (int band, float q);
    void cycleSlope (int band);
    void nudgeGain (int band, float db);
    void adjustQOrSlope (int band, float wheelDelta, int steps);
    /** Bypasses, then switches the band off; the panel follows once the current event is handled. */
    void removePoint (int band);
    void pasteBand();
    void copyBand (int band) const;
    void selectAllActive();
    /** Shows the whole view again. */
    void resetZoom();
    bool isNearCurve (juce::Point<float> p);

    /** The band panel on screen, or null. */
    BandPanel* getBandPanel() const noexcept { return panelPlacement.panel(); }
    bool isDragging() const noexcept { return editing.isDragging(); }

    /** Draw mode: the Draw button's toggle state. */
    bool isDrawOn() const noexcept { return drawButton.getToggleState(); }
    /** A stroke is being drawn. */
    bool isDrawing() const noexcept { return sketch.isDrawing(); }
    juce::Button& getDrawButton() noexcept { return drawButton; }
    /** Writes a stroke segment between two graph positions into the drawn columns. */
    void addSketchSegment (juce::Point<float> a, juce::Point<float> b);
    /** The drawn columns as (frequency, dB) points at the current view. */
    std::vector<SketchPoint> sketchPoints() const;
    juce::Path sketchPath() const;
    /** Per frame while drawing: takes the fitter's answer for this stroke, sends it the newer stroke
        when it is free, and glides the preview towards the answer's response. */
    void pollSketchFit();
    /** Fits the finished stroke, writes the bands as gestures with the other slots off, ends Draw mode. */
    void commitSketch();
    /** Discards the stroke and ends Draw mode without touching the bands. */
    void cancelSketch();
    /** The displayed preview, one dB value per pixel column, empty while there is none. */
    const std::vector<float>& sketchPreview() const noexcept { return sketch.preview(); }
    /** The response of the latest fitted bands, one dB value per pixel column. */
    const std::vector<float>& sketchTarget() const noexcept { return sketch.target(); }

    using SketchFitter = ui::SketchFitter;

    ViewRange view { -18.0f, 18.0f, 6.0f, -36.0f, 36.0f, 20.0f, 20000.0f, -18.0f, 18.0f };
    std::vector<LegendChip> legend;
    SpectrumAnalyser analyser;

private:
    friend class GraphEditing;
    using DragMode = GraphEditing::DragMode;

    bool isActive (int band) const;
    BandSet activeBands() const;
    void refreshResponse();
    void resetView();
    void syncBandPanel();
    void animateBandPanel();
    void placeBandPanel();
    double nowMs() const;

    /** The background, the grids and the legend: the picture that only the size, the view, the
        theme and the legend change. */
    void paintBackdrop (juce::Graphics&, const GraphGeometry&);
    LayerKey backdropKey() const;
    /** Everything drawn over the spectra reads these values; a frame repaints beyond the plot only
        when they change. */
    LayerKey overlayKey() const;
    /** The sketch or its fade change the picture by themselves. */
    bool sketchAnimates();
    /** Places the spectra's column heights (preY, postY) for the geometry when the spectra, the
        legend or the geometry changed since they were placed; true when the traces changed. */
    bool traceSpectra (const GraphGeometry&);
    /** The legend row and the View chip after it. */
    void paintLegend (juce::Graphics&, juce::Rectangle<float> plot);
    void paintEqOffCaption (juce::Graphics&, juce::Rectangle<float> plot);
    /** The empty graph's hint, the curves, the sketch, the click preview and the handles. */
    void paintBandLayers (juce::Graphics&, const GraphGeometry&, juce::Colour);
    void paintMarquee (juce::Graphics&, juce::Colour);
    void paintSpectra (juce::Graphics&, const GraphGeometry&);
    void paintCurves (juce::Graphics&, const GraphGeometry&, juce::Colour, bool withTotal);
    void paintSketch (juce::Graphics&, const GraphGeometry&, juce::Colour);
    void paintClickPreview (juce::Graphics&, const GraphGeometry&, juce::Colour);
    void startStroke (juce::Point<float> p);
    void drawButtonClicked();
    void paintHandles (juce::Graphics&, const GraphGeometry&, juce::Colour);
    void paintValueLabel (juce::Graphics&, const GraphGeometry&, int band, juce::Point<float> handle);
    void paintCrosshair (juce::Graphics&, const GraphGeometry&);

    juce::Colour colour;
    quorvel::ScopeTap& tap;
    std::vector<float> inputScratch, outputScratch;
    GraphModel model;
    GraphEditing editing { *this, model };
    IconButton drawButton { "Draw", IconButton::pencil, palette().controlOn };
    GraphSketch sketch;
    BandPanelPlacement panelPlacement;
    juce::Rectangle<float> viewChipBounds;

    // Designs and column frequencies kept between frames; the normalised values they were made from.
    BandResponse response;
    ColumnFrequencies columns;
    std::array<float, 35> responseKey {};
    bool responseKnown = false;
    std::vector<float> columnTotal;
    LayerKey totalKey, curveKey, focusKey, shownOverlay;
    juce::Path prePath, postPath, curvePath, areaPath, focusPath, previewPath;
    // The total curve's 2 px stroke as the outline strokePath would fill, and the pixel scale it was made at.
    juce::Path curveOutline;
    float outlineScale = 0.0f;

    DeviceLayer backdrop;
    SpectrumColumns preColumns, postColumns;
    std::vector<float> preLevels, postLevels, shownInput, shownOutput;
    // The traces' heights per column, those of the frame before, and what they were placed for.
    std::vector<float> preY, postY, previousPreY, previousPostY;
    LayerKey traceKey;
    bool spectraShown = false;

    std::unique_ptr<FrameClock> frameClock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterGraph)
};

} // namespace quorvel::ui
