#pragma once

#include "ui/controls/WheelStep.h"
#include "ui/graph/GraphModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace quorvel::ui
{

class FilterGraph;

/** What the mouse, wheel, trackpad and keys do to a graph outside a stroke: a state machine (DragMode)
    over the graph's model, which it selects, adds, moves and edits; the graph forwards its events here. */
class GraphEditing
{
public:
    enum class DragMode { none, moveBands, marqueePending, marquee, axisDrag };

    GraphEditing (FilterGraph& graph, GraphModel& model);

    void mouseMove (const juce::MouseEvent&);
    void mouseExit();
    void mouseDown (const juce::MouseEvent&);
    void mouseDrag (const juce::MouseEvent&);
    void mouseUp (const juce::MouseEvent&);
    void mouseDoubleClick (const juce::MouseEvent&);
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&);
    void mouseMagnify (const juce::MouseEvent&, float scale);
    bool keyPressed (const juce::KeyPress&);

    /** Adds the band a click at p adds, hovered and alone selected; the band, or -1. */
    int addBandAt (juce::Point<float> p);
    /** Forgets the hover of a band that went away. */
    void forgetBand (int band) noexcept;
    /** Ends a move and whatever else is under way, as when the graph is hidden mid-gesture. */
    void abandonGesture();

    DragMode dragMode() const noexcept { return mode; }
    bool isDragging() const noexcept { return mode != DragMode::none; }
    int hoverBand() const noexcept { return hovered; }
    const std::optional<juce::Point<float>>& hoverPoint() const noexcept { return pointer; }
    juce::Rectangle<float> marquee() const noexcept { return marqueeArea; }

private:
    void beginPress (const juce::MouseEvent&);
    bool pressChip (juce::Point<float> p);
    void pressWhileDrawOn (const juce::MouseEvent&);
    void openContextMenu (int band, juce::Point<float> p);
    void pressBand (int band, juce::ModifierKeys mods);
    void pressBackground (juce::Point<float> p, juce::ModifierKeys mods);
    void startMove();

    void moveBands (juce::Point<float> travel, juce::ModifierKeys mods);
    void growMarquee (juce::Point<float> p, juce::ModifierKeys mods);
    void dragAxis (juce::Point<float> travel);

    void alterBandByAltClick();
    void doubleClickBackground (juce::Point<float> p, bool justAdded);
    void wheelBands (const juce::MouseEvent&, const juce::MouseWheelDetails&, BandSet targets);
    void deleteSelection();
    /** The move of an arrow key, fine with shift; none for other keys. */
    static std::optional<juce::Point<float>> arrowStep (int keyCode, bool fine);

    FilterGraph& graph;
    GraphModel& model;
    DragMode mode = DragMode::none;
    juce::ModifierKeys downMods;
    int pressedBand = -1;
    bool movedSinceDown = false;
    bool hadSelectionAtDown = false;
    float axisAnchorHz = 1000.0f;
    juce::Point<float> downPoint, lastMouse, dragAccumulator;
    juce::Rectangle<float> marqueeArea;
    BandSet marqueeBase;
    int hovered = -1;
    std::optional<juce::Point<float>> pointer;
    int lastAddedBand = -1;
    double lastAddMs = 0.0;
    WheelState wheelState;

    JUCE_DECLARE_NON_COPYABLE (GraphEditing)
};

} // namespace quorvel::ui
