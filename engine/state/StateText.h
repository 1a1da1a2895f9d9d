#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace quorvel
{
/** Limits on state text from outside (host blobs, preset files). A real state is a few kilobytes,
    about a hundred elements, two levels deep; anything far beyond is refused before parsing, because
    the framework's parser and tree conversion recurse once per level. */
inline constexpr int maxStateTextBytes = 1 << 20;
inline constexpr int maxStateElements = 10000;
inline constexpr int maxStateDepth = 32;

/** True when the bytes are UTF-8 as RFC 3629 has it: shortest forms only, no surrogates, nothing
    above U+10FFFF. */
bool isValidUtf8 (const char* text, size_t length);

/** True when the text is one XML element in the plain form that value trees are written in
    (elements, quoted attributes, the standard and numeric character references, comments and
    processing instructions; no DTD, no CDATA), within the limits above. */
bool isSafeStateText (const juce::String& text);

/** The root element of state or preset text; null when the text is not safe or does not parse. */
std::unique_ptr<juce::XmlElement> parseStateXml (const juce::String& text);

/** The value tree of state or preset text; an invalid tree when it does not parse. */
juce::ValueTree parseStateTree (const juce::String& text);

/** The root element of a host blob: "VC2!", a little-endian length n > 0, then UTF-8 text of which
    the first min(n, size - 8) bytes are read. Null for anything else. */
std::unique_ptr<juce::XmlElement> parseStateBlob (const void* data, int sizeInBytes);

/** The tree in the preset text form: declaration, empty line, two-space indents, CR LF line ends;
    empty when the tree is invalid. */
juce::String formatStateText (const juce::ValueTree& tree);

/** A state or preset file's text; empty when it cannot be read, is not a regular file, or is larger
    than any state (however large it said it was). */
juce::String readStateFile (const juce::File& file);
} // namespace quorvel
