/*
 * Builds the gain panel, ties its controls to the parameter tree and runs its reveal. Becoming
 * visible calls startMotion(), which sets a start time and makes sure of a frame clock; each tick
 * then runs stepReveal(), which derives opacity and offset from the elapsed time until endMotion()
 * restores the resting state. Everything here shares revealing, which tells a live reveal from a
 * leftover tick.
 */
#include "ui/window/IoPanel.h"

#include "engine/ParameterIds.h"
#include "ui/look/Clock.h"
#include "ui/look/DrawingHelpers.h"
#include "ui/window/IoPanelLayout.h"
#include "ui/look/Palette.h"
#include "ui/window/PanelReveal.h"

namespace quorvel::ui
{
namespace ids = quorvel::parameterIds;
namespace
{
double nowMs()
{
    return clockSeconds() * 1000.0;
}

// The ID must exist in the tree, because the faders are built on a reference.
juce::RangedAudioParameter& gainParameter (juce::AudioProcessorValueTreeState& state, const char* id)
{
    auto* p = state.getParameter (id);
    jassert (p != nullptr);
    return *p;
}
} // namespace

IoPanel::IoPanel (juce::AudioProcessorValueTreeState& s, PeakMeter& inputMeter, PeakMeter& outputMeter)
    : state (s),
      inFader ("In", gainParameter (s, ids::inGain), inputMeter, palette().controlOn),
      outFader ("Out", gainParameter (s, ids::outGain), outputMeter, palette().controlOn)
{
    const std::pair<ToggleButton*, const char*> buttons[] = {
        { &deltaButton, ids::delta }, { &linkButton, ids::ioLink }, { &autoGainButton, ids::autoGain }
    };
    // The attachments are declared after the buttons in the class, so they are destroyed first,
    // while the buttons they listen to still exist.
    deltaAttachment = std::make_unique<Attachment> (state, ids::delta, deltaButton);
    linkAttachment = std::make_unique<Attachment> (state, ids::ioLink, linkButton);
    autoGainAttachment = std::make_unique<Attachment> (state, ids::autoGain, autoGainButton);

    // The offset is read afresh at every use, so a Link or inGain change shows at the next repaint.
    outFader.toDisplay = [this] (float outDb) { return outDb - linkOffset(); };
    // Must stay the exact inverse of toDisplay. With Link on, inGain 6 and outGain -3 show as -9;
    // setting the fader to -12 stores -6.
    outFader.fromDisplay = [this] (float shownDb) { return shownDb + linkOffset(); };
    outFader.repaint();

    for (const auto& [button, id] : buttons)
    {
        button->parameterId = id;
        button->setClickingTogglesState (true);
        addAndMakeVisible (*button);
    }
    deltaButton.setTooltip ("Delta: plays only what Quorvel adds or removes.");
    linkButton.setTooltip ("Link: the output gain follows the input gain inversely, so the level stays the same.");
    autoGainButton.setTooltip ("Auto Gain: keeps the output as loud as the input, for a fair comparison.");

    inFader.meterOnLeft = true;
    addAndMakeVisible (inFader);
    addAndMakeVisible (outFader);
}

IoPanel::~IoPanel() = default;

float IoPanel::linkOffset() const
{
    const auto* link = state.getRawParameterValue (ids::ioLink);
    const auto* inGain = state.getRawParameterValue (ids::inGain);
    return link != nullptr && inGain != nullptr && link->load() >= 0.5f ? inGain->load() : 0.0f;
}

void IoPanel::visibilityChanged()
{
    if (isVisible())
    {
        startMotion();
        return;
    }
    // Hiding during a slide must not leave the panel faint or shifted. A clock that still runs
    // finds revealing false and does nothing.
    revealing = false;
    setAlpha (1.0f);
    setTransform ({});
}

void IoPanel::startMotion()
{
    const float from = revealing ? revealAmount : 0.0f;
    revealing = true;
    // Dates the start back to suit the amount already reached, so a restarted reveal goes on from
    // there: if that amount belongs to 80 ms, the start lies 80 ms ago.
    revealStartMs = nowMs() - panelRevealElapsedFor (from);
    if (clock == nullptr)
        clock = std::make_unique<FrameClock> (*this, [this] (double) { stepReveal(); });
    // The first step runs at once, so the panel is not painted in its resting place before the
    // first tick.
    stepReveal();
}

void IoPanel::stepReveal()
{
    if (! revealing)
        return;

    const double elapsed = nowMs() - revealStartMs;
    revealAmount = panelRevealAmount (elapsed);
    setAlpha (panelRevealOpacity (revealAmount));
    // A transform shifts the panel without changing its bounds, so the faders are not laid out
    // again for each frame.
    setTransform (juce::AffineTransform::translation (panelRevealOffsetX (revealAmount), 0.0f));

    if (elapsed >= panelRevealMs)
        endMotion();
}

void IoPanel::endMotion()
{
    revealing = false;
    revealAmount = 1.0f;
    setAlpha (1.0f);
    setTransform ({});
    // The slide also painted outside the panel's final bounds, an area that only the parent can
    // repaint.
    if (auto* parent = getParentComponent())
        parent->repaint (getBounds().expanded (4));

    // Never from inside the clock's own callback: a later message-loop turn deletes it.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<IoPanel> (this)]
    {
        // The panel may be gone by now, or a new reveal may have begun and taken over the existing
        // clock, which must then stay.
        if (auto* panel = safe.getComponent(); panel != nullptr && ! panel->revealing)
            panel->clock.reset();
    });
}

void IoPanel::paint (juce::Graphics& g)
{
    drawPanel (g, getLocalBounds().toFloat(), 0.0f);
}

void IoPanel::resized()
{
    const auto l = layoutIoPanel (getWidth(), getHeight());
    inFader.setBounds (l.inFader);
    outFader.setBounds (l.outFader);
    deltaButton.setBounds (l.delta);
    linkButton.setBounds (l.link);
    autoGainButton.setBounds (l.autoGain);
}

} // namespace quorvel::ui
