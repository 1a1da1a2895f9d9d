#pragma once

#include "ui/controls/WheelStep.h"
#include "ui/scopes/LevelAnalysis.h"
#include "ui/scopes/LevelViewSettings.h"
#include "ui/scopes/Visualiser.h"

namespace quorvel::ui
{

/** The noise's and the transient's scope: peak envelopes of the module's input and output (or of
    what it added) on a dB scale, folded onto the host's bars (static view) or scrolling (dynamic
    view). The view choices are kept in the user settings file. */
class WaveformVisualiser : public Visualiser
{
public:
    using LevelHistory = quorvel::ui::LevelHistory;
    using StaticBins = quorvel::ui::StaticBins;

    WaveformVisualiser (juce::AudioProcessorValueTreeState& state, quorvel::ScopeTap& tap, juce::Colour colour,
                        const char* enableParamId);
    ~WaveformVisualiser() override;

    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void mouseMagnify (const juce::MouseEvent&, float scaleFactor) override;

    void pushSamples (const std::vector<float>& input, const std::vector<float>& output, double sampleRate) override;
    void resetAnalysis() override;
    void paintPlot (juce::Graphics&, juce::Rectangle<float> plot) override;
    void animate (double dtSeconds) override;
    juce::String chipText() override { return "View"; }
    juce::String chipDetail() override;
    void showChipMenu (juce::Rectangle<float> chipBounds) override;

    /** The second trace shows what the module added instead of its output. */
    void enableAddedTrace();
    /** Default windows and floor; the static picture is cleared when its window changes. */
    void resetZoom();
    void saveViewSettings();
    void loadViewSettings();

    bool showAdded = false;
    LevelViewSettings settings;
    float floorDb = -54.0f;
    LevelAnalysis analysis;

private:
    void paintTraces (juce::Graphics& g, juce::Rectangle<float> t, const LevelTrace& trace);
    void setBarsIndex (int index);

    WheelState wheel;
    bool settingsDirty = false;
    LevelTrace trace;
    juce::Path fill, stroke;
    juce::Image hatchTile;
    juce::Colour hatchColour;
};

} // namespace quorvel::ui
