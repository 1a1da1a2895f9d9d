#pragma once

#include "ui/scopes/SpectrumAnalyser.h"
#include "ui/controls/WheelStep.h"
#include "ui/scopes/SpectrumColumns.h"
#include "ui/scopes/SpectrumPicture.h"
#include "ui/scopes/ViewRange.h"
#include "ui/scopes/Visualiser.h"

#include <optional>

namespace quorvel::ui
{

/** The saturation's and the crusher's scope: the module's input spectrum as a faint area and, while
    the module is on, where its output rises above the input, with the output spectrum as a line.
    Zoomable with wheel, trackpad and drag; the "View" chip opens the analyser's settings. */
class SpectrumVisualiser : public Visualiser
{
public:
    SpectrumVisualiser (juce::AudioProcessorValueTreeState& state, quorvel::ScopeTap& tap, juce::Colour colour,
                        const char* enableParamId);
    ~SpectrumVisualiser() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void mouseMagnify (const juce::MouseEvent&, float scaleFactor) override;

    void pushSamples (const std::vector<float>& input, const std::vector<float>& output, double sampleRate) override;
    void resetAnalysis() override;
    void paintPlot (juce::Graphics&, juce::Rectangle<float> plot) override;
    bool paintBackgroundAndPlot (juce::Graphics&) override;
    void plotMouseDown (const juce::MouseEvent&) override;
    void repaintFrame() override;
    juce::String chipText() override { return "View"; }
    void showChipMenu (juce::Rectangle<float> chipBounds) override;

    /** The spectrum area (6, 32, w - 12, h - 56) and the label strip of 16 px below it. */
    juce::Rectangle<float> spectrumArea() const noexcept;
    juce::Rectangle<float> labelStrip() const noexcept;

    SpectrumAnalyser analyser;
    ViewRange view { -90.0f, 0.0f, 12.0f, -108.0f, 6.0f, 20.0f, 20000.0f, -90.0f, 0.0f };

private:
    /** What the picture depends on besides the spectra's levels. */
    struct Look
    {
        bool inputOn = false, addedOn = false, moduleOn = false, hasSignal = false;
        juce::Rectangle<int> bounds;
        float freqLoHz = 0.0f, freqHiHz = 0.0f, bottomDb = 0.0f, topDb = 0.0f;
        bool operator== (const Look& o) const noexcept;
    };

    void paintGrids (juce::Graphics& g, juce::Rectangle<float> s) const;
    /** The traces' levels at every column for the current spectra, view and legend into traces. */
    void updateTraces();
    /** The input's area into area, and with the output the added region's top edge and the output line. */
    void traceSpectra (juce::Rectangle<float> s, int n, bool withOutput);
    /** The region the module added, closed back along the input, and the output line over it. */
    void paintAddedRegion (juce::Graphics& g, juce::Rectangle<float> s, int n);
    /** The same picture through paths, for contexts that cannot be drawn on pixel for pixel. */
    void paintTracesAsPaths (juce::Graphics& g, juce::Rectangle<float> s);

    juce::Point<float> lastMouse;
    float anchorHz = 1000.0f;
    /** 0 none, 1 pan, 2 axis drag. */
    int dragMode = 0;
    juce::Path area, added, line;
    SpectrumColumns inputColumns, outputColumns;
    std::vector<float> inputLevels, outputLevels;
    SpectrumTraces traces, framedTraces;
    SpectrumPicture picture;
    std::optional<Look> shownLook;
};

} // namespace quorvel::ui
