#pragma once

#include "engine/dsp/PeakMeter.h"
#include "ui/look/FrameClock.h"
#include "ui/controls/GainFader.h"
#include "ui/controls/HostMenuButton.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace quorvel::ui
{

/** The input/output panel: the In and Out gain faders with their meters, and the Delta, Link and Auto
    Gain toggles. While Link is on the Out fader shows and sets the gain applied after the link,
    outGain - inGain. Slides in and fades up over 220 ms whenever it becomes visible. */
class IoPanel : public juce::Component
{
public:
    IoPanel (juce::AudioProcessorValueTreeState& state, PeakMeter& inputMeter, PeakMeter& outputMeter);
    ~IoPanel() override;

    /** The eased progress of the reveal, 1 once it has ended. */
    float getRevealAmount() const noexcept { return revealAmount; }
    /** Whether a reveal is under way. */
    bool isRevealing() const noexcept { return revealing; }
    /** Whether a frame clock exists (it is released after a completed reveal). */
    bool hasFrameClock() const noexcept { return clock != nullptr; }

    GainFader& getInFader() noexcept { return inFader; }
    GainFader& getOutFader() noexcept { return outFader; }

    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    using ToggleButton = HostMenuButton<juce::TextButton>;
    using Attachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    void startMotion();
    void stepReveal();
    void endMotion();
    float linkOffset() const;

    juce::AudioProcessorValueTreeState& state;
    std::unique_ptr<FrameClock> clock;
    double revealStartMs = 0.0;
    bool revealing = false;
    float revealAmount = 1.0f;
    GainFader inFader, outFader;
    ToggleButton deltaButton { "Delta" }, linkButton { "Link" }, autoGainButton { "Auto Gain" };
    std::unique_ptr<Attachment> deltaAttachment, linkAttachment, autoGainAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IoPanel)
};

} // namespace quorvel::ui
