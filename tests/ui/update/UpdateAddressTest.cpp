/*
 * Pins down which addresses may be opened, how they are handed to the system and how redirects are
 * resolved. isSecureWebAddress and isOpenableLink judge an address by its scheme, host and
 * characters, linkLaunchCommand builds an argument list for an accepted one, and openLink reports
 * false for a refused one. resolveRedirect is separate: it works out where a redirect points
 * without judging whether that target may be opened.
 */
#include "ui/update/UpdateAddress.h"

#include <gtest/gtest.h>

namespace quorvel
{
namespace
{
TEST (UpdateAddress, OnlyHttpsOrAllowedFileAddressesOfUriCharactersOpen)
{
    struct Case
    {
        const char* address;
        bool web;
        bool withFiles;
    } cases[] = {
        { "https://example.test/download?os=win&v=1.2#top", true, true },
        { "HTTPS://EXAMPLE.TEST/", true, true },
        { "https://user@example.test:8443/a", true, true },
        { "https://a.test/it's(1)!*;=,+$~", true, true },
        { "file:///tmp/quorvel.zip", false, true },
        { "File:///tmp/quorvel.zip", false, true },
        { "http://example.test/", false, false },
        { "ftp://example.test/", false, false },
        { "javascript:alert(1)", false, false },
        { "\\\\server\\share\\setup.exe", false, false },
        { "file://server/share/setup.exe\"", false, false },
        { "https:///nohost", false, false },
        { "https://", false, false },
        { "https://:443/", false, false },
        { "https://a.test/\"; rm -rf ~; \"", false, false },
        { "https://a.test/`reboot`", false, false },
        { "https://a.test/a\\b", false, false },
        { "https://a.test/a\nb", false, false },
        { "https://a.test/<script>", false, false },
        { "https://a.test/%zz", false, false },
        { "https://a.test/%2", false, false },
        { " https://a.test/", false, false },
        { "", false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.address);
        EXPECT_EQ (isSecureWebAddress (c.address), c.web);
        // Without file addresses the link check has to agree with the https check in each case.
        EXPECT_EQ (isOpenableLink (c.address, false), c.web);
        EXPECT_EQ (isOpenableLink (c.address, true), c.withFiles);
    }
}

TEST (UpdateAddress, LinksLaunchAsOneArgumentOfXdgOpen)
{
   #if JUCE_LINUX
    // The address is an element of its own in the list, so "&" and "$" reach xdg-open as plain
    // characters and need no quoting. A refused address gives an empty list, as does a file
    // address when files are not allowed.
    EXPECT_EQ (linkLaunchCommand ("https://a.test/q?x=1&y=$2", false), juce::StringArray ({ "xdg-open", "https://a.test/q?x=1&y=$2" }));
    EXPECT_EQ (linkLaunchCommand ("file:///tmp/q.zip", true), juce::StringArray ({ "xdg-open", "file:///tmp/q.zip" }));
    EXPECT_TRUE (linkLaunchCommand ("file:///tmp/q.zip", false).isEmpty());
    EXPECT_TRUE (linkLaunchCommand ("https://a.test/\"$(id)\"", false).isEmpty());
   #else
    EXPECT_TRUE (linkLaunchCommand ("https://a.test/q", false).isEmpty());
   #endif
    // Both calls use addresses that must be refused, so running the test starts no browser.
    EXPECT_FALSE (openLink ("http://a.test/", true)) << "refused before anything is launched";
    EXPECT_FALSE (openLink ("https://a.test/`id`", true));
}

TEST (UpdateAddress, RedirectTargetsResolveAgainstTheAddressTheyCameFrom)
{
    struct Case
    {
        const char* base;
        const char* location;
        const char* expected;
    } cases[] = {
        { "https://a.test/p/v.json", "https://b.test/x.json", "https://b.test/x.json" },
        { "https://a.test/p/v.json", " HTTP://b.test/x ", "HTTP://b.test/x" },
        { "https://a.test/p/v.json", "//b.test/x.json", "https://b.test/x.json" },
        { "https://a.test:8443/p/v.json?q=1", "/r/x.json", "https://a.test:8443/r/x.json" },
        { "https://a.test/p/v.json?q=a/b", "x.json", "https://a.test/p/x.json" },
        { "https://a.test", "x.json", "https://a.test/x.json" },
        { "https://a.test/p/", "file:///etc/passwd", "file:///etc/passwd" },
        { "https://a.test/p/v.json", "x?u=http://c.test", "https://a.test/p/x?u=http://c.test" },
        { "https://a.test/p/v.json", "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.base) + " + " + c.location);
        EXPECT_EQ (resolveRedirect (c.base, c.location), juce::String (c.expected));
    }
}

} // namespace
} // namespace quorvel
