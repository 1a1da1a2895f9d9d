#pragma once

#include "ui/controls/WheelStep.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quorvel::ui
{

/** The band panel's type button: draws the icon of the band's type, opens a menu of the six types on
    a press and steps through them with the wheel. It reports the choice through onChange and never
    writes the parameter itself. */
class ShapePicker : public juce::Component, public juce::SettableTooltipClient
{
public:
    explicit ShapePicker (juce::RangedAudioParameter* typeParameter);

    /** The band's type, 0..5. */
    int currentType() const;
    bool isMenuOpen() const noexcept { return menuOpen; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;

    /** Called with the chosen type. */
    std::function<void (int)> onChange;

private:
    juce::RangedAudioParameter* typeParam = nullptr;
    WheelState wheel;
    bool menuOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapePicker)
};

} // namespace quorvel::ui
