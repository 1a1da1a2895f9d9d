/*
 * Runs a scope's frame loop and its common painting and mouse handling. Becoming visible starts a
 * clock whose callback runs frame, which drains the tap, lets the subclass analyse and animate,
 * and then asks for a repaint; hiding the scope drops the clock. Painting stores where the header
 * chip landed, and mouseDown tests presses against that.
 */
#include "ui/scopes/Visualiser.h"

#include "ui/look/Fonts.h"
#include "ui/look/Palette.h"
#include "ui/scopes/PlotDrawing.h"

namespace quorvel::ui
{

Visualiser::Visualiser (juce::AudioProcessorValueTreeState& stateIn, quorvel::ScopeTap& tapIn, juce::Colour colourIn,
                        const char* enableParamId)
    : state (stateIn), colour (colourIn), tap (tapIn), enabled (stateIn.getRawParameterValue (enableParamId))
{
    // An opaque component has to fill all its pixels, which falls to paintBackgroundAndPlot or
    // else to the fillAll in paint.
    setOpaque (true);
}

Visualiser::~Visualiser()
{
    // The clock's callback captures this, so it goes before the members that frame uses.
    clock.reset();
}

bool Visualiser::isModuleOn() const noexcept
{
    return enabled == nullptr || enabled->load (std::memory_order_relaxed) >= 0.5f;
}

void Visualiser::drain()
{
    input.clear();
    output.clear();
    phase.clear();
    tap.drain (input, output, &phase);
}

void Visualiser::visibilityChanged()
{
    if (! isVisible())
    {
        clock.reset();
        return;
    }

    if (clock != nullptr)
        return;

    // Only what arrives from now on is shown.
    drain();
    resetAnalysis();
    // Zero marks the next frame as a first one, so the time spent hidden does not count as a step.
    lastFrameTime = 0.0;
    clock = std::make_unique<FrameClock> (*this, [this] (double now) { frame (now); });
}

void Visualiser::frame (double now)
{
    // A first frame steps 1/60 s. After a stall of 2 s the animation moves on by 0.1 s, and a
    // clock that runs backwards gives 0.
    const double dt = lastFrameTime <= 0.0 ? 1.0 / 60.0 : juce::jlimit (0.0, 0.1, now - lastFrameTime);
    lastFrameTime = now;

    drain();

    const double rate = tap.sampleRate.load();
    // The reset comes before the push, so that samples of two rates never meet in one history.
    if (rate != lastSampleRate)
    {
        lastSampleRate = rate;
        resetAnalysis();
    }

    pushSamples (input, output, rate);
    animate (dt);
    repaintFrame();
}

juce::Rectangle<float> Visualiser::plotArea() const noexcept
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    return { 6.0f, 8.0f, juce::jmax (0.0f, w - 12.0f), juce::jmax (0.0f, h - 16.0f) };
}

void Visualiser::paint (juce::Graphics& g)
{
    const auto& pal = palette();
    const auto plot = plotArea();
    if (! paintBackgroundAndPlot (g))
    {
        g.fillAll (pal.fieldBackground);
        paintPlot (g, plot);
    }

    drawLegendRow (g, *this, plot, legend);

    // Cleared on every paint, so a chip that is no longer drawn cannot be pressed.
    chipBounds = {};
    const auto text = chipText();
    if (text.isNotEmpty() && ! legend.empty())
    {
        const auto& last = legend.back().bounds;
        chipBounds = drawChipRow (g, { last.getRight() + 12.0f, last.getY() }, text, isChipActive());
    }

    const auto detail = chipDetail();
    if (detail.isNotEmpty() && chipBounds.getWidth() > 0.0f && chipBounds.getHeight() > 0.0f)
    {
        g.setFont (makeFont (9.5f, 0, 0.0f));
        g.setColour (pal.fieldTextFaint);
        g.drawText (detail, juce::Rectangle<float> (chipBounds.getRight() + 8.0f, chipBounds.getY(), 120.0f, chipBounds.getHeight()),
                    juce::Justification::centredLeft, true);
    }
}

void Visualiser::mouseDown (const juce::MouseEvent& e)
{
    if (toggleChipAt (legend, e.position))
    {
        repaint();
        return;
    }

    if (chipBounds.contains (e.position))
    {
        showChipMenu (chipBounds);
        return;
    }

    plotMouseDown (e);
}

} // namespace quorvel::ui
