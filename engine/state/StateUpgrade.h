#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace quorvel
{
/** Earlier state or preset content made current: the earlier root name, the earlier EQ Q scale, the
    missing saturation tone and noise length, and an out-of-range noise tone. Pure: the argument is
    never modified, and a tree that is already current comes back sharing its data. */
juce::ValueTree upgradeState (const juce::ValueTree& tree);

/** Adds satTone when missing: 0 dB for Tube, the level a Tape drive used to lose for Tape. */
juce::ValueTree migrateSaturationTone (const juce::ValueTree& tree);

/** Adds noiseLength 0 when missing. */
juce::ValueTree addMissingNoiseLength (const juce::ValueTree& tree);
} // namespace quorvel
