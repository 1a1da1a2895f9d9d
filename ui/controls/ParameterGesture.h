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

/** The parameter's value in its own units (its normalised value clamped to 0..1); 0 for a null one. */
float readParamValue (const juce::RangedAudioParameter* parameter);

/** One complete host gesture (begin, value, end) writing value, in the parameter's units, snapped and
    clamped by its range. A null parameter or a non-finite value writes nothing; returns whether it was written. */
bool writeParamGesture (juce::RangedAudioParameter* parameter, float value);

/** Writes value, in the parameter's units, inside a gesture the caller began. A null parameter or a
    non-finite value writes nothing. */
bool writeParamInGesture (juce::RangedAudioParameter* parameter, float value);

} // namespace quorvel::ui
