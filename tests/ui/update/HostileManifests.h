#pragma once

#include "ui/update/UpdateChecker.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace quorvel::test
{

/** A manifest whose "x" array starts with a string token; refused when the framework's JSON reader
    would nest past the limit reading it. */
struct ManifestCase
{
    juce::String name;
    juce::String text;
    bool refused;
};

/** A valid 1.2.0 manifest whose "x" array holds lead, then levels made by the given opener ("[" or
    "{\"a\":"), closed or left open, repeated until the text is exactly the reply limit long. */
inline juce::String manifestAtTheLimit (const juce::String& lead, const juce::String& opener, bool closed)
{
    const juce::String head = R"({"version":"1.2.0","downloadWindows":"https://example.test/q.zip","x":[)" + lead + ",";
    const juce::String closer = opener == "[" ? "]" : "}";
    const juce::String tail = "]}";
    const auto room = UpdateChecker::maxReplyBytes - (int) head.getNumBytesAsUTF8() - (int) tail.getNumBytesAsUTF8();
    const auto perLevel = opener.length() + (closed ? closer.length() : 0);
    const auto levels = room / perLevel;
    auto text = head + juce::String::repeatedString (" ", room - levels * perLevel) + juce::String::repeatedString (opener, levels);
    if (closed)
        text << juce::String::repeatedString (closer, levels) << tail;
    return text;
}

/** A valid manifest whose "x" array holds lead, then nested arrays to a total depth of depth. */
inline juce::String manifestOfDepth (const juce::String& lead, int depth)
{
    const auto inner = depth - 2; // the object and "x" itself
    return R"({"version":"1.2.0","downloadWindows":"https://example.test/q.zip","x":[)" + lead + ","
           + juce::String::repeatedString ("[", inner) + juce::String::repeatedString ("]", inner) + "]}";
}

/** Manifests that would drive the framework's JSON reader thousands of levels deep behind strings in
    either quoting, and manifests of the same quotings that are fine. */
inline std::vector<ManifestCase> hostileManifests()
{
    const struct Lead
    {
        const char* name;
        const char* token;
    } leads[] = {
        { "single-quoted double quote", R"('"')" },
        { "double-quoted single quote", R"("'")" },
        { "single quotes around an escaped own quote and a double quote", R"('\'"')" },
        { "single quotes around an escaped backslash", R"('\\')" },
        { "double quotes around an escaped own quote and a single quote", R"("\"'")" },
        { "single quotes around a unicode escape of a double quote", R"('\u0022')" },
    };

    std::vector<ManifestCase> cases;
    for (const auto& lead : leads)
    {
        cases.push_back ({ juce::String (lead.name) + ", open arrays to the limit", manifestAtTheLimit (lead.token, "[", false), true });
        cases.push_back ({ juce::String (lead.name) + ", closed arrays to the limit", manifestAtTheLimit (lead.token, "[", true), true });
        cases.push_back ({ juce::String (lead.name) + ", 17 levels", manifestOfDepth (lead.token, 17), true });
        cases.push_back ({ juce::String (lead.name) + ", 16 levels", manifestOfDepth (lead.token, 16), false });
    }
    cases.push_back ({ "single-quoted double quote, open objects to the limit", manifestAtTheLimit (R"('"')", R"({"a":)", false), true });
    cases.push_back ({ "single-quoted double quote, closed objects to the limit", manifestAtTheLimit (R"('"')", R"({"a":)", true), true });

    // A string of brackets that fills the reply: nothing nests.
    const auto bracketsInside = [] (char quote)
    {
        const juce::String q = juce::String::charToString (quote);
        const juce::String head = R"({"version":"1.2.0","downloadWindows":"https://example.test/q.zip","x":[)" + q;
        const juce::String tail = q + "]}";
        const auto room = UpdateChecker::maxReplyBytes - head.length() - tail.length();
        return head + juce::String::repeatedString ("[{", room / 2) + juce::String::repeatedString ("[", room % 2) + tail;
    };
    cases.push_back ({ "brackets inside a single-quoted string", bracketsInside ('\''), false });
    cases.push_back ({ "brackets inside a double-quoted string", bracketsInside ('"'), false });
    return cases;
}

/** Runs f on a thread of its own with a 256 KiB stack, as small as a host's thread may have, and
    waits for it to end. */
inline void runOnSmallStack (std::function<void()> f)
{
    struct Runner : juce::Thread
    {
        explicit Runner (std::function<void()> fn) : juce::Thread ("small stack", 256 * 1024), body (std::move (fn)) {}
        void run() override { body(); }
        std::function<void()> body;
    };
    Runner runner (std::move (f));
    runner.startThread();
    runner.waitForThreadToExit (-1);
}

} // namespace quorvel::test
