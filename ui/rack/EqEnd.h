#pragma once

#include "engine/EqBandParameters.h"
#include "ui/controls/HostMenuButton.h"
#include "ui/look/HoverAnimator.h"
#include "ui/rack/ModulePill.h"
#include "ui/graph/BandResponse.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <vector>

namespace quorvel::ui
{

/** The tile of one equaliser at an end of the rack: its on switch, an accent bar and a miniature of the
    summed band response, polled from the band parameters every 66 ms. A click selects the EQ. */
class EqEnd : public juce::Component, public juce::Timer
{
public:
    EqEnd (juce::AudioProcessorValueTreeState& state, const char* idPrefix, int index, const juce::String& title);
    ~EqEnd() override;

    /** Marks the EQ as the selected rack item; repaints when it changed. */
    void setSelected (bool shouldBeSelected);
    bool isSelected() const noexcept { return selected; }

    /** The summed response in dB at a frequency of the bands that are on and not bypassed, at 48 kHz. */
    float responseAt (float frequency);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    /** One poll of the band values; repaints when any changed. */
    void timerCallback() override;

    /** Called with the rack item index when the tile is clicked. */
    std::function<void (int)> onClick;

    HoverAnimator hover;
    HoverAnimator power;
    const int index;
    const juce::String title;
    HostMenuButton<ModulePill> pill;

    static constexpr int pollMs = 66;

private:
    /** Five bands of On, Byp, Type, Freq, Gain, Q, Slope. */
    using BandValues = std::array<float, 35>;
    BandValues readBandValues() const;
    void updateResponse();

    juce::AudioProcessorValueTreeState& state;
    const char* idPrefix;
    std::array<quorvel::EqBandParameters, 5> bands;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> attachment;
    std::vector<float> lastValues;
    BandResponse response;
    bool selected = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqEnd)
};

} // namespace quorvel::ui
