#pragma once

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
    void compose (const SpectrumTraces& traces, bool everything);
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
    std::vector<float> inX, inY, upperY, outY, covIn, covUpper, covLine;
};

} // namespace quorvel::ui
