#pragma once

#include "engine/dsp/ScopeTap.h"
#include "ui/look/FrameClock.h"
#include "ui/scopes/LegendChip.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <vector>

namespace quorvel::ui
{

/** The base of the module scopes: drains the capture ring once per display frame while visible,
    hands the samples to the subclass, and draws the plot's frame with its legend and header chip.
    Message thread only. */
class Visualiser : public juce::Component
{
public:
    Visualiser (juce::AudioProcessorValueTreeState& state, quorvel::ScopeTap& tap, juce::Colour colour,
                const char* enableParamId);
    ~Visualiser() override;

    void mouseDown (const juce::MouseEvent&) override;
    void visibilityChanged() override;
    void paint (juce::Graphics&) override;

    /** Takes one frame's samples. */
    virtual void pushSamples (const std::vector<float>& input, const std::vector<float>& output, double sampleRate) = 0;
    /** Forgets all history for a new start or sample rate. */
    virtual void resetAnalysis() = 0;
    /** Draws the plot. */
    virtual void paintPlot (juce::Graphics&, juce::Rectangle<float> plot) = 0;
    /** Draws the background and the plot in one where it can; false leaves both to paint and paintPlot. */
    virtual bool paintBackgroundAndPlot (juce::Graphics&) { return false; }
    /** A press in the plot that hit no chip. */
    virtual void plotMouseDown (const juce::MouseEvent&) {}
    /** One frame's animation step. */
    virtual void animate (double dtSeconds) { juce::ignoreUnused (dtSeconds); }
    /** Label of the header chip; empty means no chip. */
    virtual juce::String chipText() { return {}; }
    /** The header chip is drawn with its chevron. */
    virtual bool isChipActive() { return true; }
    /** Small text beside the header chip. */
    virtual juce::String chipDetail() { return {}; }
    /** The header chip was pressed. */
    virtual void showChipMenu (juce::Rectangle<float> chipBounds) { juce::ignoreUnused (chipBounds); }
    /** Repaints what one frame changed: by default everything inside the outermost pixel, which
        shows only the background, so that the scene behind the opaque scope is not painted again. */
    virtual void repaintFrame() { repaint (getLocalBounds().reduced (1)); }

    /** One frame at clock time now (seconds): drain, push, animate, repaint. The frame clock calls it. */
    void frame (double now);

    /** The frame clock, present only while the scope is visible. */
    FrameClock* getFrameClock() const noexcept { return clock.get(); }

    /** The rectangle paintPlot is given. */
    juce::Rectangle<float> plotArea() const noexcept;

    /** True while the module's on parameter is on (always true without one). */
    bool isModuleOn() const noexcept;

    /** Where the header chip was last drawn; empty when none. */
    juce::Rectangle<float> getChipBounds() const noexcept { return chipBounds; }

    std::vector<LegendChip> legend;

protected:
    /** The phase stream drained with the current frame. */
    const std::vector<float>& phaseSamples() const noexcept { return phase; }
    quorvel::ScopeTap& getTap() const noexcept { return tap; }
    juce::AudioProcessorValueTreeState& getState() const noexcept { return state; }
    juce::Colour getColour() const noexcept { return colour; }

private:
    void drain();

    juce::AudioProcessorValueTreeState& state;
    juce::Colour colour;
    quorvel::ScopeTap& tap;
    const std::atomic<float>* enabled = nullptr;
    std::vector<float> input, output, phase;
    double lastSampleRate = 0.0;
    double lastFrameTime = 0.0;
    std::unique_ptr<FrameClock> clock;
    juce::Rectangle<float> chipBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Visualiser)
};

} // namespace quorvel::ui
