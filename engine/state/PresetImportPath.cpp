#include "engine/state/PresetImportPath.h"

namespace quorvel
{
namespace
{
    bool hasControlCharacter (const juce::String& part)
    {
        for (auto c = part.getCharPointer(); ! c.isEmpty(); ++c)
            if (*c < 32 || *c == 127)
                return true;
        return false;
    }

    bool isDeviceName (const juce::String& part)
    {
        // Windows opens a device for these names whatever extension follows, and ignores trailing spaces.
        // It counts the superscript digits one to three (U+00B9, U+00B2, U+00B3) as port numbers too.
        const auto base = part.upToFirstOccurrenceOf (".", false, false).trimEnd().toUpperCase();
        if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL")
            return true;
        const auto digit = base[3];
        return base.length() == 4 && (base.startsWith ("COM") || base.startsWith ("LPT"))
               && ((digit >= '1' && digit <= '9') || digit == 0xb9 || digit == 0xb2 || digit == 0xb3);
    }

    bool isLegalOnWindows (const juce::String& part)
    {
        // ':' would name an alternate data stream or, in the first part, a drive.
        return ! part.containsAnyOf (":<>\"|?*") && ! part.endsWithChar ('.') && ! part.endsWithChar (' ')
               && ! isDeviceName (part);
    }

    bool isLegalPart (const juce::String& part, bool windowsRules)
    {
        return part != ".." && ! part.startsWithChar ('.') && part.length() <= maxImportPartLength
               && ! hasControlCharacter (part) && (! windowsRules || isLegalOnWindows (part));
    }
} // namespace

juce::File resolveImportTarget (const juce::File& folder, const juce::String& name, bool windowsRules)
{
    if (folder == juce::File())
        return {};

    juce::StringArray parts;
    parts.addTokens (name.replaceCharacter ('\\', '/'), "/", {});
    parts.removeEmptyStrings (false);

    if (parts.isEmpty() || parts.size() > maxImportPathParts || parts[0] == "__MACOSX")
        return {};

    // The last part is checked as it will be written, with its extension forced.
    const auto last = parts[parts.size() - 1];
    parts.set (parts.size() - 1, (last.containsChar ('.') ? last.upToLastOccurrenceOf (".", false, false) : last)
                                     + ".quorvelpreset");
    for (const auto& part : parts)
        if (! isLegalPart (part, windowsRules))
            return {};

    // The framework joins "~..." (Linux) or "X:..." (Windows) as an absolute path, so the result is
    // checked as a path, not as text: a sibling folder such as "Quorvel2" shares the prefix.
    const auto target = folder.getChildFile (parts.joinIntoString ("/"));
    return target.isAChildOf (folder) ? target : juce::File();
}
} // namespace quorvel
