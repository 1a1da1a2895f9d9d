#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace quorvel::ui
{

class BandPanel;
class FilterGraph;

/** The band panel of a graph's single selected band: made anew when that band changes, placed below
    its handle, and slid from where the previous panel stood. Message thread. */
class BandPanelPlacement
{
public:
    BandPanelPlacement (FilterGraph& graph, juce::AudioProcessorValueTreeState& tree, const char* prefix, juce::Colour colour);
    ~BandPanelPlacement();

    /** Shows, hides or makes the panel anew so that it edits the single selected band. */
    void sync();
    /** Puts the panel under its band's handle, or moves its slide's goal there. */
    void place();
    /** Advances the slide; it ends 160 ms after it began. */
    void animate();
    bool isAnimating() const noexcept { return animating; }
    /** The band panel, or null. */
    BandPanel* panel() const noexcept { return bandPanel.get(); }
    /** Deletes the panel now. */
    void removePanel() noexcept;

private:
    FilterGraph& graph;
    juce::AudioProcessorValueTreeState& tree;
    const char* prefix;
    juce::Colour colour;
    std::unique_ptr<BandPanel> bandPanel;
    int panelBand = -1;
    float fromX = 0.0f, toX = 0.0f;
    double animStartMs = 0.0;
    bool animating = false;

    JUCE_DECLARE_NON_COPYABLE (BandPanelPlacement)
};

} // namespace quorvel::ui
