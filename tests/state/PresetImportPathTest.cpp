/*
 * Checks how a name from an import is turned into a target file inside the preset folder, or
 * refused with an empty File. The last argument of resolveImportTarget switches the Windows naming
 * rules on or off, so they can be tested on other platforms too. Names are grouped by outcome:
 * accepted, refused under both settings, and refused only under the Windows rules.
 */
#include "engine/state/PresetImportPath.h"

#include <gtest/gtest.h>

namespace
{
// None of the tests creates this folder or writes a file to it; only the resulting paths are
// compared.
const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("home/DRENIK/Quorvel");

juce::String relative (const juce::File& target)
{
    // Forward slashes let the same expected text hold on Windows.
    return target.getRelativePathFrom (folder).replaceCharacter ('\\', '/');
}
} // namespace

TEST (PresetImportPath, AcceptedNamesKeepTheirFoldersAndGetThePresetExtension)
{
    struct Case
    {
        const char* name;
        const char* expected;
    } cases[] = {
        { "Kick.quorvelpreset", "Kick.quorvelpreset" },
        { "Old.fwpreset", "Old.quorvelpreset" },
        { "Kits/Kick.QUORVELPRESET", "Kits/Kick.quorvelpreset" },
        { "Kits\\Deep\\Kick.quorvelpreset", "Kits/Deep/Kick.quorvelpreset" },
        { "//Kits///Kick.quorvelpreset", "Kits/Kick.quorvelpreset" },
        { "Kits/Kick", "Kits/Kick.quorvelpreset" },
        { "Kick..fwpreset", "Kick..quorvelpreset" },
        { "Kits/X:Kick.quorvelpreset", "Kits/X:Kick.quorvelpreset" }, // a legal name outside Windows
        { "Kits~/Kick.quorvelpreset", "Kits~/Kick.quorvelpreset" },
        { "CONSOLE.quorvelpreset", "CONSOLE.quorvelpreset" },
        { "COM0.quorvelpreset", "COM0.quorvelpreset" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Backslashes count as separators, and empty parts between slashes vanish. Only the last
        // extension is replaced, so "Kick..fwpreset" keeps its first dot.
        const auto target = quorvel::resolveImportTarget (folder, c.name, false);
        ASSERT_NE (target, juce::File());
        EXPECT_EQ (relative (target), c.expected);
        EXPECT_TRUE (target.isAChildOf (folder));
    }

    // At the limits themselves.
    juce::StringArray deep;
    // One folder fewer than the limit, since the file name counts as a part as well.
    for (int i = 0; i < quorvel::maxImportPathParts - 1; ++i)
        deep.add ("d");
    deep.add ("Kick.quorvelpreset");
    EXPECT_NE (quorvel::resolveImportTarget (folder, deep.joinIntoString ("/"), false), juce::File());
    // ".quorvelpreset" has 14 characters, so the whole name is exactly as long as a part may be.
    const auto longest = juce::String::repeatedString ("k", quorvel::maxImportPartLength - 14) + ".quorvelpreset";
    EXPECT_NE (quorvel::resolveImportTarget (folder, longest, false), juce::File());

    EXPECT_EQ (quorvel::resolveImportTarget ({}, "Kick.quorvelpreset", false), juce::File()) << "no preset folder";
}

TEST (PresetImportPath, RefusedNamesEverywhere)
{
#if JUCE_WINDOWS
    // Under Wine some of these names resolve differently; the Windows rules have their own test.
    GTEST_SKIP() << "not under Wine";
#endif
    juce::StringArray tooDeep;
    // With the file name added this is one part more than allowed.
    for (int i = 0; i < quorvel::maxImportPathParts; ++i)
        tooDeep.add ("d");
    tooDeep.add ("Kick.quorvelpreset");
    const auto tooLongFolder = juce::String::repeatedString ("k", quorvel::maxImportPartLength + 1) + "/Kick.quorvelpreset";
    // 255 characters before the extension is forced, 256 after it.
    const auto tooLongName = juce::String::repeatedString ("k", quorvel::maxImportPartLength - 9) + ".fwpreset";

    // Any part that starts with a dot is refused, not just "..", and so are control characters.
    // The literal with \x01 is split because a hex escape takes in every hex digit that follows,
    // and the c of "ck" is one.
    const juce::String names[] = {
        "",
        "/",
        "\\\\",
        "../Kick.quorvelpreset",
        "Kits/../../Kick.quorvelpreset",
        "Kits/..",
        "..",
        ".hidden/Kick.quorvelpreset",
        "Kits/.Kick.quorvelpreset",
        "./Kick.quorvelpreset",
        "__MACOSX/Kits/._Kick.quorvelpreset",
        "__MACOSX/Kick.quorvelpreset",
        "~/Kick.quorvelpreset",
        "~root/Kick.quorvelpreset",
        "Kits/Ki\x01" "ck.quorvelpreset",
        "Kits\tTabs/Kick.quorvelpreset",
        "Kick\x7f.quorvelpreset",
        "Line\nbreak.quorvelpreset",
        tooDeep.joinIntoString ("/"),
        tooLongFolder,
        tooLongName,
    };
    for (const auto& name : names)
    {
        SCOPED_TRACE (name.toStdString());
        EXPECT_EQ (quorvel::resolveImportTarget (folder, name, false), juce::File());
        EXPECT_EQ (quorvel::resolveImportTarget (folder, name, true), juce::File());
    }
}

TEST (PresetImportPath, RefusedNamesUnderWindowsRules)
{
    // Device names are refused in any case, with any extension and as folders too: "con.fwpreset",
    // "aux.txt/", "Kits/NUL/". A space before the extension does not hide one, as in "PRN
    // .quorvelpreset", while COM0 and CONSOLE are accepted in the first test.
    const char* names[] = {
        "C:/Windows/Kick.quorvelpreset",
        "C:Kick.quorvelpreset",
        "Kick:stream.quorvelpreset",
        "Kits:hidden/Kick.quorvelpreset",
        "CON.quorvelpreset",
        "con.fwpreset",
        "Kits/NUL/Kick.quorvelpreset",
        "aux.txt/Kick.quorvelpreset",
        "PRN .quorvelpreset",
        "COM1.quorvelpreset",
        "lpt9.quorvelpreset",
        "Kits./Kick.quorvelpreset",
        "Kits /Kick.quorvelpreset",
        "Ki<ck.quorvelpreset",
        "Ki>ck.quorvelpreset",
        "Ki\"ck.quorvelpreset",
        "Ki|ck.quorvelpreset",
        "Ki?ck.quorvelpreset",
        "Ki*ck.quorvelpreset",
    };
    for (const auto* name : names)
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (quorvel::resolveImportTarget (folder, name, true), juce::File());
    }
    // An ordinary name must still pass, otherwise refusing everything would satisfy the loop
    // above.
    EXPECT_NE (quorvel::resolveImportTarget (folder, "Kits/Kick.quorvelpreset", true), juce::File());
}

