/*
 * Turns the preset menu into plain text lines and compares them with expected lists, next to
 * checks of the arrow steps and of the command that opens a path. A PresetMenuContent goes through
 * buildPresetMenu, and describe walks the result sub-menu by sub-menu, so ids, ticks, disabled
 * items and tags show up in one string per item. The tests only make up paths under one folder and
 * create no files.
 */
#include "ui/platform/FileManagerLauncher.h"
#include "ui/presets/PresetMenu.h"
#include "ui/presets/PresetStep.h"

#include <gtest/gtest.h>

namespace quorvel::ui
{
namespace
{
const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("menu/DRENIK/Quorvel");

/** One line per item: indent per sub-menu level, the text, then [id], "x" when ticked, "-" when
    disabled and the tag. Separators are "---". */
void describe (const juce::PopupMenu& menu, juce::StringArray& lines, int depth = 0)
{
    // The iterator stays on one level by default, so the recursion below opens each sub-menu and
    // knows its depth.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        const auto indent = juce::String::repeatedString ("  ", depth);
        if (item.isSeparator)
        {
            lines.add (indent + "---");
            continue;
        }
        juce::String line = indent + item.text;
        if (item.subMenu == nullptr)
            line << " [" << item.itemID << "]";
        if (item.isTicked)
            line << " x";
        if (! item.isEnabled)
            line << " -";
        if (item.shortcutKeyDescription.isNotEmpty())
            line << " " << item.shortcutKeyDescription;
        lines.add (line);
        if (item.subMenu != nullptr)
            describe (*item.subMenu, lines, depth + 1);
    }
}

juce::StringArray describe (const PresetMenuContent& content)
{
    juce::StringArray lines;
    describe (buildPresetMenu (content), lines);
    return lines;
}

// Keeps the order given, which matters because the tests expect a file's id to be 100 plus its
// place in this list.
juce::Array<juce::File> filesAt (std::initializer_list<const char*> paths)
{
    juce::Array<juce::File> files;
    for (const auto* p : paths)
        files.add (folder.getChildFile (p));
    return files;
}

} // namespace

// Steps wrap over five names: Kick is found at 3, so +1 gives 4 and -1 gives 2; B at 2 with -6
// gives -4, which wraps to 1. A name without a match does not act as index -1: a step back from it
// lands on 4, where -1 - 1 would wrap to 3.
TEST (PresetStep, ArrowsStepFromTheLastMatchAndWrap)
{
    const juce::StringArray names { "A", "Kick", "B", "Kick", "C" };
    struct Case
    {
        const char* current;
        int delta;
        int expected;
    } cases[] = {
        { "C", +1, 0 }, { "C", -1, 3 }, { "A", -1, 4 }, { "Kick", +1, 4 }, { "Kick", -1, 2 },
        { "Init", -1, 4 }, { "Init", +1, 0 }, { "Default", 0, 4 }, { "kick", +1, 0 }, // letter case counts
        { "B", +7, 4 }, { "B", -6, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.current) + " " + juce::String (c.delta));
        EXPECT_EQ (stepTarget (names, c.current, c.delta), c.expected);
    }
    EXPECT_EQ (stepTarget ({}, "Init", +1), -1);
    EXPECT_EQ (stepTarget ({ "Only" }, "Only", +1), 0);
}

TEST (PresetMenu, ListsFoldersBeforeFilesWithIdsInListingOrder)
{
    PresetMenuContent content;
    content.folder = folder;
    // Listing order: sub-folders first, by folder path, then the top-level files.
    content.files = filesAt ({ "drums/9 kick.quorvelpreset", "drums/10 kick.quorvelpreset", "drums/deep/Kick.quorvelpreset",
                               "Factory/Clap - Grit.quorvelpreset", "Kick.quorvelpreset", "Zeta.quorvelpreset" });
    // Both files called Kick are ticked, along with the sub-menus on the way to the nested one.
    // That file is third in the listing and keeps id 102, although its folder is shown before ids
    // 100 and 101.
    content.current = "Kick";

    const juce::StringArray expected {
        "Init [1] DEFAULT",
        "---",
        "drums x",
        "  deep x",
        "    Kick [102] x",
        "  9 kick [100]",
        "  10 kick [101]",
        "Factory",
        "  Clap - Grit [103]",
        "Kick [104] x",
        "Zeta [105]",
        "---",
        "Save As... [2]",
        "Options",
        "  Save as Default [5]",
        "  Reset Default to Init [6] -",
        "  ---",
        "  Import... [4]",
        "  Show Preset Folder [3]",
    };
    EXPECT_EQ (describe (content), expected);
}

// A default with no listed file behind it gets its own item, id 7, which carries the tag; a listed
// one is tagged in place, and without a default Init has the tag.
TEST (PresetMenu, DefaultTagFollowsWhatTheDefaultPresetIs)
{
    PresetMenuContent content;
    content.folder = folder;
    content.files = filesAt ({ "Kits/Kick.quorvelpreset", "Snare.quorvelpreset" });

    struct Case
    {
        const char* name;
        bool hasDefault;
        juce::File source;
        const char* current;
        juce::StringArray head;
    } cases[] = {
        { "settings themselves", true, {}, "Default",
          { "Init [1]", "Default [7] x DEFAULT", "---", "Kits", "  Kick [100]", "Snare [101]" } },
        { "a listed file", true, folder.getChildFile ("Kits/Kick.quorvelpreset"), "Kick",
          { "Init [1]", "---", "Kits x", "  Kick [100] x DEFAULT", "Snare [101]" } },
        { "a file no longer listed", true, folder.getChildFile ("Gone.quorvelpreset"), "Init",
          { "Init [1] x", "Default [7] DEFAULT", "---", "Kits", "  Kick [100]", "Snare [101]" } },
        { "none", false, {}, "Init", { "Init [1] x DEFAULT", "---", "Kits", "  Kick [100]", "Snare [101]" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        content.hasDefault = c.hasDefault;
        content.defaultSource = c.source;
        content.current = c.current;
        const auto lines = describe (content);
        juce::StringArray head;
        head.addArray (lines, 0, c.head.size());
        EXPECT_EQ (head, c.head);
        // The leading spaces are the indent inside Options and the closing dash means disabled;
        // contains compares whole lines.
        EXPECT_EQ (lines.contains ("  Reset Default to Init [6] -"), ! c.hasDefault);
    }
}

TEST (PresetMenu, EmptyFolderOffersOnlyTheCommands)
{
    PresetMenuContent content;
    content.folder = folder;
    content.current = "Init";
    const auto lines = describe (content);
    ASSERT_GE (lines.size(), 4);
    EXPECT_EQ (lines[0], "Init [1] x DEFAULT");
    EXPECT_EQ (lines[1], "---");
    // The placeholder is disabled, and its id -1 lies outside both the command ids and the file
    // ids from 100 up.
    EXPECT_EQ (lines[2], "No saved presets yet [-1] -");
    EXPECT_EQ (lines[3], "---");
}

TEST (FileManagerLauncher, PathIsOneArgumentThatNoShellReads)
{
    const auto odd = folder.getChildFile ("a b; rm -rf \"$HOME\" `x` 'y'");
    const auto command = fileManagerCommand (odd);
    ASSERT_EQ (command.size(), 2);
    EXPECT_EQ (command[0], "xdg-open");
    // The path stands as one raw element, with no quotes or escapes added to it.
    EXPECT_EQ (command[1], odd.getFullPathName());
}
} // namespace quorvel::ui
