#pragma once

#include "ui/scopes/ColumnCoverage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace quorvel::ui
{

/** The spectrum scope's traces in the component's coordinates: point i at x = left + i. */
struct SpectrumTraces
{
    float left = 0.0f, bottom = 0.0f;
    /** The input's level line; empty without a trace. */
    std::vector<float> inputY;
    /** The output's level line; empty unless the added region and the line are shown. */
    std::vector<float> outputY;
    bool showInput = false;
    juce::Colour areaColour, lineColour;
    float lineWidth = 1.6f;
    /** Fills the added region; its points are in the component's coordinates. */
    juce::ColourGradient addedFill;

    bool operator== (const SpectrumTraces& o) const noexcept;
};

/** The spectrum scope's picture at device resolution, so that a frame costs what its traces change:
    the background, grids and labels are painted once into an image, and each frame rewrites only the
    rows of each pixel column that its traces and the last frame's touch. The traces are filled and
    stroked with exact coverage per pixel and blended as the renderer blends. Message thread only. */
class SpectrumPicture
{
public:
    /** Paints the component of size bounds with its static layer from paintStatic (redrawn whenever
        staticKey, the size or the device mapping change) and the traces over it; false, painting
        nothing, when the context cannot be drawn on pixel for pixel. */
    bool paint (juce::Graphics& g, juce::Point<int> size, const std::vector<float>& staticKey,
                const std::function<void (juce::Graphics&)>& paintStatic, const SpectrumTraces& traces);

private:
    void redrawStatic (const juce::AffineTransform& device, juce::Point<int> size,
                       const std::function<void (juce::Graphics&)>& paintStatic);
    /** The traces in device pixels, and what composing them needs. */
    struct Geometry
    {
        EvenPolyline in, upper, out;
        float bottom = 0.0f, halfWidth = 0.0f;
        int bottomRow = 0, firstColumn = 0, endColumn = 0;
        bool withOutput = false, hasArea = false;
        juce::PixelARGB area, line;
    };

    /** One column of a block: the rows to rewrite, the rows its traces cover now, and those with
        coverage measured, from offset on in the coverage buffers. */
    struct ColumnWork
    {
        juce::Range<int> redo, rows, traced;
        size_t offset = 0;
    };

    /** Columns are measured one by one but written in blocks, row by row: a walk down one column would
        touch another cache line and page with every pixel. */
    static constexpr int columnBlock = 16;

    void compose (const SpectrumTraces& traces, bool everything);
    Geometry toDevice (const SpectrumTraces& traces);
    /** Measures the columns [c0, c1) into work and returns the rows any of them rewrites. */
    juce::Range<int> measureColumns (const Geometry& geometry, int c0, int c1, bool everything, ColumnWork* work);
    void writeRows (const Geometry& geometry, const juce::Image::BitmapData& source, juce::Image::BitmapData& target,
                    int c0, int c1, const ColumnWork* work, juce::Range<int> rows) const;
    void prepareRowColours (const SpectrumTraces& traces);

    juce::Image staticLayer, frame;
    /** The device transform the layers were drawn for, less its whole pixels of offset. */
    juce::AffineTransform shownDevice;
    juce::Point<int> shownSize;
    std::vector<float> shownKey;
    SpectrumTraces shownTraces;
    bool composed = false;
    /** Per device column, the rows [start, end) the last composition drew traces in. */
    std::vector<juce::Range<int>> drawnRows;
    std::vector<juce::PixelARGB> rowColours;
    std::vector<float> inY, upperY, outY, covIn, covUpper, covLine;
};

} // namespace quorvel::ui
