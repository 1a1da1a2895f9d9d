#pragma once

#include "ui/look/HoverAnimator.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel::ui
{

/** A button drawn as a 12 px line icon that fades between its idle and hover colours and shows onColour
    while its toggle state is on. A click turns the toggle state over, then runs the click action. */
class IconButton : public juce::Button
{
public:
    enum Icon
    {
        power = 0,
        menu = 2,
        ioPanel = 3,
        pencil = 4
    };

    IconButton (const juce::String& name, int iconId, juce::Colour onColour);
    ~IconButton() override;

    /** Which icon: 0 power, 2 menu, 3 input/output panel, 4 pencil. */
    int iconId;
    /** Colour of the icon while toggled on. */
    juce::Colour onColour;
    /** Draw onColour as it is, never greyed while the editor is grey. */
    bool keepColour = false;
    /** Sit on a small dark chip while on, with the light idle colours meant for dark plots. */
    bool chipStyle = false;
    /** The hover fade, 0.12 s. */
    HoverAnimator hover;

protected:
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    void buttonStateChanged() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconButton)
};

/** The icon button of on/off toggles: always the power icon. */
class PowerButton : public IconButton
{
public:
    PowerButton (const juce::String& name, juce::Colour onColour);
};

/** A text button drawn as a link, underlined under the mouse. */
class TextLink : public juce::Button
{
public:
    /** The link's text starts as its name. */
    explicit TextLink (const juce::String& name) : juce::Button (name) { setMouseClickGrabsKeyboardFocus (false); }

protected:
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
};

} // namespace quorvel::ui
