#pragma once

#include <juce_core/juce_core.h>

namespace quorvel
{
/** The outcome of reading a whole file under a cap. */
enum class CappedRead
{
    ok,
    /** Missing, unreadable, or not a regular file (a FIFO or device, also through a link). */
    failed,
    /** More than the cap, however the file's size read before. */
    tooLarge
};

/** Reads the whole file into data when it is a regular file (a link to one is followed) of at most
    maxBytes, never reading more than maxBytes + 1 and never waiting for a writer. */
CappedRead readRegularFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& data);

/** True when the file, after links, is a regular file. */
bool isRegularFile (const juce::File& file);

/** Reads the stream to its end into data unless it holds more than maxBytes; reads at most maxBytes + 1. */
CappedRead readCapped (juce::InputStream& in, juce::int64 maxBytes, juce::MemoryBlock& data);
} // namespace quorvel
