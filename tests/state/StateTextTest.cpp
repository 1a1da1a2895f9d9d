/*
 * Pins down which state texts, binary blobs and files the quorvel state readers accept, and the
 * exact text that formatStateText writes. Text cases go through isSafeStateText and parseStateXml
 * together, so the check and the parser must agree on each one. Blobs are built by makeBlob and
 * handed to parseStateBlob, while real files, links and FIFOs in a scratch folder go through
 * readStateFile. Refusal shows as false, a null pointer or an empty string, depending on the
 * function. The valid text smallState is shared by the tree, blob and file tests, so changing it
 * affects all of them.
 */
#include "engine/state/StateText.h"

#include <gtest/gtest.h>

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace
{
// The tags are opened depth times and then closed depth times, so nested ("a", 2) gives
// <a><a></a></a>, whose innermost element is at level 2.
juce::String nested (const juce::String& tag, int depth)
{
    return juce::String::repeatedString ("<" + tag + ">", depth) + juce::String::repeatedString ("</" + tag + ">", depth);
}

// Builds the layout JUCE uses for XML in binary state: four magic bytes, a 32-bit length, the
// UTF-8 text and a zero byte. The length is a parameter of its own so that a test can make it
// disagree with the text.
juce::MemoryBlock makeBlob (const juce::String& text, juce::int32 lengthField, bool withTerminator = true)
{
    juce::MemoryOutputStream out;
    // The explicit count of 4 keeps the literal's own zero terminator out of the blob.
    out.write ("VC2!", 4);
    // writeInt stores the low byte first, so a length of 16 becomes the bytes 10 00 00 00 in
    // hexadecimal.
    out.writeInt (lengthField);
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    if (withTerminator)
        out.writeByte (0);
    return out.getMemoryBlock();
}

// Later tests rely on moduleOrder being 2031, on the value -6.5 and on the text ending in the ten
// bytes of </Quorvel>.
const juce::String smallState = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Quorvel moduleOrder=\"2031\">"
                                "<PARAM id=\"inGain\" value=\"-6.5\"/></Quorvel>";
} // namespace

// Each row is one text and one verdict. The accepted rows mark the edge of what is allowed, such
// as the depth limit itself, and the refused rows lie just past it or break a single rule.
TEST (StateText, AcceptsWhatValueTreesAreWrittenAsAndNothingThatNeedsMore)
{
    struct Case
    {
        const char* name;
        juce::String text;
        bool accepted;
    } cases[] = {
        { "state in one line", smallState, true },
        { "comment, instruction and single quotes",
          "<!-- saved by hand --><?xml version='1.0'?>\n<Quorvel a='1' b=\"x &amp; y &lt;&gt; &quot;&apos; &#13;&#x41;\">"
          "<!-- c --> text <PARAM id='x'/></Quorvel>",
          true },
        { "instruction inside an element", "<Quorvel><!-- c --><?pi x?> text <PARAM id='x'/></Quorvel>", false },
        { "self-closed root", "<Quorvel/>", true },
        { "trailing text after the root is never read", "<Quorvel/><<<", true },
        { "empty", "", false },
        { "not XML", "Quorvel", false },
        { "document type", "<?xml version=\"1.0\"?><!DOCTYPE Quorvel [<!ENTITY e \"<a/>\">]><Quorvel>&e;</Quorvel>", false },
        { "character data", "<Quorvel><![CDATA[</Quorvel>]]></Quorvel>", false },
        { "unknown reference", "<Quorvel a=\"&e;\"/>", false },
        { "reference to character 0", "<Quorvel a=\"&#0;\"/>", false },
        { "reference beyond unicode", "<Quorvel a=\"&#x110000;\"/>", false },
        { "markup inside a value", "<Quorvel a=\"</Quorvel><x>\"/>", false },
        { "unquoted value", "<Quorvel a=1/>", false },
        { "space before the tag name", "< Quorvel/>", false },
        { "unterminated root", "<Quorvel><PARAM/>", false },
        { "unterminated comment", "<Quorvel><!-- </Quorvel>", false },
        { "unterminated value", "<Quorvel a=\"1/>", false },
        { "broken UTF-8 at the end", juce::String::fromUTF8 ("<Quorvel a=\"\xf0\"/>\xf0", -1), false },
        { "broken UTF-8 inside a value", juce::String::fromUTF8 ("<Quorvel a=\"\xe2\x82\"/>", -1), false },
        { "UTF-8 text in a value", juce::String::fromUTF8 ("<Quorvel a=\"\xe2\x82\xac\"/>", -1), true },
        { "four-byte UTF-8 in a value", juce::String::fromUTF8 ("<Quorvel a=\"\xf0\x9f\x8e\xb5\"/>", -1), true },
        // The parser would cut this name inside the overlong 'r' and write it back as broken UTF-8.
        { "overlong UTF-8 in a name", juce::String::fromUTF8 ("<Quorvel><PAR\xc1\xb2 id=\"x\"/></Quorvel>", -1), false },
        { "overlong UTF-8 of three bytes", juce::String::fromUTF8 ("<Quorvel a=\"\xe0\x81\xbf\"/>", -1), false },
        { "UTF-8 of a surrogate", juce::String::fromUTF8 ("<Quorvel a=\"\xed\xa0\x80\"/>", -1), false },
        { "UTF-8 beyond unicode", juce::String::fromUTF8 ("<Quorvel a=\"\xf4\x90\x80\x80\"/>", -1), false },
        { "nested as deep as allowed", nested ("a", quorvel::maxStateDepth), true },
        { "nested one level deeper", nested ("a", quorvel::maxStateDepth + 1), false },
    };

    for (const auto& c : cases)
    {
        // Adds the row's name to a failure message, as the expectations below are the same lines
        // for all rows.
        SCOPED_TRACE (c.name);
        EXPECT_EQ (quorvel::isSafeStateText (c.text), c.accepted);
        // What is accepted must also parse, in bounded time.
        EXPECT_EQ (quorvel::parseStateXml (c.text) != nullptr, c.accepted);
    }
}

