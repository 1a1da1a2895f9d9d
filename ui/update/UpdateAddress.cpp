#include "ui/update/UpdateAddress.h"

#include "ui/platform/ChildReaper.h"

namespace quorvel
{
namespace
{
bool isUriCharacter (juce::juce_wchar c)
{
    if (c >= 0x80)
        return false;

    return juce::CharacterFunctions::isLetterOrDigit (c)
           || juce::String ("-._~:/?#[]@!$&'()*+,;=").containsChar (c);
}

// Only what RFC 3986 allows, with every % starting a two-digit escape: no blanks, quotes, backslashes
// or controls that a launcher could read as something other than one address.
bool hasOnlyUriCharacters (const juce::String& address)
{
    for (auto p = address.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (c == '%')
        {
            for (int i = 0; i < 2; ++i)
                if (p.isEmpty() || juce::CharacterFunctions::getHexDigitValue (p.getAndAdvance()) < 0)
                    return false;
        }
        else if (! isUriCharacter (c))
        {
            return false;
        }
    }
    return true;
}

juce::String origin (const juce::String& address)
{
    const auto start = address.indexOf ("://");
    if (start < 0)
        return {};

    const auto end = address.indexOfAnyOf ("/?#", start + 3);
    return end < 0 ? address : address.substring (0, end);
}
} // namespace

bool isSecureWebAddress (const juce::String& address)
{
    if (! address.startsWithIgnoreCase ("https://") || ! hasOnlyUriCharacters (address))
        return false;

    const auto host = origin (address).substring (8).fromLastOccurrenceOf ("@", false, false);
    return host.upToFirstOccurrenceOf (":", false, false).isNotEmpty();
}

bool isFileAddress (const juce::String& address)
{
    return address.startsWithIgnoreCase ("file://") && hasOnlyUriCharacters (address);
}

bool isOpenableLink (const juce::String& address, bool allowFile)
{
    return isSecureWebAddress (address) || (allowFile && isFileAddress (address));
}

juce::String resolveRedirect (const juce::String& base, const juce::String& location)
{
    const auto target = location.trim();

    if (target.isEmpty())
        return {};
    if (target.startsWith ("//"))
        return base.upToFirstOccurrenceOf ("//", false, false) + target;
    if (target.contains ("://") && ! target.substring (0, target.indexOf ("://")).containsAnyOf ("/?#"))
        return target;
    if (target.startsWithChar ('/'))
        return origin (base) + target;

    const auto path = base.upToFirstOccurrenceOf ("?", false, false).upToFirstOccurrenceOf ("#", false, false);
    const auto folder = path.length() > origin (base).length() ? path.upToLastOccurrenceOf ("/", true, false)
                                                                : path + "/";
    return folder + target;
}

juce::StringArray linkLaunchCommand (const juce::String& address, bool allowFile)
{
   #if JUCE_LINUX || JUCE_BSD
    if (isOpenableLink (address, allowFile))
        return { "xdg-open", address };
   #else
    juce::ignoreUnused (address, allowFile);
   #endif
    return {};
}

bool openLink (const juce::String& address, bool allowFile)
{
   #if JUCE_LINUX || JUCE_BSD
    // The framework's own launch hands the address to /bin/sh unescaped; an argument list never
    // meets a shell.
    const auto command = linkLaunchCommand (address, allowFile);
    return ! command.isEmpty() && ChildReaper::getInstance()->launch (command);
   #else
    // Elsewhere the framework's launch reaches the system's shell execution, which runs a program
    // named by a file or share address: only checked https addresses go there.
    juce::ignoreUnused (allowFile);
    return isSecureWebAddress (address) && juce::URL (address).launchInDefaultBrowser();
   #endif
}

} // namespace quorvel