TEST (PresetImportPath, SuperscriptPortNumbersNameDevicesUnderWindowsRules)
{
    const struct Case
    {
        const char* utf8Name;
        bool device;
    } cases[] = {
        { "COM\xc2\xb9.quorvelpreset", true },
        { "com\xc2\xb2.fwpreset", true },
        { "COM\xc2\xb3 .quorvelpreset", true },
        { "LPT\xc2\xb9.quorvelpreset", true },
        { "Kits/lpt\xc2\xb2/Kick.quorvelpreset", true },
        { "LPT\xc2\xb3.txt/Kick.quorvelpreset", true },
        { "COM\xe2\x81\xb4.quorvelpreset", false }, // superscript four is no port
        { "COM\xc2\xb9\xc2\xb9.quorvelpreset", false },
    };
    for (const auto& c : cases)
    {
        // The bytes are marked as UTF-8 explicitly, because a juce::String built from a plain char
        // pointer expects ASCII.
        const auto name = juce::String (juce::CharPointer_UTF8 (c.utf8Name));
        SCOPED_TRACE (name);
        // An empty result means that the name was taken for a device. Exactly one port digit may
        // follow COM or LPT, so two superscripts in a row make an ordinary name.
        EXPECT_EQ (quorvel::resolveImportTarget (folder, name, true) == juce::File(), c.device);
        EXPECT_NE (quorvel::resolveImportTarget (folder, name, false), juce::File()) << "a legal name elsewhere";
    }
}
