#pragma once

#include "ui/controls/WheelStep.h"
#include "ui/scopes/LevelAnalysis.h"
#include "ui/scopes/LevelViewSettings.h"
#include "ui/scopes/Visualiser.h"

#include <optional>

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
    void repaintFrame() override;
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
    /** What the static picture depends on besides its trace and playhead. */
    struct StaticLook
    {
        int barsIndex = -1;
        float floorDb = 0.0f;
        bool inputOn = false, outputOn = false, moduleOn = false;
        juce::Rectangle<int> bounds;
        bool operator== (const StaticLook& o) const noexcept;
    };

    void paintTraces (juce::Graphics& g, juce::Rectangle<float> t, const LevelTrace& trace);
    void paintTraceColumns (juce::Graphics& g, juce::Rectangle<float> t, const LevelTrace& trace, size_t from, size_t to);
    /** The hatch over the band where the module lowered the level, already in fill. */
    void paintLoweredBandHatch (juce::Graphics& g, juce::Rectangle<float> t, juce::Colour colour);
    void repaintStaticChanges();
    juce::Rectangle<int> playheadColumn (int bin) const;
    void setBarsIndex (int index);

    WheelState wheel;
    bool settingsDirty = false;
    LevelTrace trace;
    // The static trace and playhead bin of the last frame, for repainting only what moved.
    LevelTrace shownTrace;
    int shownBin = -1;
    std::optional<StaticLook> shownLook;
    juce::Path fill, stroke;
    juce::Image hatchTile;
    juce::Colour hatchColour;
};

} // namespace quorvel::ui
