#pragma once

#include <juce_core/juce_core.h>

namespace quorvel
{
/** What a preset command tells the user: nothing, a confirmation or a failure, as one line. */
struct PresetReport
{
    enum class Kind { none, notice, error };

    Kind kind = Kind::none;
    juce::String text;

    static PresetReport notice (const juce::String& text) { return { Kind::notice, text }; }
    static PresetReport error (const juce::String& text) { return { Kind::error, text }; }
};
} // namespace quorvel
