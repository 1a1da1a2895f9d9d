#pragma once

#include <juce_core/juce_core.h>

namespace quorvel
{
/** Writes the bytes to a hidden temporary file beside target, checks that every byte reached the disk,
    then moves it over target. Returns false, leaving any old target untouched, when anything fails. */
bool writeFileAtomically (const juce::File& target, const void* data, size_t numBytes);

/** The same for text, written as UTF-8 without a byte-order mark. */
bool writeFileAtomically (const juce::File& target, const juce::String& text);
} // namespace quorvel
