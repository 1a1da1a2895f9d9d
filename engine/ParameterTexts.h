#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace quorvel
{
/** Value texts of the float parameters. Every function is pure and safe on any thread. */
juce::AudioParameterFloatAttributes decibels();
juce::AudioParameterFloatAttributes signedDecibels();
juce::AudioParameterFloatAttributes percent();
juce::AudioParameterFloatAttributes hertz();
juce::AudioParameterFloatAttributes twoDecimals();
juce::AudioParameterFloatAttributes milliseconds();
juce::AudioParameterFloatAttributes crushBalanceText();
juce::AudioParameterFloatAttributes crushFilterText();

/** Continuous range with n -> start * (end / start)^n; values are clamped before the logarithm. */
juce::NormalisableRange<float> logRange (float start, float end);

/** The framework's reading of typed text: the leading number, 0 when there is none. */
float leadingNumber (const juce::String& text);

/** Wraps a text parser so that it always yields a finite value inside [start, end];
    a text that reads as not-a-number gives fallback. */
std::function<float (const juce::String&)> boundedParser (std::function<float (const juce::String&)> parse,
                                                          float start, float end, float fallback);
} // namespace quorvel
