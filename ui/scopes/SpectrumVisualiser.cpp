/*
 * Shows an input and an output spectrum over a frequency view that the mouse pans and zooms.
 * pushSamples feeds the analyser; repaintFrame has updateTraces turn its spectra into pixel lines
 * and asks for a repaint of what moved since the last frame. paintBackgroundAndPlot draws the
 * traces through picture, while paintPlot draws them as paths. These steps share traces, so each
 * calls updateTraces before reading it, and an empty line in it means that there is nothing to
 * draw.
 */
#include "ui/scopes/SpectrumVisualiser.h"

#include "ui/look/DrawingHelpers.h"
#include "ui/look/LookAndFeel.h"
#include "ui/look/Palette.h"
#include "ui/scopes/PlotDrawing.h"
#include "ui/scopes/SpectrumDamage.h"

#include <cmath>

namespace quorvel::ui
{

SpectrumVisualiser::SpectrumVisualiser (juce::AudioProcessorValueTreeState& state, quorvel::ScopeTap& tap,
                                        juce::Colour colour, const char* enableParamId)
    : Visualiser (state, tap, colour, enableParamId)
{
    // The order counts: updateTraces and repaintFrame read Input at index 0 and Added at index 1.
    legend.push_back ({ "Input", palette().fieldText.withAlpha ((juce::uint8) 0x59), true, {} });
    legend.push_back ({ "Added", colour, true, {} });
}

SpectrumVisualiser::~SpectrumVisualiser() = default;

// Leaves 6 pixels at the sides, 32 above and 24 below, where labelStrip takes the first 16. A size
// of 400 x 200 gives 388 x 144 from y = 32 to 176; for a smaller component width and height stop
// at zero.
juce::Rectangle<float> SpectrumVisualiser::spectrumArea() const noexcept
{
    return { 6.0f, 32.0f, juce::jmax (0.0f, (float) getWidth() - 12.0f), juce::jmax (0.0f, (float) getHeight() - 56.0f) };
}

juce::Rectangle<float> SpectrumVisualiser::labelStrip() const noexcept
{
    const auto s = spectrumArea();
    return { s.getX(), s.getBottom(), s.getWidth(), 16.0f };
}

void SpectrumVisualiser::pushSamples (const std::vector<float>& input, const std::vector<float>& output, double sampleRate)
{
    analyser.push (input, output, sampleRate);
}

void SpectrumVisualiser::resetAnalysis()
{
    analyser.reset();
}

void SpectrumVisualiser::updateTraces()
{
    const auto s = spectrumArea();
    const float W = s.getWidth(), H = s.getHeight();
    const float levelSpan = view.topDb - view.bottomDb;
    traces.left = s.getX();
    traces.bottom = s.getBottom();
    traces.showInput = legend[0].on;
    // Emptied before the checks, so that returning early leaves no trace from the last frame.
    traces.inputY.clear();
    traces.outputY.clear();

    // A scope without width or height has nowhere to draw a trace.
    if (! analyser.hasSignal || ! (W > 0.0f) || ! (H > 0.0f) || ! (levelSpan > 0.0f))
        return;

    const int n = juce::roundToInt (W);
    const float top = s.getY();
    const auto toY = [&] (std::vector<float>& levels)
    {
        // Levels outside the view are held at its edges. For a view of -90 to 0 dB with top 32 and
        // H 144, -45 dB lands at 32 + 45 * 144 / 90 = 104.
        for (auto& y : levels)
            y = top + (view.topDb - juce::jlimit (view.bottomDb, view.topDb, y)) * H / levelSpan;
    };

    inputColumns.read (analyser, analyser.inputSpectrum, view.freqLoHz, view.freqHiHz, W, n, inputLevels);
    traces.inputY = inputLevels;
    toY (traces.inputY);

    traces.areaColour = palette().fieldText.withAlpha ((juce::uint8) 0x17);
    // Otherwise outputY stays empty, which the painting code takes as no added region and no line.
    if (legend[1].on && isModuleOn())
    {
        outputColumns.read (analyser, analyser.outputSpectrum, view.freqLoHz, view.freqHiHz, W, n, outputLevels);
        traces.outputY = outputLevels;
        toY (traces.outputY);
        const auto c = displayColourFor (*this, getColour());
        traces.lineColour = c;
        traces.addedFill = juce::ColourGradient::vertical (c.withAlpha ((juce::uint8) 0x99), top + 0.35f * H,
                                                           c.withAlpha ((juce::uint8) 0x38), s.getBottom());
    }
}

bool SpectrumVisualiser::paintBackgroundAndPlot (juce::Graphics& g)
{
    const auto s = spectrumArea();
    updateTraces();

    const auto& pal = palette();
    // Colours in halves, which floats hold exactly.
    std::vector<float> staticKey { view.freqLoHz, view.freqHiHz, view.bottomDb, view.topDb, view.isZoomed() ? 1.0f : 0.0f,
                                   pal.gridAlpha };
    // Whatever paintStatic draws from belongs in this key, or the picture would keep showing the
    // old layer. A whole 32-bit colour would not fit the 24 bits of precision of a float.
    for (const auto colour : { pal.fieldBackground, pal.fieldText, pal.fieldTextFaint })
    {
        staticKey.push_back ((float) (colour.getARGB() >> 16));
        staticKey.push_back ((float) (colour.getARGB() & 0xffffu));
    }
    const auto paintStatic = [this, s] (juce::Graphics& sg)
    {
        sg.fillAll (palette().fieldBackground);
        paintGrids (sg, s);
    };
    return picture.paint (g, { getWidth(), getHeight() }, staticKey, paintStatic, traces);
}

void SpectrumVisualiser::paintPlot (juce::Graphics& g, juce::Rectangle<float>)
{
    const auto s = spectrumArea();
    updateTraces();
    paintGrids (g, s);
    paintTracesAsPaths (g, s);
}

void SpectrumVisualiser::paintGrids (juce::Graphics& g, juce::Rectangle<float> s) const
{
    const auto withLabels = s.withHeight (s.getHeight() + 16.0f);
    drawDecibelGrid (g, s, view, false);
    drawFrequencyGrid (g, withLabels, view);
    if (view.isZoomed())
        drawResetZoomChip (g, withLabels);
}

void SpectrumVisualiser::paintTracesAsPaths (juce::Graphics& g, juce::Rectangle<float> s)
{
    if (traces.inputY.size() < 2)
        return;

    const int n = (int) traces.inputY.size() - 1;
    const bool showAdded = traces.outputY.size() == traces.inputY.size();
    traceSpectra (s, n, showAdded);

    if (traces.showInput)
    {
        g.setColour (traces.areaColour);
        g.fillPath (area);
    }

    if (showAdded)
        paintAddedRegion (g, s, n);
}

// Builds area as a closed shape but leaves added open at its right end; paintAddedRegion has to
// finish it. n is the last point's index, so the lines hold n + 1 points.
void SpectrumVisualiser::traceSpectra (juce::Rectangle<float> s, int n, bool withOutput)
{
    const float bottom = s.getBottom();
    area.clear();
    added.clear();
    line.clear();
    // Three floats per point, for the n + 1 points of the line, the start, the end and the
    // closing.
    area.preallocateSpace (3 * (n + 4));
    area.startNewSubPath (s.getX(), bottom);

    // The added region runs forward along the louder of the two levels and back along the input.
    for (int i = 0; i <= n; ++i)
    {
        const float x = s.getX() + (float) i;
        const float yIn = traces.inputY[(size_t) i];
        area.lineTo (x, yIn);

        if (withOutput)
        {
            const float yOut = traces.outputY[(size_t) i];
            if (i == 0)
            {
                added.startNewSubPath (x, juce::jmin (yIn, yOut));
                line.startNewSubPath (x, yOut);
            }
            else
            {
                added.lineTo (x, juce::jmin (yIn, yOut));
                line.lineTo (x, yOut);
            }
        }
    }
    area.lineTo (s.getX() + s.getWidth(), bottom);
    area.closeSubPath();
}

// Needs the paths of a traceSpectra call with withOutput and the same n. Where the output is
// quieter, the way out and the way back coincide, so nothing is filled there.
void SpectrumVisualiser::paintAddedRegion (juce::Graphics& g, juce::Rectangle<float> s, int n)
{
    for (int i = n; i >= 0; --i)
        added.lineTo (s.getX() + (float) i, traces.inputY[(size_t) i]);
    added.closeSubPath();

    g.setGradientFill (traces.addedFill);
    g.fillPath (added);

    g.setColour (traces.lineColour);
    g.strokePath (line, juce::PathStrokeType (traces.lineWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// Compares what can change more than the traces' heights; a difference leads to a full repaint.
bool SpectrumVisualiser::Look::operator== (const Look& o) const noexcept
{
    return inputOn == o.inputOn && addedOn == o.addedOn && moduleOn == o.moduleOn && hasSignal == o.hasSignal
           && bounds == o.bounds && freqLoHz == o.freqLoHz && freqHiHz == o.freqHiHz && bottomDb == o.bottomDb
           && topDb == o.topDb;
}

void SpectrumVisualiser::repaintFrame()
{
    const Look look { legend.size() > 0 && legend[0].on, legend.size() > 1 && legend[1].on, isModuleOn(), analyser.hasSignal,
                      getLocalBounds(), view.freqLoHz, view.freqHiHz, view.bottomDb, view.topDb };
    updateTraces();
    if (! shownLook.has_value() || ! (*shownLook == look))
    {
        Visualiser::repaintFrame();
    }
    else if (traces == framedTraces)
    {
        // A frame without a new analysis shows the same picture.
    }
    else if (look.hasSignal)
    {
        // Only between the two frames' highest and lowest trace points can a column change.
        for (const auto& r : movedTraceDamage (framedTraces, traces, 24, 3.0f))
            repaint (r.getIntersection (getLocalBounds().reduced (1)));
    }
    shownLook = look;
    // Kept apart from traces, which painting rewrites between frames, so the damage is measured
    // from one repaintFrame call to the next.
    framedTraces = traces;
}

void SpectrumVisualiser::showChipMenu (juce::Rectangle<float> chip)
{
    analyser.showViewMenu (*this, chip);
}

void SpectrumVisualiser::plotMouseDown (const juce::MouseEvent& e)
{
    const auto s = spectrumArea();
    const auto withLabels = s.withHeight (s.getHeight() + 16.0f);
    if (view.isZoomed() && resetZoomChipBounds (withLabels).contains (e.position))
    {
        view.reset();
        repaint();
        return;
    }

    lastMouse = e.position;
    if (labelStrip().contains (e.position))
    {
        dragMode = 2;
        // The frequency under the pointer at the press stays the zoom's anchor for the whole drag.
        anchorHz = view.frequencyAt (e.position.x, s);
    }
    else
    {
        // An unzoomed view has nowhere to pan to.
        dragMode = view.isZoomed() ? 1 : 0;
    }
}

void SpectrumVisualiser::mouseDrag (const juce::MouseEvent& e)
{
    const float W = spectrumArea().getWidth();
    if (dragMode == 0 || ! (W > 0.0f))
        return;

    const float dx = e.position.x - lastMouse.x, dy = e.position.y - lastMouse.y;
    lastMouse = e.position;
    // Ten octaves over 400 pixels make 0.025 octaves per pixel, so 40 pixels to the right pan by
    // -1 octave. Taken before the zoom below changes the view.
    const float octavesPerPixel = std::log2 (view.freqHiHz / view.freqLoHz) / W;

    if (dragMode == 2)
        view.zoomFrequency (std::exp (dy * 0.01f), anchorHz);
    else
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);

    view.panOctaves (-dx * octavesPerPixel);
    repaint();
}

void SpectrumVisualiser::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (labelStrip().contains (e.position) ? juce::MouseCursor::UpDownLeftRightResizeCursor
                                                       : juce::MouseCursor::NormalCursor);
}

void SpectrumVisualiser::mouseUp (const juce::MouseEvent& e)
{
    // Puts back the cursor that a pan changed to the dragging hand.
    mouseMove (e);
    dragMode = 0;
}

void SpectrumVisualiser::mouseDoubleClick (const juce::MouseEvent&)
{
    view.reset();
    repaint();
}

void SpectrumVisualiser::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const auto s = spectrumArea();
    // wheelZoom gets the event first, and the frequency zoom follows if it returns false. A delta
    // of 0.5 gives exp (-0.6), about 0.55; one that is not finite is ignored.
    if (! view.wheelZoom (e, wheel, s) && s.getWidth() > 0.0f && std::isfinite (wheelDelta (wheel)))
        view.zoomFrequency (std::exp (-1.2f * wheelDelta (wheel)), view.frequencyAt (e.position.x, s));
    repaint();
}

void SpectrumVisualiser::mouseMagnify (const juce::MouseEvent& e, float scale)
{
    const auto s = spectrumArea();
    // A scale of 1.25 gives a factor of 0.8. The floor of 0.01 keeps zero and negative scales out
    // of the division and caps the factor at 100.
    if (s.getWidth() > 0.0f && std::isfinite (scale))
        view.zoomFrequency (1.0f / juce::jmax (scale, 0.01f), view.frequencyAt (e.position.x, s));
    repaint();
}

} // namespace quorvel::ui
