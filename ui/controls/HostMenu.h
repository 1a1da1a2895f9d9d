#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace quorvel::ui
{

/** Shows the host's context menu of the parameter with the given ID at the mouse position, when the
    host offers one: the component must lie inside the plug-in's editor, and the host's menu must hold
    at least one item. Returns whether the menu was shown. Message thread. */
bool showHostMenu (juce::Component& component, const juce::String& parameterId);

} // namespace quorvel::ui
