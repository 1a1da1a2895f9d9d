#pragma once

#include "ui/controls/HostMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel::ui
{

/** A button of type T whose right-clicks open the host's menu for parameterId instead of clicking,
    toggling or dragging the button; with an empty parameterId a right-click does nothing at all. */
template <typename T>
class HostMenuButton : public T
{
public:
    template <typename... Args>
    explicit HostMenuButton (Args&&... args) : T (std::forward<Args> (args)...)
    {
        // Tab reaches the button; a click must not leave Return and Space on it.
        T::setMouseClickGrabsKeyboardFocus (false);
    }

    /** The ID of the parameter that the button stands for; empty until the owner sets it. */
    juce::String parameterId;

    void mouseDown (const juce::MouseEvent& e) override
    {
        rightPressed = e.mods.isPopupMenu();
        if (! rightPressed)
            T::mouseDown (e);
        else if (parameterId.isNotEmpty())
            showHostMenu (*this, parameterId);
    }

    void mouseDrag (const juce::MouseEvent& e) override
    {
        if (! rightPressed)
            T::mouseDrag (e);
    }

    void mouseUp (const juce::MouseEvent& e) override
    {
        if (! rightPressed)
            T::mouseUp (e);
    }

private:
    // Stays set until the next press, so the rest of a right-click never reaches T.
    bool rightPressed = false;
};

} // namespace quorvel::ui
