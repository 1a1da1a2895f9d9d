#pragma once

#include "ui/look/HoverAnimator.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel::ui
{

/** The header of a rack column or EQ tile: the name at the left and an on/off switch in the rightmost
    32 px. Only the switch takes presses; the rest falls through to the parent, and a drag that starts
    on the switch is handed to the parent without toggling it. Used as HostMenuButton<ModulePill>. */
class ModulePill : public juce::Button
{
public:
    ModulePill (const juce::String& name, juce::Colour colour);
    ~ModulePill() override;

    /** Width of the switch area at the right end that takes presses. */
    static constexpr int switchWidth = 32;

    /** The accent colour of the switch thumb when on. */
    juce::Colour colour;
    HoverAnimator hover;
    /** 0 off, 1 on; follows the toggle state from any source at the next paint. */
    HoverAnimator power;

    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;

protected:
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    void buttonStateChanged() override;

private:
    float shownState = -1.0f;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulePill)
};

} // namespace quorvel::ui