TEST (StateText, RefusesHugeTextWithoutParsingIt)
{
    // Each of these would cost the recursive parser a stack frame per level or minutes of work.
    EXPECT_FALSE (quorvel::isSafeStateText (nested ("PARAM", 200000)));

    // Together with the enclosing root this makes one element more than maxStateElements.
    const auto manyChildren = juce::String::repeatedString ("<P/>", quorvel::maxStateElements);
    EXPECT_FALSE (quorvel::isSafeStateText ("<Quorvel>" + manyChildren + "</Quorvel>"));

    // The value alone fills the byte limit, and the 15 bytes of markup around it push the text
    // past it.
    const juce::String longValue = juce::String::repeatedString ("x", quorvel::maxStateTextBytes);
    EXPECT_FALSE (quorvel::isSafeStateText ("<Quorvel a=\"" + longValue + "\"/>"));
}

TEST (StateText, ParsedTreeKeepsTypePropertiesAndChildren)
{
    const auto tree = quorvel::parseStateTree (smallState);
    ASSERT_TRUE (tree.isValid());
    EXPECT_EQ (tree.getType().toString(), "Quorvel");
    EXPECT_EQ (tree.getProperty ("moduleOrder").toString(), "2031");
    ASSERT_EQ (tree.getNumChildren(), 1);
    // The attribute arrives as text and the cast turns it into a number. -6.5 has an exact binary
    // form, so plain equality is enough.
    EXPECT_EQ ((double) tree.getChild (0).getProperty ("value"), -6.5);
}

TEST (StateText, PresetFormHasDeclarationEmptyLineIndentsAndCrLfEverywhere)
{
    juce::ValueTree tree ("Quorvel");
    // Set as a string, because a number would lose the leading zero and be written as 123.
    tree.setProperty ("moduleOrder", "0123", nullptr);
    juce::ValueTree param ("PARAM");
    param.setProperty ("id", "inP1Freq", nullptr);
    param.setProperty ("value", 1000.0, nullptr);
    tree.appendChild (param, nullptr);

    EXPECT_EQ (quorvel::formatStateText (tree),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
               "<Quorvel moduleOrder=\"0123\">\r\n"
               "  <PARAM id=\"inP1Freq\" value=\"1000.0\"/>\r\n"
               "</Quorvel>\r\n");
    // An invalid tree gives empty text, not a declaration without a root.
    EXPECT_TRUE (quorvel::formatStateText ({}).isEmpty());
}

