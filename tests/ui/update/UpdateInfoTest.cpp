/*
 * Checks how manifest text becomes an update record, how deeply the text may nest and how two
 * version strings are ordered. Fields are judged one by one: an unusable value leaves its own
 * field empty, and the record is valid only when it has both a version and a download address.
 * Text is parsed as if it came from the web except where file links are the subject. Nesting is
 * measured on the raw text first, so that input too deep for the recursive JSON reader never
 * reaches it.
 */
#include "HostileManifests.h"

#include "ui/update/UpdateInfo.h"

#include <gtest/gtest.h>

namespace quorvel
{
namespace
{
// The second argument tells whether the manifest came from a file; with false, file links are
// refused.
UpdateInfo parseWeb (const juce::String& json) { return UpdateInfo::parse (json, false); }

TEST (UpdateInfo, ReadsTheManifestsKeys)
{
    // Blanks around the version and the address are trimmed, and the unknown key is ignored.
    const auto info = parseWeb (R"({ "version": " 1.2.0 ", "downloadWindows": " https://example.test/q.exe ",
                                     "changelogUrl": "https://example.test/notes", "notes": ["Faster", "Smaller"],
                                     "other": 1 })");
    EXPECT_TRUE (info.isValid());
    EXPECT_EQ (info.version, "1.2.0");
    EXPECT_EQ (info.downloadUrl, "https://example.test/q.exe");
    EXPECT_EQ (info.changelogUrl, "https://example.test/notes");
    EXPECT_EQ (info.notes, juce::StringArray ({ "Faster", "Smaller" }));
}

TEST (UpdateInfo, TakesTheDownloadAddressFromTheFirstKeyThatHoldsAnOpenableOne)
{
    struct Case
    {
        const char* name;
        const char* json;
        // An empty string means that no key held an openable address. An unusable downloadWindows
        // is passed over in favour of url, whether it has the wrong type or a refused scheme.
        const char* expected;
    } cases[] = {
        { "downloadWindows as an object gives the top-level url",
          R"({ "version": "1.2", "downloadWindows": { "x": 1 }, "url": "https://a.test/u" })", "https://a.test/u" },
        { "capital scheme is kept unchanged", R"({ "version": "1.2", "downloadWindows": "HTTPS://A.test/W" })", "HTTPS://A.test/W" },
        { "plain web scheme falls back to url",
          R"({ "version": "1.2", "downloadWindows": "http://a.test/w", "url": "https://a.test/u" })", "https://a.test/u" },
        { "plain web url is refused", R"({ "version": "1.2", "url": "http://a.test/u" })", "" },
        { "url as a number is refused", R"({ "version": "1.2", "url": 5 })", "" },
        { "file address from a web manifest is refused", R"({ "version": "1.2", "downloadWindows": "file:///tmp/q" })", "" },
        { "share address is refused", R"({ "version": "1.2", "downloadWindows": "\\\\host\\share\\q.exe" })", "" },
        { "quote and command substitution are refused",
          R"({ "version": "1.2", "downloadWindows": "https://a.test/\"$(touch x)\"" })", "" },
        { "backtick is refused", R"({ "version": "1.2", "downloadWindows": "https://a.test/`id`" })", "" },
        { "blank inside is refused", R"({ "version": "1.2", "downloadWindows": "https://a.test/a b" })", "" },
        { "broken percent escape is refused", R"({ "version": "1.2", "downloadWindows": "https://a.test/%4" })", "" },
        { "percent escape is kept", R"({ "version": "1.2", "downloadWindows": "https://a.test/a%20b" })", "https://a.test/a%20b" },
        { "no host is refused", R"({ "version": "1.2", "downloadWindows": "https:///path" })", "" },
        { "non-ASCII is refused", R"({ "version": "1.2", "downloadWindows": "https://a.test/\u00e9" })", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto info = parseWeb (c.json);
        EXPECT_EQ (info.downloadUrl, juce::String (c.expected));
        // Every case has the good version 1.2, so validity depends on the address alone.
        EXPECT_EQ (info.isValid(), juce::String (c.expected).isNotEmpty());
    }
}

TEST (UpdateInfo, FileLinksOnlyFromAFileManifest)
{
    // One text is parsed both ways, so only the origin flag can explain the difference. The scheme
    // is matched without regard to case, yet the address keeps its capitals.
    const juce::String json = R"({ "version": "1.2", "downloadWindows": "file:///tmp/q.zip", "changelogUrl": "FILE:///tmp/n.html" })";
    const auto fromFile = UpdateInfo::parse (json, true);
    EXPECT_TRUE (fromFile.isValid());
    EXPECT_EQ (fromFile.downloadUrl, "file:///tmp/q.zip");
    EXPECT_EQ (fromFile.changelogUrl, "FILE:///tmp/n.html");

    const auto fromWeb = parseWeb (json);
    EXPECT_FALSE (fromWeb.isValid());
    EXPECT_TRUE (fromWeb.changelogUrl.isEmpty());
}

TEST (UpdateInfo, ChangelogKeepsOnlyOpenableAddresses)
{
    // These manifests have no version or download, so the records are not valid; the changelog
    // field is filled or left empty regardless.
    EXPECT_TRUE (parseWeb (R"({ "changelogUrl": "http://a.test/notes" })").changelogUrl.isEmpty());
    // A good address inside an array does not count, because the value itself must be a string.
    EXPECT_TRUE (parseWeb (R"({ "changelogUrl": ["https://a.test/notes"] })").changelogUrl.isEmpty());
    EXPECT_EQ (parseWeb (R"({ "changelogUrl": " https://a.test/notes " })").changelogUrl, "https://a.test/notes");
}

TEST (UpdateInfo, VersionIsAShortStringOrNumberOfVersionCharacters)
{
    struct Case
    {
        const char* name;
        // Raw JSON pasted in after the key, so strings bring their own quotes while numbers,
        // objects and null stand bare.
        const char* value;
        // The longest accepted version has 32 characters; one more empties the field instead of
        // cutting it, since a shortened version would be a different one.
        const char* expected;
    } cases[] = {
        { "string trimmed", R"(" 1.2.0 ")", "1.2.0" },
        { "pre-release and build marks", R"("1.2.0-rc.1+b7")", "1.2.0-rc.1+b7" },
        { "integer", "2", "2" },
        { "decimal number", "1.5", "1.5" },
        { "32 characters", R"("1.2.3.4.5.6.7.8.9.10.11.12.13.14")", "1.2.3.4.5.6.7.8.9.10.11.12.13.14" },
        { "33 characters", R"("1.2.3.4.5.6.7.8.9.10.11.12.13.145")", "" },
        { "object", R"({ "a": 1 })", "" },
        { "array", R"(["1.2"])", "" },
        { "boolean", "true", "" },
        { "null", "null", "" },
        { "blank inside", R"("1.2 beta")", "" },
        { "markup", R"("<b>9</b>")", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto info = parseWeb (juce::String (R"({ "downloadWindows": "https://a.test/q", "version": )") + c.value + " }");
        EXPECT_EQ (info.version, juce::String (c.expected));
        EXPECT_EQ (info.isValid(), juce::String (c.expected).isNotEmpty());
    }
}

TEST (UpdateInfo, NotesAreTrimmedNonEmptyStringsAtMostFiveOf120Characters)
{
    // The raw literal leaves \n to the JSON reader. A single string is split at its line breaks,
    // each line is trimmed and the empty one is dropped.
    const auto fromLines = parseWeb (R"({ "notes": "First\n\n  Second  \nThird" })");
    EXPECT_EQ (fromLines.notes, juce::StringArray ({ "First", "Second", "Third" }));

    // Empty and blank entries are dropped before counting, so they do not use up any of the five
    // places: 1 to 5 stay, 6 and 7 go.
    const auto fromArray = parseWeb (R"({ "notes": ["1", "", "2", "3", " ", "4", "5", "6", "7"] })");
    EXPECT_EQ (fromArray.notes, juce::StringArray ({ "1", "2", "3", "4", "5" }));

    const auto longNote = parseWeb (R"({ "notes": [")" + juce::String::repeatedString ("ab", 100) + R"("] })");
    ASSERT_EQ (longNote.notes.size(), 1);
    // The note has 200 characters and is cut to 120, which is 60 times "ab".
    EXPECT_EQ (longNote.notes[0], juce::String::repeatedString ("ab", 60));

    // Entries that are not strings are left out rather than turned into text, so the 7 does not
    // appear.
    const auto mixed = parseWeb (R"({ "notes": [{ "a": 1 }, 7, ["x"], null, "kept"] })");
    EXPECT_EQ (mixed.notes, juce::StringArray ({ "kept" })) << "no object or number text among the notes";

    EXPECT_TRUE (parseWeb (R"({ "notes": { "a": "b" } })").notes.isEmpty());
    EXPECT_TRUE (parseWeb (R"({ "notes": 12 })").notes.isEmpty());
}

TEST (UpdateInfo, LineBreaksInsideANoteReadAsSpaces)
{
    // Each break character becomes one space, so \r\n leaves two. A note made only of breaks is
    // empty after trimming and is dropped, which is why six entries give five notes.
    const auto fromArray = parseWeb (R"({ "notes": ["a\nb", "\n\n", "a\r\nb", "a\u000bb\fc", "a\u0085b\u2028c\u2029d", "\n edge \n"] })");
    EXPECT_EQ (fromArray.notes, juce::StringArray ({ "a b", "a  b", "a b c", "a b c d", "edge" }));

    // A newline separates notes in a single string, but U+2028 stays within its note as a space.
    EXPECT_EQ (parseWeb (R"({ "notes": "one\u2028two\nthree" })").notes, juce::StringArray ({ "one two", "three" }));

    const auto broken = parseWeb (R"({ "notes": [")" + juce::String::repeatedString ("a\\n", 100) + R"("] })");
    // Trimming comes before the cut: the 120 characters kept end in a space, which a later trim
    // would have removed.
    EXPECT_EQ (broken.notes, juce::StringArray ({ juce::String::repeatedString ("a ", 60) })) << "one line of 120 characters";
}

TEST (UpdateInfo, TextThatIsNotAManifestGivesAnEmptyRecord)
{
    // Some of these are valid JSON but not objects. The last is an object without its closing
    // brace, as a manifest cut off in transfer would be.
    for (const auto* text : { "", "not json", "[1, 2]", "\"1.2.0\"", "12", "<html>502 Bad Gateway</html>",
                              R"({ "version": "1.2", "downloadWindows": "https://a.test/q")" })
    {
        SCOPED_TRACE (text);
        const auto info = parseWeb (text);
        EXPECT_TRUE (info.version.isEmpty());
        EXPECT_TRUE (info.downloadUrl.isEmpty());
        EXPECT_FALSE (info.isValid());
    }
}

TEST (UpdateInfo, NestingDeeperThanSixteenIsRefusedBeforeParsing)
{
    // The outer object is the first level, so depth - 1 arrays go inside it: 16 means one object
    // and 15 arrays. Sixteen is still accepted and seventeen is not.
    const auto nested = [] (int depth)
    {
        return R"({ "version": "1.2", "downloadWindows": "https://a.test/q", "x": )"
               + juce::String::repeatedString ("[", depth - 1) + juce::String::repeatedString ("]", depth - 1) + " }";
    };
    EXPECT_TRUE (parseWeb (nested (16)).isValid());
    EXPECT_FALSE (parseWeb (nested (17)).isValid());

    // A stack-deep bracket run, as a hostile reply of the read limit would be.
    EXPECT_FALSE (parseWeb (juce::String::repeatedString ("[", 16384)).isValid());
    // Both runs are never closed and so could not give a valid record anyway; what matters is that
    // the call returns without exhausting the stack.
    EXPECT_FALSE (parseWeb ("{\"a\":" + juce::String::repeatedString ("{\"a\":", 8000)).isValid());
}

TEST (UpdateInfo, NoManifestInEitherQuotingNestsTheReaderPastSixteenLevelsOnASmallStack)
{
    for (const auto& c : test::hostileManifests())
    {
        SCOPED_TRACE (c.name);
        // Longer texts would be cut by the checker before they reached the parser, so each one
        // must fit the limit to be a realistic case.
        ASSERT_LE (c.text.getNumBytesAsUTF8(), (size_t) UpdateChecker::maxReplyBytes);
        UpdateInfo info;
        // On a small stack a reader that recursed too far would crash the test, where a normal
        // stack might hide it.
        test::runOnSmallStack ([&] { info = parseWeb (c.text); });
        EXPECT_EQ (info.isValid(), ! c.refused);
        // Asking the depth check directly shows that a refused text fails because of its nesting
        // and not because of some other field.
        EXPECT_EQ (jsonNestsDeeperThan (c.text, maxManifestDepth), c.refused);
    }
}

TEST (UpdateInfo, BracketsInsideStringsDoNotCountAsNesting)
{
    // The string holds 80 opening brackets, but only the outer object counts as a level.
    EXPECT_FALSE (jsonNestsDeeperThan (R"({ "n": ")" + juce::String::repeatedString ("[{", 40) + R"(" })", 16));
    // The escaped quote does not end the string, so the brackets after it are still text.
    EXPECT_FALSE (jsonNestsDeeperThan (R"({ "n": "\"[[[[[[[[[[[[[[[[[[[[" })", 16));
    EXPECT_TRUE (jsonNestsDeeperThan (R"([["\\"[[[[[[[[[[[[[[[])", 16)) << "an escaped backslash ends before the quote";
    // Closing brackets lower the depth again, so a long row of pairs never goes past two. Reaching
    // the limit exactly is not deeper than it.
    EXPECT_FALSE (jsonNestsDeeperThan ("[[]][[]][[]][[]][[]][[]][[]][[]][[]]", 2));
}

TEST (CompareVersions, ComparesLeadingIntegersPartByPart)
{
    struct Case
    {
        const char* a;
        const char* b;
        // The sign of a compared with b. Each part gives its leading integer, or zero if it has
        // none, so 2rc1.0 equals 2.0. The large values expose wrapping: 4294967297 would become 1
        // in 32 bits, and 18446744073709551617 would become 1 in 64 bits and fall below 5.
        int expected;
    } cases[] = {
        { "1.1.0", "1.1.0", 0 },
        { "1.1.0.1", "1.1.0", 1 },
        { "1.2", "1.1.0", 1 },
        { "1.10.0", "1.1.0", 1 },
        { "1.9.9", "1.10.0", -1 },
        { "1.1", "1.1.0", 0 },
        { "1.01.0", "1.1.0", 0 },
        { "v2.0", "1.1.0", -1 },
        { "", "0", 0 },
        { "2rc1.0", "2.0", 0 },
        { " +3", "3", 0 },
        { "-1", "0", -1 },
        { "-2", "-1", -1 },
        { "-0", "0", 0 },
        { "1.2.0-rc.1", "1.2.0", 1 }, // parts "0-rc" and "1": the fourth decides
        // Parts longer than any machine integer compare by their digits.
        { "1.99999999999", "1.9999999999", 1 },
        { "4294967297", "1", 1 },
        { "1.18446744073709551617", "1.5", 1 },
        { "00000000000000000000007", "7", 0 },
        { "123456789012345678901234567890", "123456789012345678901234567891", -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.a) + " vs " + c.b);
        EXPECT_EQ (compareVersions (c.a, c.b), c.expected);
        // Swapping the arguments must flip the sign, so each pair also tests the opposite order
        // and equal pairs must stay at zero.
        EXPECT_EQ (compareVersions (c.b, c.a), -c.expected);
    }
}

} // namespace
} // namespace quorvel
