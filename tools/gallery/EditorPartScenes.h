#pragma once

#include "ui/look/LookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace gallery
{
/** The input/output panel (plain and linked), the status line with a hint and with the version, a
    notice and an error toast, the about overlay and the bypass veil, at 100 % and 150 % into
    <prefix><name>-<size>.png. Returns the number of files that could not be written. */
int writeEditorPartScenes (juce::AudioProcessorValueTreeState& tree, quorvel::ui::LookAndFeel& lf, const juce::File& folder,
                           const juce::String& prefix);
} // namespace gallery
