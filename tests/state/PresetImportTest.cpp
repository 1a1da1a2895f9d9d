/*
 * Exercises the preset import against real files in a temporary home: chosen files and zip
 * archives are built on disk, imported, and then compared with the report text, the counts and the
 * list of files left in the preset folder. Cases that need a damaged archive build a sound one
 * first and patch its bytes. The folder carries over from one import to the next within a test, so
 * table loops empty it before a case that must start fresh. Some tests call importPresetFiles and
 * read its report, others drive a PresetImporter directly to give it limits or a stop question.
 */
#include "FullDisk.h"
#include "TemporaryHome.h"

#include "engine/state/PresetImport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#if ! JUCE_WINDOWS
 #include <sys/resource.h>
 #include <unistd.h>
#endif

namespace
{
using Entries = std::vector<std::pair<juce::String, juce::String>>;

// Text of a small preset with bare line feeds, so CR LF in an imported file shows that the import
// converted it. Apart from name and padding it has 117 characters: preset ("Small") is 122 long
// and preset ("Big", 400) is 520. The limit tests rely on these sizes.
juce::String preset (const juce::String& name, int padding = 0)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<Quorvel presetName=\"" + name + "\" pad=\""
           + juce::String::repeatedString ("x", padding) + "\">\n  <PARAM id=\"inGain\" value=\"1.5\"/>\n</Quorvel>\n";
}

// Offsets of every record with this signature in an archive's bytes ("PK\1\2" directory, "PK\3\4" local).
std::vector<size_t> recordsAt (const juce::MemoryBlock& bytes, juce::uint32 signature)
{
    std::vector<size_t> offsets;
    // The sum i + 4 is compared, rather than subtracting 4 from the size, because the unsigned
    // size would wrap for a block shorter than four bytes.
    for (size_t i = 0; i + 4 <= bytes.getSize(); ++i)
        if (juce::ByteOrder::littleEndianInt (static_cast<const char*> (bytes.getData()) + i) == signature)
            offsets.push_back (i);
    return offsets;
}

// Overwrites four bytes in place, lowest byte first as zip fields are stored: 46 becomes 2e 00 00
// 00. The block does not grow, so at + 3 must lie inside it.
void put32 (juce::MemoryBlock& bytes, size_t at, juce::uint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + (size_t) i] = (char) ((value >> (8 * i)) & 0xff);
}

// Zip numbers are little-endian, so the bytes 50 4b 01 02 on disk read as 0x02014b50.
constexpr juce::uint32 directorySignature = 0x02014b50, endSignature = 0x06054b50;

