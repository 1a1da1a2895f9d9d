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
    legend.push_back ({ "Input", palette().fieldText.withAlpha ((juce::uint8) 0x59), true, {} });
    legend.push_back ({ "Added", colour, true, {} });
}

SpectrumVisualiser::~SpectrumVisualiser() = default;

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

void SpectrumVisualiser::paintPlot (juce::Graphics& g, juce::Rectangle<float>)
{
    const auto s = spectrumArea();
    paintGrids (g, s);

    // A scope without width or height has nowhere to draw a trace.
    const float W = s.getWidth(), H = s.getHeight();
    const float levelSpan = view.topDb - view.bottomDb;
    if (! analyser.hasSignal || ! (W > 0.0f) || ! (H > 0.0f) || ! (levelSpan > 0.0f))
        return;

    const int n = juce::roundToInt (W);
    const bool showInput = legend[0].on;
    const bool showAdded = legend[1].on && isModuleOn();
    traceSpectra (s, n, showAdded);

    if (showInput)
    {
        g.setColour (palette().fieldText.withAlpha ((juce::uint8) 0x17));
        g.fillPath (area);
    }

    if (showAdded)
        paintAddedRegion (g, s, n);
}

void SpectrumVisualiser::paintGrids (juce::Graphics& g, juce::Rectangle<float> s) const
{
    const auto withLabels = s.withHeight (s.getHeight() + 16.0f);
    drawDecibelGrid (g, s, view, false);
    drawFrequencyGrid (g, withLabels, view);
    if (view.isZoomed())
        drawResetZoomChip (g, withLabels);
}

void SpectrumVisualiser::traceSpectra (juce::Rectangle<float> s, int n, bool withOutput)
{
    const float W = s.getWidth(), H = s.getHeight();
    const float levelSpan = view.topDb - view.bottomDb;
    const float top = s.getY(), bottom = s.getBottom();
    const float ratio = view.freqHiHz / view.freqLoHz;
    const auto yOf = [&] (float db)
    { return top + (view.topDb - juce::jlimit (view.bottomDb, view.topDb, db)) * H / levelSpan; };

    area.clear();
    added.clear();
    line.clear();
    area.preallocateSpace (3 * (n + 4));
    area.startNewSubPath (s.getX(), bottom);

    // The added region runs forward along the louder of the two levels and back along the input.
    inputY.resize ((size_t) n + 1);

    for (int i = 0; i <= n; ++i)
    {
        const float x = s.getX() + (float) i;
        const float f = view.freqLoHz * std::pow (ratio, (float) i / W);
        const float yIn = yOf (analyser.levelAt (analyser.inputSpectrum, f));
        inputY[(size_t) i] = yIn;
        area.lineTo (x, yIn);

        if (withOutput)
        {
            const float yOut = yOf (analyser.levelAt (analyser.outputSpectrum, f));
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
    area.lineTo (s.getX() + W, bottom);
    area.closeSubPath();
}

void SpectrumVisualiser::paintAddedRegion (juce::Graphics& g, juce::Rectangle<float> s, int n)
{
    const float H = s.getHeight();
    const float top = s.getY(), bottom = s.getBottom();
    for (int i = n; i >= 0; --i)
        added.lineTo (s.getX() + (float) i, inputY[(size_t) i]);
    added.closeSubPath();

    const auto c = displayColourFor (*this, getColour());
    g.setGradientFill (juce::ColourGradient::vertical (c.withAlpha ((juce::uint8) 0x99), top + 0.35f * H,
                                                       c.withAlpha ((juce::uint8) 0x38), bottom));
    g.fillPath (added);

    g.setColour (c);
    g.strokePath (line, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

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
    const float top = highestSpectrumY (analyser, view, spectrumArea());
    if (! shownLook.has_value() || ! (*shownLook == look))
    {
        Visualiser::repaintFrame();
    }
    else if (look.hasSignal)
    {
        // Below the lower of the two frames' highest points every column is inside both pictures'
        // areas: only the band from there to the bottom can change, with room for the 1.6 px line.
        const auto s = spectrumArea();
        const int y0 = (int) std::floor (juce::jmin (top, shownTop)) - 3;
        const int y1 = (int) std::ceil (s.getBottom()) + 2;
        repaint (juce::Rectangle<int> (0, y0, getWidth(), y1 - y0).getIntersection (getLocalBounds().reduced (1)));
    }
    shownLook = look;
    shownTop = top;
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
    if (! view.wheelZoom (e, wheel, s) && s.getWidth() > 0.0f && std::isfinite (wheelDelta (wheel)))
        view.zoomFrequency (std::exp (-1.2f * wheelDelta (wheel)), view.frequencyAt (e.position.x, s));
    repaint();
}

void SpectrumVisualiser::mouseMagnify (const juce::MouseEvent& e, float scale)
{
    const auto s = spectrumArea();
    if (s.getWidth() > 0.0f && std::isfinite (scale))
        view.zoomFrequency (1.0f / juce::jmax (scale, 0.01f), view.frequencyAt (e.position.x, s));
    repaint();
}

} // namespace quorvel::ui
