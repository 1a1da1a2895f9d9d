/*
 * Declares the parameter layout and holds the name lists for the equaliser bands' two choice
 * parameters.
 */
#pragma once

#include "engine/ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace quorvel
{
/** The 99 host-visible parameters, in the host's order. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

// 7 general, 36 for each of the two equalisers, 7 noise, 6 saturation, 4 crusher and 3 transient
// parameters; it must change together with the layout.
constexpr int numParameters = 99;

// A saved type is an index into this list, so entries must keep their places.
inline const juce::StringArray& eqTypeNames()
{
    static const juce::StringArray names { "Low Cut", "Low Shelf", "Bell", "Tilt", "High Shelf", "High Cut" };
    return names;
}

inline const juce::StringArray& eqSlopeNames()
{
    static const juce::StringArray names { "6 dB/oct",  "12 dB/oct", "18 dB/oct", "24 dB/oct", "30 dB/oct",
                                           "36 dB/oct", "48 dB/oct", "72 dB/oct", "96 dB/oct" };
    return names;
}
} // namespace quorvel
