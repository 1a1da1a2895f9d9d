#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace quorvel
{
/** A deep copy of tree whose uiScale is that of from (removed when from has none), so that loading
    a preset never changes the interface size. */
juce::ValueTree carryUiScale (const juce::ValueTree& tree, const juce::ValueTree& from);

/** Makes an upgraded state from outside fit to apply, in place: removes every ABSlots child and the
    defaultSource property (which only the Default preset file may hold), gives every child whose id
    names one of the parameters a finite value inside that parameter's range (the default when the
    value is not finite), and adds a child holding the current value for each parameter that has none,
    so that it keeps that value. */
void sanitiseState (juce::ValueTree& tree, const juce::Array<juce::AudioProcessorParameter*>& parameters);

/** A PARAM child holding the parameter id and value. */
juce::ValueTree makeParam (const juce::String& id, double value);

/** Sets the value of every child with the parameter's id, adding a PARAM child when there is none. */
void setParameterValueInState (juce::ValueTree& tree, const juce::String& id, double value);
} // namespace quorvel
