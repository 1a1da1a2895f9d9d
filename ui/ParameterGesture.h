#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace quorvel::ui
{

/** Sets the slider to value as one complete host gesture (begin, value, end), so that touch
    automation and host undo see the edit. A non-finite value writes nothing; returns whether it was written. */
bool setValueAsGesture (juce::Slider& slider, double value);

/** Writes value, in the parameter's units, through the attachment as one complete gesture. A
    non-finite value writes nothing; returns whether it was written. */
bool setValueAsGesture (juce::ParameterAttachment& attachment, float value);

/** Writes value as part of the gesture that the caller began on the attachment. A non-finite value
    writes nothing; returns whether it was written. */
bool setValueInGesture (juce::ParameterAttachment& attachment, float value);

} // namespace quorvel::ui
