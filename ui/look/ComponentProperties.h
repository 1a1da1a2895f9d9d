#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel::ui::property
{

/** Draw a focus ring while the control has keyboard focus. */
inline const juce::Identifier focusRing { "focusRing" };
/** The slider's value is drawn from the middle of its range. */
inline const juce::Identifier bipolar { "bipolar" };
/** The control's value marks are drawn in the inactive colour. */
inline const juce::Identifier inactive { "inactive" };
/** The linear slider draws nothing; its owner paints the value. */
inline const juce::Identifier valueField { "valueField" };
/** An accented text button. */
inline const juce::Identifier primary { "primary" };
/** Popup menus opened from inside this component open inside it. */
inline const juce::Identifier popupHost { "popupHost" };
/** Set on popup-menu windows, so that a submenu opens beside the menu it came from. */
inline const juce::Identifier menuWindowMark { "menuWindowMark" };
/** The parameter ID of a control, for hints and the host's parameter menu. */
inline const juce::Identifier hintParam { "hintParam" };

/** A boolean property of a component; an absent one reads false. */
inline bool isSet (const juce::Component& c, const juce::Identifier& name)
{
    return (bool) c.getProperties().getWithDefault (name, false);
}

} // namespace quorvel::ui::property