// The length field may exceed the data, in which case the text runs to the end of the blob, but a
// length that is zero, negative as a signed number or too short is refused.
TEST (StateText, BlobHeaderAndLengthRules)
{
    // Counted in UTF-8 bytes, the unit of the length field, not in characters.
    const auto length = (juce::int32) smallState.getNumBytesAsUTF8();

    // The row that takes 10 from the length removes exactly </Quorvel>, which leaves the root
    // open. The last row has a header announcing 16 bytes with none following.
    struct Case
    {
        const char* name;
        juce::MemoryBlock blob;
        bool accepted;
    } cases[] = {
        { "as the framework writes it", makeBlob (smallState, length), true },
        { "length larger than the data: read to the end", makeBlob (smallState, length + 1000, false), true },
        { "length cuts the text short", makeBlob (smallState, length - 10), false },
        { "length 0", makeBlob (smallState, 0), false },
        { "length with its top bit set", makeBlob (smallState, (juce::int32) 0x80000010u), false },
        { "other magic", [&] { auto b = makeBlob (smallState, length); b[3] = '?'; return b; }(), false },
        { "exactly the header", juce::MemoryBlock ("VC2!\x10\0\0\0", 8), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto xml = quorvel::parseStateBlob (c.blob.getData(), (int) c.blob.getSize());
        EXPECT_EQ (xml != nullptr, c.accepted);
        if (xml != nullptr)
        {
            // Shows that the accepted blob was read from the right offset, not merely that some
            // XML came back.
            EXPECT_EQ (xml->getStringAttribute ("moduleOrder"), "2031");
        }
    }

    // The size claims 100 bytes, so a check of the size alone would go on to read through the null
    // pointer.
    EXPECT_EQ (quorvel::parseStateBlob (nullptr, 100), nullptr);
}

TEST (StateText, EveryTruncationOfABlobIsHarmless)
{
    const auto blob = makeBlob (smallState, (juce::int32) smallState.getNumBytesAsUTF8());
    // Runs from an empty blob up to and including the complete one.
    for (size_t size = 0; size <= blob.getSize(); ++size)
    {
        // Copied so that any read past the given size lands outside the allocation.
        juce::HeapBlock<char> exact (juce::jmax ((size_t) 1, size));
        // The block holds at least one byte, so the pointer is valid even when size is 0 and
        // nothing is copied.
        std::memcpy (exact.get(), blob.getData(), size);
        const auto xml = quorvel::parseStateBlob (exact.get(), (int) size);
        // Only the last byte may be missing, because it is the zero terminator. One byte less also
        // loses the final > of the closing tag.
        EXPECT_EQ (xml != nullptr, size >= blob.getSize() - 1) << size;
    }
}

TEST (StateText, StateFileIsReadOnlyWhenARegularFileWithinTheLimit)
{
#if JUCE_WINDOWS
    GTEST_SKIP() << "FIFOs and device links are made with POSIX calls";
#else
    // TemporaryFile only supplies an unused name here, and the folder is then created under that
    // name.
    const juce::TemporaryFile scratch;
    const auto folder = scratch.getFile();
    ASSERT_TRUE (folder.createDirectory());
    const auto path = [&] (const char* name) { return folder.getChildFile (name); };
    // Creates the link and returns its own path, not the target's, so the table can make links
    // while it is being filled.
    const auto link = [&] (const char* name, const juce::File& to)
    {
        EXPECT_EQ (::symlink (to.getFullPathName().toRawUTF8(), path (name).getFullPathName().toRawUTF8()), 0);
        return path (name);
    };

    ASSERT_TRUE (path ("Kick.quorvelpreset").replaceWithText (smallState));
    // One byte per character, so the file size equals the limit. The text is not XML, which shows
    // that readStateFile leaves the syntax to the parsing functions.
    const auto atLimit = juce::String::repeatedString ("a", quorvel::maxStateTextBytes);
    ASSERT_TRUE (path ("AtLimit.quorvelpreset").replaceWithText (atLimit));
    ASSERT_TRUE (path ("PastLimit.quorvelpreset").replaceWithText (atLimit + "a"));
    // An ordinary blocking open of a FIFO for reading waits until a writer appears, so a reader
    // that opened it without looking at its type would hang the test.
    ASSERT_EQ (::mkfifo (path ("Fifo.quorvelpreset").getFullPathName().toRawUTF8(), 0600), 0);

    // An empty expected string means that the file is refused.
    struct Case
    {
        const char* name;
        juce::File file;
        juce::String expected;
    } cases[] = {
        { "a preset", path ("Kick.quorvelpreset"), smallState },
        { "a link to a preset", link ("Link.quorvelpreset", path ("Kick.quorvelpreset")), smallState },
        { "a file at the limit", path ("AtLimit.quorvelpreset"), atLimit },
        { "a file one byte past the limit", path ("PastLimit.quorvelpreset"), {} },
        { "a FIFO without a writer", path ("Fifo.quorvelpreset"), {} },
        { "a link to a FIFO", link ("FifoLink.quorvelpreset", path ("Fifo.quorvelpreset")), {} },
        { "a link to an endless device", link ("Zero.quorvelpreset", juce::File ("/dev/zero")), {} },
        { "a folder", folder, {} },
        { "a missing file", path ("Missing.quorvelpreset"), {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (quorvel::readStateFile (c.file), c.expected);
    }

    // A regular file that says it is empty and never ends, as one that grows after its size was read.
    const juce::File pagemap ("/proc/self/pagemap");
    juce::FileInputStream probe (pagemap);
    char first[8];
    // Runs the case only where the file exists, reports size 0 and still delivers data. Elsewhere
    // the step is passed over without failing.
    if (pagemap.getSize() == 0 && probe.openedOk() && probe.read (first, 8) == 8)
    {
        SCOPED_TRACE ("a link to a file that grows past the limit");
        EXPECT_EQ (quorvel::readStateFile (link ("Growing.quorvelpreset", pagemap)), juce::String());
    }
    // Symbolic links are not followed by default, so the links go and their targets outside the
    // folder stay.
    folder.deleteRecursively();
#endif
}
