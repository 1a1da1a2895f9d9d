#include "ui/update/UpdateInfo.h"

#include "ui/update/UpdateAddress.h"

namespace quorvel
{
namespace
{
constexpr int maxVersionLength = 32;
constexpr int maxNotes = 5;
constexpr int maxNoteLength = 120;

juce::String stringValue (const juce::var& v)
{
    return v.isString() ? v.toString().trim() : juce::String();
}

juce::String versionValue (const juce::var& v)
{
    const bool isNumber = v.isInt() || v.isInt64() || v.isDouble();
    const auto text = v.isString() || isNumber ? v.toString().trim() : juce::String();

    if (text.length() > maxVersionLength
        || ! text.containsOnly ("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.+-"))
        return {};
    return text;
}

juce::StringArray noteCandidates (const juce::var& v)
{
    juce::StringArray candidates;
    if (const auto* array = v.getArray())
    {
        for (const auto& element : *array)
            if (element.isString())
                candidates.add (element.toString());
    }
    else if (v.isString())
    {
        candidates.addLines (v.toString());
    }
    return candidates;
}

// A note is one paragraph: a line break inside it, in any of the forms a text layout breaks at,
// reads as a space, so that a note's height follows only its length.
juce::String withLineBreaksAsSpaces (const juce::String& note)
{
    static const auto breaks = juce::String ("\r\n\v\f") + juce::String::charToString (0x85)
                               + juce::String::charToString (0x2028) + juce::String::charToString (0x2029);
    static const auto spaces = juce::String::repeatedString (" ", breaks.length());
    return note.replaceCharacters (breaks, spaces);
}

// The leading integer of a version part, as its sign and its digits without leading zeros, so that
// parts of any length compare without overflow.
struct VersionNumber
{
    explicit VersionNumber (const juce::String& part)
    {
        auto p = part.getCharPointer();
        p.incrementToEndOfWhitespace();
        if (*p == '-' || *p == '+')
            negative = p.getAndAdvance() == '-';
        while (*p == '0')
            ++p;
        while (juce::CharacterFunctions::isDigit (*p))
            digits += p.getAndAdvance();
        if (digits.isEmpty())
            negative = false;
    }

    int compareMagnitude (const VersionNumber& other) const
    {
        if (digits.length() != other.digits.length())
            return digits.length() < other.digits.length() ? -1 : 1;
        const auto c = digits.compare (other.digits);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }

    int compare (const VersionNumber& other) const
    {
        if (negative != other.negative)
            return negative ? -1 : 1;
        return negative ? -compareMagnitude (other) : compareMagnitude (other);
    }

    bool negative = false;
    juce::String digits;
};
} // namespace

UpdateInfo UpdateInfo::parse (const juce::String& json, bool allowFileLinks)
{
    UpdateInfo info;
    if (jsonNestsDeeperThan (json, maxManifestDepth))
        return info;

    const auto root = juce::JSON::parse (json);
    if (root.getDynamicObject() == nullptr)
        return info;

    info.version = versionValue (root["version"]);

    const auto windows = stringValue (root["downloadWindows"]);
    const auto fallback = stringValue (root["url"]);
    if (isOpenableLink (windows, allowFileLinks))
        info.downloadUrl = windows;
    else if (isOpenableLink (fallback, allowFileLinks))
        info.downloadUrl = fallback;

    const auto changelog = stringValue (root["changelogUrl"]);
    if (isOpenableLink (changelog, allowFileLinks))
        info.changelogUrl = changelog;

    for (const auto& candidate : noteCandidates (root["notes"]))
    {
        const auto note = withLineBreaksAsSpaces (candidate).trim();
        if (note.isNotEmpty() && info.notes.size() < maxNotes)
            info.notes.add (note.substring (0, maxNoteLength));
    }
    return info;
}

bool UpdateInfo::isValid() const
{
    return version.isNotEmpty() && (isSecureWebAddress (downloadUrl) || isFileAddress (downloadUrl));
}

int compareVersions (const juce::String& a, const juce::String& b)
{
    const auto partsA = juce::StringArray::fromTokens (a, ".", "");
    const auto partsB = juce::StringArray::fromTokens (b, ".", "");

    for (int i = 0; i < juce::jmax (partsA.size(), partsB.size()); ++i)
        if (const auto c = VersionNumber (partsA[i]).compare (VersionNumber (partsB[i])); c != 0)
            return c;
    return 0;
}

bool jsonNestsDeeperThan (const juce::String& json, int maxDepth)
{
    // The framework's reader takes strings in either quote, each ended only by its own quote and
    // with a backslash escaping the next character; brackets inside them do not nest.
    int depth = 0;
    juce::juce_wchar quote = 0;

    for (auto p = json.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (quote != 0)
        {
            if (c == '\\' && ! p.isEmpty())
                ++p;
            else if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
        {
            quote = c;
        }
        else if (c == '[' || c == '{')
        {
            if (++depth > maxDepth)
                return true;
        }
        else if (c == ']' || c == '}')
        {
            // Closing more than was opened never earns room for deeper levels later.
            depth = juce::jmax (0, depth - 1);
        }
    }
    return false;
}

} // namespace quorvel