// gtest builds a new fixture for each test, so the helpers below work on that test's own home.
// Source files go to a "chosen" directory, apart from the preset folder, and so never show up in
// presetsInFolder().
struct PresetImport : ::testing::Test
{
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so no test here works on folders
        // that do not follow HOME.
        if (! TemporaryHome::supported())
            GTEST_SKIP() << "the user folders do not follow HOME here";
    }

    juce::File folder() const { return home.presetFolder(); }

    juce::File makeFile (const juce::String& name, const juce::String& text) const
    {
        const auto file = home.home.getChildFile ("chosen").getChildFile (name);
        file.getParentDirectory().createDirectory();
        // The null line feed argument writes the text as it is. The default would turn line feeds
        // into CR LF and hide whether the import does so.
        EXPECT_TRUE (file.replaceWithText (text, false, false, nullptr));
        return file;
    }

    // Entries are written in the order given, which matters to the tests that count entries or
    // stop part way. A compression of 0 stores the data unpacked, so its size in the archive
    // equals its size in bytes.
    juce::File makeZip (const juce::String& name, const Entries& entries, int compression = 6) const
    {
        juce::ZipFile::Builder builder;
        // The builder owns each stream and reads it only in writeToStream, so the stream keeps its
        // own copy of the text.
        for (const auto& [path, text] : entries)
            builder.addEntry (new juce::MemoryInputStream (text.toRawUTF8(), text.getNumBytesAsUTF8(), true), compression, path,
                              juce::Time::getCurrentTime());
        const auto file = home.home.getChildFile ("chosen").getChildFile (name);
        file.getParentDirectory().createDirectory();
        // FileOutputStream opens an existing file at its end, so without this a second archive of
        // the same name would be appended to the first. zipBytes reuses "scratch.zip" and depends
        // on it.
        file.deleteFile();
        juce::FileOutputStream out (file);
        EXPECT_TRUE (builder.writeToStream (out, nullptr));
        return file;
    }

    // Gives the archive as bytes in memory, ready to be patched and written back with writeChosen.
    juce::MemoryBlock zipBytes (const Entries& entries, int compression = 6) const
    {
        juce::MemoryBlock bytes;
        EXPECT_TRUE (makeZip ("scratch.zip", entries, compression).loadFileAsData (bytes));
        return bytes;
    }

    juce::File writeChosen (const juce::String& name, const juce::MemoryBlock& bytes) const
    {
        const auto file = home.home.getChildFile ("chosen").getChildFile (name);
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }

    juce::StringArray presetsInFolder() const
    {
        // The search takes in files of any name, so a leftover temporary file or a preset with the
        // wrong extension would fail a comparison too.
        juce::StringArray names;
        for (const auto& f : folder().findChildFiles (juce::File::findFiles, true, "*"))
            names.add (f.getRelativePathFrom (folder()).replaceCharacter ('\\', '/'));
        // Sorting respects case and goes by character, so "Kick (2).quorvelpreset" comes before
        // "Kick.quorvelpreset": a space sorts before a dot.
        names.sort (false);
        return names;
    }

    TemporaryHome home;
};
} // namespace

