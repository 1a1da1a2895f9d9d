#pragma once

#include <juce_core/juce_core.h>

namespace quorvel
{

/** An offered update, read from the maker's manifest. A plain copyable record. */
struct UpdateInfo
{
    /** The record read from manifest text; empty for text that is not a manifest. Links may be
        file:// addresses only when allowFileLinks is set (the manifest itself came from a file). */
    static UpdateInfo parse (const juce::String& json, bool allowFileLinks);

    /** A version and a download address that may be opened. */
    bool isValid() const;

    /** The offered version: at most 32 of the characters 0-9 A-Z a-z . + - */
    juce::String version;
    juce::String downloadUrl;
    /** Empty when the manifest gave no address that may be opened. */
    juce::String changelogUrl;
    /** Up to 5 notes of at most 120 characters each, each on one line: line breaks read as spaces. */
    juce::StringArray notes;
};

/** -1, 0 or +1 as version a is older than, equal to or newer than b, comparing the leading integers
    of their dot-separated parts; a missing part or one without digits counts as 0. */
int compareVersions (const juce::String& a, const juce::String& b);

/** The deepest nesting of arrays and objects that a manifest may have: the framework's JSON reader
    recurses once per level with no limit of its own, on whatever stack the caller has. */
inline constexpr int maxManifestDepth = 16;

/** Whether the JSON text opens more than maxDepth arrays or objects inside one another, as the
    framework's JSON reader would see them: brackets inside strings, single- or double-quoted and
    with backslash escapes, do not count. */
bool jsonNestsDeeperThan (const juce::String& json, int maxDepth);

} // namespace quorvel
