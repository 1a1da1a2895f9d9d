#pragma once

#include <juce_core/juce_core.h>

namespace quorvel
{

/** An https:// address with a host, made only of the characters RFC 3986 allows. */
bool isSecureWebAddress (const juce::String& address);

/** A file:// address made only of the characters RFC 3986 allows. */
bool isFileAddress (const juce::String& address);

/** Whether a link taken from a manifest may be opened: https, or file:// when allowFile is set. */
bool isOpenableLink (const juce::String& address, bool allowFile);

/** The address a redirect's Location header leads to from base: absolute, scheme-relative,
    origin-relative or relative to base's folder. */
juce::String resolveRedirect (const juce::String& base, const juce::String& location);

/** The program and arguments that open a link on this system without a shell (xdg-open on Linux);
    empty when the link may not be opened or this system launches links otherwise. */
juce::StringArray linkLaunchCommand (const juce::String& address, bool allowFile);

/** Opens a checked link in the default browser: xdg-open with an argument list on Linux, the
    framework's launch on other systems, only for https there. False when it was refused. */
bool openLink (const juce::String& address, bool allowFile);

} // namespace quorvel