TEST_F (PresetImport, ReportsWhatWasImportedAndSkipped)
{
    struct Case
    {
        const char* name;
        // Called inside the loop, so a case's source files are made when that case runs.
        std::function<juce::Array<juce::File> (PresetImport&)> chosen;
        quorvel::PresetReport::Kind kind;
        const char* text;
        juce::StringArray files;
    } cases[] = {
        { "archive with a sub-folder, resource fork and notes",
          [] (PresetImport& t) {
              // The resource fork has a preset's extension but no preset in it, so it counts as
              // skipped. notes.txt has another extension and is passed over without being counted,
              // which leaves 1 imported and 1 skipped.
              return juce::Array<juce::File> { t.makeZip ("kits.zip", { { "Kits/Kick.quorvelpreset", preset ("Kick") },
                                                                        { "__MACOSX/Kits/._Kick.quorvelpreset", "\x00\x05" },
                                                                        { "notes.txt", "hello" } }) };
          },
          quorvel::PresetReport::Kind::notice, "Imported 1 preset, 1 skipped", { "Kits/Kick.quorvelpreset" } },
        { "entries that leave the folder or are hidden",
          [] (PresetImport& t) {
              // Both entries hold valid presets, so their paths alone cause the refusal.
              return juce::Array<juce::File> { t.makeZip ("bad.zip", { { "../Kick.quorvelpreset", preset ("Kick") },
                                                                       { ".hidden/Kick.quorvelpreset", preset ("Kick") } }) };
          },
          quorvel::PresetReport::Kind::error, "Import: no Quorvel presets found (2 files skipped)", {} },
        { "a text file alone",
          [] (PresetImport& t) { return juce::Array<juce::File> { t.makeFile ("readme.txt", "read me") }; },
          quorvel::PresetReport::Kind::error, "Import: no Quorvel presets found (1 files skipped)", {} },
        { "an empty archive",
          [] (PresetImport& t) { return juce::Array<juce::File> { t.makeZip ("empty.zip", {}) }; },
          quorvel::PresetReport::Kind::error, "Import: no Quorvel presets found (1 files skipped)", {} },
        { "a file that is not a zip archive",
          [] (PresetImport& t) { return juce::Array<juce::File> { t.makeFile ("fake.ZIP", preset ("Kick")) }; },
          quorvel::PresetReport::Kind::error, "Import: no Quorvel presets found (1 files skipped)", {} },
        { "a root of another name",
          [] (PresetImport& t) { return juce::Array<juce::File> { t.makeFile ("Other.quorvelpreset", "<quorvel/>") }; },
          quorvel::PresetReport::Kind::error, "Import: no Quorvel presets found (1 files skipped)", {} },
        { "archive entries without preset names are passed over",
          [] (PresetImport& t) { return juce::Array<juce::File> { t.makeZip ("notes.zip", { { "notes.txt", "hi" } }) }; },
          quorvel::PresetReport::Kind::error, "Import: no Quorvel presets found", {} },
        { "several files",
          [] (PresetImport& t) {
              // The old extension is recognised in capitals and replaced, so B.FWPRESET arrives as
              // B.quorvelpreset. The backslash in the entry's path becomes a folder, Sub/C. Unlike
              // a text file inside an archive, the chosen notes.txt does count as skipped.
              return juce::Array<juce::File> { t.makeFile ("A.quorvelpreset", preset ("A")),
                                               t.makeFile ("B.FWPRESET", "<Formwright presetName=\"B\"/>"),
                                               t.makeZip ("c.zip", { { "Sub\\C.quorvelpreset", preset ("C") } }),
                                               t.makeFile ("notes.txt", "hi") };
          },
          quorvel::PresetReport::Kind::notice, "Imported 3 presets, 1 skipped",
          { "A.quorvelpreset", "B.quorvelpreset", "Sub/C.quorvelpreset" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Presets of the previous case would otherwise change names and counts. The folder is not
        // made again here, as importPresetFiles creates it.
        folder().deleteRecursively();
        const auto report = quorvel::importPresetFiles (folder(), c.chosen (*this));
        EXPECT_EQ (report.kind, c.kind);
        EXPECT_EQ (report.text, c.text);
        EXPECT_EQ (presetsInFolder(), c.files);
    }
}

TEST_F (PresetImport, LegacyFileKeepsItsTextWithWindowsLineEnds)
{
    // Mixes bare line feeds with one CR LF. The expected text shows the bare ones converted and
    // the CR LF not doubled, while the old root element stays as it was although the file gets the
    // new extension.
    const juce::String text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<Formwright presetName=\"Old\">\r\n  <PARAM id=\"inGain\" value=\"2.0\"/>\n</Formwright>\n");
    const auto report = quorvel::importPresetFiles (folder(), { makeFile ("Old.fwpreset", text) });

    EXPECT_EQ (report.text, "Imported 1 preset");
    EXPECT_EQ (folder().getChildFile ("Old.quorvelpreset").loadFileAsString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Formwright presetName=\"Old\">\r\n"
               "  <PARAM id=\"inGain\" value=\"2.0\"/>\r\n</Formwright>\r\n");
}

TEST_F (PresetImport, NeverReplacesAnExistingPreset)
{
    folder().getChildFile ("Kits").createDirectory();
    const auto kick = folder().getChildFile ("Kits/Kick.quorvelpreset");
    const auto kick2 = folder().getChildFile ("Kits/Kick (2).quorvelpreset");
    const auto snare = folder().getChildFile ("Kits/Snare.quorvelpreset");
    // replaceWithText writes CR LF by default, which is why the checks below expect these
    // untouched files with CR LF as well.
    ASSERT_TRUE (kick.replaceWithText (preset ("Mine")));
    ASSERT_TRUE (kick2.replaceWithText (preset ("Mine too")));
    ASSERT_TRUE (snare.replaceWithText (preset ("Snare")));

    // Kick differs from both files already on that name and moves on to "(3)", Snare equals the
    // existing one, and Hat is new. That gives 2 imported, 1 of them renamed, and 1 already there.
    // Snare matches although the archive has line feeds and the folder CR LF, so line ends must
    // not count as a difference.
    const auto zip = makeZip ("kits.zip", { { "Kits/Kick.quorvelpreset", preset ("Theirs") },
                                            { "Kits/Snare.quorvelpreset", preset ("Snare") },
                                            { "Kits/Hat.quorvelpreset", preset ("Hat") } });
    const auto report = quorvel::importPresetFiles (folder(), { zip });

    EXPECT_EQ (report.kind, quorvel::PresetReport::Kind::notice);
    EXPECT_EQ (report.text, "Imported 2 presets, 1 under a new name, 1 already there");
    EXPECT_EQ (kick.loadFileAsString(), preset ("Mine").replace ("\n", "\r\n"));
    EXPECT_EQ (kick2.loadFileAsString(), preset ("Mine too").replace ("\n", "\r\n"));
    EXPECT_EQ (folder().getChildFile ("Kits/Kick (3).quorvelpreset").loadFileAsString(), preset ("Theirs").replace ("\n", "\r\n"));
    EXPECT_EQ (presetsInFolder(), juce::StringArray ({ "Kits/Hat.quorvelpreset", "Kits/Kick (2).quorvelpreset",
                                                       "Kits/Kick (3).quorvelpreset", "Kits/Kick.quorvelpreset",
                                                       "Kits/Snare.quorvelpreset" }));

    // Importing the same archive again finds everything there.
    const auto again = quorvel::importPresetFiles (folder(), { zip });
    // Theirs now lies under "Kick (3)", so the search for equal content has to go on through the
    // numbered names. Stopping at the first differing Kick would add a "Kick (4)" with each
    // import.
    EXPECT_EQ (again.kind, quorvel::PresetReport::Kind::notice);
    EXPECT_EQ (again.text, "No new presets, 3 already there");
    EXPECT_EQ (presetsInFolder().size(), 5);
}

TEST_F (PresetImport, SecondCandidateForOneTargetGetsANewNameUnlessItIsTheSame)
{
    // Both Kick entries aim at Kick.quorvelpreset, since the old extension is replaced.
    // "Kits/../Snare" would end up inside the folder, yet a path with a parent step is refused,
    // which is the 1 skipped.
    const auto zip = makeZip ("twice.zip", { { "Kick.quorvelpreset", preset ("Kick") },
                                             { "Kick.fwpreset", preset ("Kick, older") },
                                             { "Kits/../Snare.quorvelpreset", preset ("Snare") } });
    // Candidates are taken in order: Kick from the archive gets the plain name, "Kick, older" gets
    // (2) and "Other" gets (3). The last file equals the first one imported, so it adds no file
    // and the report does not mention it.
    const auto report = quorvel::importPresetFiles (folder(), { zip, makeFile ("Kick.quorvelpreset", preset ("Other")),
                                                                makeFile ("Kick.fwpreset", preset ("Kick")) });

    // The same content again counts once; each different one is kept under the next free name.
    EXPECT_EQ (report.text, "Imported 3 presets, 2 under a new name, 1 skipped");
    EXPECT_EQ (presetsInFolder(), juce::StringArray ({ "Kick (2).quorvelpreset", "Kick (3).quorvelpreset", "Kick.quorvelpreset" }));
    EXPECT_EQ (folder().getChildFile ("Kick.quorvelpreset").loadFileAsString(), preset ("Kick").replace ("\n", "\r\n"));
    EXPECT_EQ (folder().getChildFile ("Kick (2).quorvelpreset").loadFileAsString(), preset ("Kick, older").replace ("\n", "\r\n"));
    EXPECT_EQ (folder().getChildFile ("Kick (3).quorvelpreset").loadFileAsString(), preset ("Other").replace ("\n", "\r\n"));
}

// Works on strings alone and needs no fixture, so it also runs where the temporary home is not
// supported. In "empty lines" the input is LF, LF, CR LF, LF and gives four CR LF, so an LF is
// left alone only when a CR stands directly before it. The last case has characters of two, three
// and four UTF-8 bytes.
TEST (PresetImportLineEnds, LoneLineFeedsBecomeCrLfAndNothingElseChanges)
{
    const struct
    {
        const char* name;
        juce::String text, expected;
    } cases[] = {
        { "empty", "", "" },
        { "lone line feeds", "\na\nb\n", "\r\na\r\nb\r\n" },
        { "CR LF kept", "a\r\nb", "a\r\nb" },
        { "lone carriage return kept", "a\rb\r", "a\rb\r" },
        { "empty lines", "\n\n\r\n\n", "\r\n\r\n\r\n\r\n" },
        { "characters beyond ASCII", juce::String::fromUTF8 ("K\xc3\xa4se\n\xe2\x82\xac\xf0\x9f\xa5\x81\n"),
          juce::String::fromUTF8 ("K\xc3\xa4se\r\n\xe2\x82\xac\xf0\x9f\xa5\x81\r\n") },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (quorvel::withCrLfLineEnds (c.text), c.expected);
    }
}

TEST_F (PresetImport, EntryWithABrokenNameOrTruncatedDataIsSkipped)
{
    ASSERT_TRUE (folder().createDirectory());
    // The good entry's name has a character beyond ASCII, so a check that refused such names along
    // with broken UTF-8 would fail here.
    const auto kaese = juce::String::fromUTF8 ("K\xc3\xa4se.quorvelpreset");

    // Each archive holds one good entry and one bad one.
    struct Case
    {
        const char* name;
        std::function<juce::MemoryBlock()> bytes;
    } cases[] = {
        { "a name that is not UTF-8",
          [&]
          {
              auto bytes = zipBytes ({ { kaese, preset ("Kaese") }, { "BadXY.quorvelpreset", preset ("Bad") } });
              int patched = 0;
              // The name stands in the entry's local header and again in the central directory,
              // hence two patches. The bytes 0xff and 0xfe never occur in UTF-8, and swapping two
              // bytes for two keeps the offsets and lengths in the archive valid.
              for (size_t i = 0; i + 5 <= bytes.getSize(); ++i)
                  if (std::memcmp (static_cast<const char*> (bytes.getData()) + i, "BadXY", 5) == 0)
                  {
                      bytes[i + 3] = (char) 0xff;
                      bytes[i + 4] = (char) 0xfe;
                      ++patched;
                  }
              EXPECT_EQ (patched, 2);
              return bytes;
          } },
        { "a stored entry whose size runs into the directory",
          [&]
          {
              auto bytes = zipBytes ({ { kaese, preset ("Kaese") }, { "Long.quorvelpreset", preset ("Long") } }, 0);
              const auto records = recordsAt (bytes, directorySignature);
              EXPECT_EQ (records.size(), 2u);
              // Long is the last entry, so its data of 121 bytes ends where the directory begins.
              // A size of 161 takes 40 bytes of the directory but stays inside the file, so a read
              // of that size would not come up short.
              const auto size = (juce::uint32) preset ("Long").getNumBytesAsUTF8() + 40;
              // Offsets 20 and 24 of a directory record are the compressed and uncompressed sizes.
              // A stored entry has the same value in both, so both are changed to keep them in
              // agreement.
              put32 (bytes, records[1] + 20, size);
              put32 (bytes, records[1] + 24, size);
              return bytes;
          } },
        { "a stored entry whose size runs past the archive's end",
          [&]
          {
              auto bytes = zipBytes ({ { kaese, preset ("Kaese") }, { "Long.quorvelpreset", preset ("Long") } }, 0);
              const auto records = recordsAt (bytes, directorySignature);
              EXPECT_EQ (records.size(), 2u);
              // The data starts after the archive's first byte, so a size equal to the whole
              // archive must run past its end.
              put32 (bytes, records[1] + 20, (juce::uint32) bytes.getSize());
              put32 (bytes, records[1] + 24, (juce::uint32) bytes.getSize());
              return bytes;
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The good entry has the same name in each case and would be reported as already there if
        // the last copy remained.
        folder().deleteRecursively();
        const auto report = quorvel::importPresetFiles (folder(), { writeChosen ("bad.zip", c.bytes()) });
        EXPECT_EQ (report.text, "Imported 1 preset, 1 skipped");
        EXPECT_EQ (presetsInFolder(), juce::StringArray ({ kaese }));
    }
}

TEST_F (PresetImport, ArchiveLargerThanTheLimitsCanUseIsRefusedUnread)
{
#if JUCE_WINDOWS
    GTEST_SKIP() << "sparse files are made with POSIX calls";
#else
    ASSERT_TRUE (folder().createDirectory());
    constexpr juce::int64 hugeBytes = juce::int64 (200) << 20;

    // An archive of hugeBytes, mostly a hole: head at its start, tail at its end.
    const auto sparse = [&] (const juce::MemoryBlock& head, const juce::MemoryBlock& tail)
    {
        const auto file = writeChosen ("huge.zip", head);
        // Extending the file leaves a hole that need not take up disk space. The length stops
        // short by the tail's size, and since the stream below opens at the end, the tail fills
        // the last bytes and the total is exactly hugeBytes.
        EXPECT_EQ (::truncate (file.getFullPathName().toRawUTF8(), (off_t) (hugeBytes - (juce::int64) tail.getSize())), 0);
        juce::FileOutputStream out (file);
        EXPECT_TRUE (out.openedOk() && out.write (tail.getData(), tail.getSize()));
        return file;
    };

    struct Case
    {
        const char* name;
        std::function<juce::File()> archive;
        quorvel::ImportLimits limits;
    } cases[] = {
        { "an end record that names a directory at byte 4 of 200 MiB",
          [&]
          {
              // A bare end record is 22 bytes: entry counts at 8 and 10, directory size at 12,
              // directory offset at 16. It claims 46 bytes at offset 4, but the file goes on for
              // 200 MiB from there, so a reader that loads all from the directory's start to the
              // file's end would take nearly the whole archive into memory.
              juce::MemoryBlock end (22, true);
              put32 (end, 0, endSignature);
              end[8] = end[10] = 1; // one entry
              put32 (end, 12, 46);
              put32 (end, 16, 4);
              return sparse (juce::MemoryBlock ("PK\3\4", 4), end);
          },
          {} },
        { "200 MiB with a sound directory at its end",
          [&]
          {
              const auto bytes = zipBytes ({ { "Kick.quorvelpreset", preset ("Kick") } });
              const auto directory = recordsAt (bytes, directorySignature).at (0);
              const auto end = recordsAt (bytes, endSignature).at (0);
              // The directory and the end record move together to the end of the file. The offset
              // at 16 of the end record must then name the new start, hugeBytes less the tail's
              // size. The entry's data stays at the front, so its own offset still holds.
              juce::MemoryBlock tail (static_cast<const char*> (bytes.getData()) + directory, bytes.getSize() - directory);
              put32 (tail, end - directory + 16, (juce::uint32) (hugeBytes - (juce::int64) tail.getSize()));
              return sparse (juce::MemoryBlock (bytes.getData(), directory), tail);
          },
          {} },
        { "a directory larger than the entries the limits look at",
          [&]
          {
              // The folder part is 4 * 201 = 804 characters and the file name 15. A directory
              // record is 46 bytes plus its name, so three come to 3 * 865 = 2595 bytes. The
              // archive is refused as a whole and counts as 1 skipped, not one for each entry.
              const auto longName = juce::String::repeatedString (juce::String::repeatedString ("a", 200) + "/", 4);
              return makeZip ("long.zip", { { longName + "A.quorvelpreset", preset ("A") },
                                            { longName + "B.quorvelpreset", preset ("B") },
                                            { longName + "C.quorvelpreset", preset ("C") } });
          },
          { 1000, 2, 10000 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Built before the first measurement, so the memory used to make the archive is not
        // charged to the import.
        const auto archive = c.archive();
        struct rusage before, after;
        getrusage (RUSAGE_SELF, &before);
        quorvel::PresetImporter importer (folder(), c.limits);
        importer.importFile (archive);
        getrusage (RUSAGE_SELF, &after);

        EXPECT_EQ (importer.getCounts().imported, 0);
        EXPECT_EQ (importer.getCounts().skipped, 1);
        // ru_maxrss is the highest use so far, so the difference is how far the import raised the
        // peak. Loading a 200 MiB archive would go far beyond the bound.
        EXPECT_LT (after.ru_maxrss - before.ru_maxrss, 16 * 1024) << "kilobytes taken at the peak";
        EXPECT_TRUE (presetsInFolder().isEmpty());
    }
#endif
}

TEST_F (PresetImport, ReadsNoMoreThanItsLimits)
{
    ASSERT_TRUE (folder().createDirectory());
    const auto small = preset ("Small");
    const auto big = preset ("Big", 400);
    // The limits in the table only separate small from big while these sizes hold, so a change to
    // preset() fails here first.
    ASSERT_LT (small.length(), 200);
    ASSERT_GT (big.length(), 400);

    struct Case
    {
        const char* name;
        // In order: bytes for one entry, number of entries, bytes in total.
        quorvel::ImportLimits limits;
        Entries entries;
        // With a count limit of 2, notes.txt uses up the second place although it is not counted
        // as skipped, so B and C are each skipped. With a total of 2 * 122 + 10 = 254 bytes, A and
        // B leave 10, too few for C.
        int imported, skipped;
    } cases[] = {
        { "an entry larger than the entry limit", { 200, 100, 10000 }, { { "A.quorvelpreset", small }, { "B.quorvelpreset", big } }, 1, 1 },
        { "more entries than the count limit", { 1000, 2, 10000 },
          { { "A.quorvelpreset", small }, { "notes.txt", "" }, { "B.quorvelpreset", small }, { "C.quorvelpreset", small } }, 1, 2 },
        { "more bytes than the total limit", { 1000, 100, 2 * small.length() + 10 },
          { { "A.quorvelpreset", small }, { "B.quorvelpreset", small }, { "C.quorvelpreset", small } }, 2, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        folder().deleteRecursively();
        // importFile is called directly here, without importPresetFiles to create the folder.
        folder().createDirectory();
        quorvel::PresetImporter importer (folder(), c.limits);
        importer.importFile (makeZip ("limits.zip", c.entries));
        EXPECT_EQ (importer.getCounts().imported, c.imported);
        EXPECT_EQ (importer.getCounts().skipped, c.skipped);
    }

    // A chosen file beyond the entry limit is not read either.
    quorvel::PresetImporter importer (folder(), { 200, 100, 10000 });
    importer.importFile (makeFile ("Big.quorvelpreset", big));
    EXPECT_EQ (importer.getCounts().skipped, 1);
    EXPECT_FALSE (folder().getChildFile ("Big.quorvelpreset").exists());
}

TEST_F (PresetImport, EntryWhoseDeclaredSizeLiesIsReadOnlyUpToTheLimit)
{
    ASSERT_TRUE (folder().createDirectory());
    // A stored entry is read for its stored size, whatever its uncompressed size claims; here the
    // central directory's uncompressed size (offset 24 of the "PK\1\2" record) says 100 bytes.
    const auto zip = makeZip ("lying.zip", { { "Big.quorvelpreset", preset ("Big", 2000) } }, 0);
    juce::MemoryBlock bytes;
    ASSERT_TRUE (zip.loadFileAsData (bytes));
    auto* data = static_cast<juce::uint8*> (bytes.getData());
    int found = 0;
    // The bound of 28 covers the highest byte changed, i + 27.
    for (size_t i = 0; i + 28 <= bytes.getSize(); ++i)
        if (data[i] == 'P' && data[i + 1] == 'K' && data[i + 2] == 1 && data[i + 3] == 2)
        {
            data[i + 24] = 100;
            data[i + 25] = data[i + 26] = data[i + 27] = 0;
            ++found;
        }
    ASSERT_EQ (found, 1);
    ASSERT_TRUE (zip.replaceWithData (bytes.getData(), bytes.getSize()));

    // The claimed 100 bytes pass a check against the limit of 1000, but the stored data is 2120
    // bytes, so the entry has to be refused while it is being read. The second importer's limit of
    // 4000 lies above the real size.
    quorvel::PresetImporter importer (folder(), { 1000, 100, 10000 });
    importer.importFile (zip);
    EXPECT_EQ (importer.getCounts().imported, 0);
    EXPECT_EQ (importer.getCounts().skipped, 1);

    // Under a limit above its real size the same entry imports: only the read's cap refused it.
    quorvel::PresetImporter generous (folder(), { 4000, 100, 10000 });
    generous.importFile (zip);
    EXPECT_EQ (generous.getCounts().imported, 1);
}

TEST_F (PresetImport, FailedWriteCountsAsSkippedAndLeavesNoFile)
{
    if (! FullDisk::supported())
        GTEST_SKIP() << "no per-process file size limit here";

    ASSERT_TRUE (folder().createDirectory());
    const auto chosen = makeFile ("Big.quorvelpreset", preset ("Big", 1000));
    quorvel::PresetReport report;
    {
        // The scope puts the limit around the import alone: the chosen file is written before it
        // and the checks run after it is lifted. The report is declared outside so that it
        // outlives the scope.
        const FullDisk full;
        report = quorvel::importPresetFiles (folder(), { chosen });
    }
    EXPECT_EQ (report.kind, quorvel::PresetReport::Kind::error);
    EXPECT_EQ (report.text, "Import: no Quorvel presets found (1 files skipped)");
    EXPECT_TRUE (presetsInFolder().isEmpty()) << "neither the preset nor a temporary file is left";
}

TEST_F (PresetImport, FolderThatCannotBeMadeIsReported)
{
    // The parent must exist before a plain file can be put at the folder's own path, where it
    // keeps the folder from being created.
    folder().getParentDirectory().createDirectory();
    ASSERT_TRUE (folder().replaceWithText ("in the way"));
    const auto report = quorvel::importPresetFiles (folder(), { makeFile ("A.quorvelpreset", preset ("A")) });
    EXPECT_EQ (report.kind, quorvel::PresetReport::Kind::error);
    EXPECT_TRUE (report.text.startsWith ("Could not create the preset folder: ")) << report.text;
    // Something must follow the prefix, whatever its wording on this platform.
    EXPECT_GT (report.text.length(), juce::String ("Could not create the preset folder: ").length());
}

TEST_F (PresetImport, StopsBeforeTheNextCandidateOnceAsked)
{
    ASSERT_TRUE (folder().createDirectory());
    const auto zip = makeZip ("five.zip", { { "A.quorvelpreset", preset ("A") }, { "B.quorvelpreset", preset ("B") },
                                            { "C.quorvelpreset", preset ("C") }, { "D.quorvelpreset", preset ("D") },
                                            { "E.quorvelpreset", preset ("E") } });
    const auto later = makeFile ("F.quorvelpreset", preset ("F"));

    // Asked to stop once two presets are written: inside the archive, and the later file is not read.
    quorvel::PresetImporter importer (folder(), {}, [this] { return presetsInFolder().size() >= 2; });
    importer.importFile (zip);
    importer.importFile (later);
    EXPECT_EQ (importer.getCounts().imported, 2);
    EXPECT_EQ (importer.getCounts().skipped, 0);
    EXPECT_EQ (presetsInFolder(), juce::StringArray ("A.quorvelpreset", "B.quorvelpreset"));

    // Asked before the first candidate: nothing is imported, and the report says so.
    folder().deleteRecursively();
    const auto report = quorvel::importPresetFiles (folder(), { zip, later }, [] { return true; });
    EXPECT_EQ (report.text, "Import: no Quorvel presets found");
    EXPECT_TRUE (presetsInFolder().isEmpty());
}
