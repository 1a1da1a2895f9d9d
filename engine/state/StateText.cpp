#include "engine/state/StateText.h"

#include "engine/state/RegularFileRead.h"

#include <cstring>

namespace quorvel
{
namespace
{
    // Walks text the way the framework's XML parser does, but without recursion, accepting only the
    // plain subset that value trees are written in. Wherever the two could read the text differently
    // (a DTD and its entities, CDATA, unknown references, '<' inside a value) the text is refused, so
    // the depth counted here is the depth the parser will reach.
    class SafeTextScanner
    {
    public:
        explicit SafeTextScanner (const juce::String& text) : p (text.getCharPointer()) {}

        bool scan()
        {
            if (! skipMisc() || *p != '<' || p[1] == '!' || p[1] == '/')
                return false;

            int depth = 0, elements = 0;
            for (;;)
            {
                // At the '<' of a start tag.
                if (++elements > maxStateElements)
                    return false;
                bool selfClosed = false;
                if (! readStartTag (selfClosed))
                    return false;
                if (! selfClosed && ++depth > maxStateDepth)
                    return false;
                if (depth == 0)
                    return true;

                // Content up to the next start tag, or to the end of the root.
                for (;;)
                {
                    const auto c = *p;
                    if (c == 0)
                        return false;
                    if (c == '&')
                    {
                        if (! readReference())
                            return false;
                        continue;
                    }
                    if (c != '<')
                    {
                        ++p;
                        continue;
                    }
                    // Inside an element the framework's parser loops forever on a processing
                    // instruction followed by text; state and presets never hold one there.
                    if (startsWith ("<?"))
                        return false;
                    if (startsWith ("<!--"))
                    {
                        if (! skipComment())
                            return false;
                        continue;
                    }
                    if (startsWith ("</"))
                    {
                        p += 2;
                        if (! readName())
                            return false;
                        skipWhitespace();
                        if (*p != '>')
                            return false;
                        ++p;
                        if (--depth == 0)
                            return true;
                        continue;
                    }
                    if (p[1] == '!')
                        return false;
                    break;
                }
            }
        }

    private:
        static bool isNameChar (juce::juce_wchar c) noexcept
        {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
                   || c == '-' || c == '.' || c == ':';
        }

        bool startsWith (const char* ascii) const
        {
            auto q = p;
            for (; *ascii != 0; ++ascii, ++q)
                if (*q != (juce::juce_wchar) (unsigned char) *ascii)
                    return false;
            return true;
        }

        bool skipPast (const char* terminator)
        {
            for (; *p != 0; ++p)
            {
                if (startsWith (terminator))
                {
                    p += (int) std::strlen (terminator);
                    return true;
                }
            }
            return false;
        }

        void skipWhitespace()
        {
            while (*p != 0 && juce::CharacterFunctions::isWhitespace (*p))
                ++p;
        }

        // At "<!--": past the comment's end.
        bool skipComment()
        {
            p += 4;
            return skipPast ("-->");
        }

        // Whitespace, comments and processing instructions, which the parser skips wherever it
        // skips whitespace between elements.
        bool skipMisc()
        {
            for (;;)
            {
                skipWhitespace();
                if (startsWith ("<!--"))
                {
                    if (! skipComment())
                        return false;
                }
                else if (startsWith ("<?"))
                {
                    p += 2;
                    if (! skipPast ("?>"))
                        return false;
                }
                else
                {
                    return true;
                }
            }
        }

        bool readName()
        {
            const auto start = p;
            while (isNameChar (*p))
                ++p;
            return p != start;
        }

        // &amp; &lt; &gt; &quot; &apos; and numeric references to a character other than 0 or a
        // surrogate: each stands for one character, never for markup.
        bool readReference()
        {
            ++p;
            for (auto* name : { "amp;", "lt;", "gt;", "quot;", "apos;" })
            {
                if (startsWith (name))
                {
                    p += (int) std::strlen (name);
                    return true;
                }
            }

            if (*p != '#')
                return false;
            ++p;

            const bool hex = *p == 'x' || *p == 'X';
            if (hex)
                ++p;

            juce::int64 code = 0;
            int digits = 0;
            for (; *p != ';'; ++p)
            {
                const int value = hex ? juce::CharacterFunctions::getHexDigitValue (*p)
                                      : (*p >= '0' && *p <= '9' ? (int) (*p - '0') : -1);
                if (value < 0 || ++digits > (hex ? 6 : 7))
                    return false;
                code = code * (hex ? 16 : 10) + value;
            }
            ++p;

            return digits > 0 && code > 0 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
        }

        bool readQuoted()
        {
            const auto quote = *p;
            ++p;
            for (;;)
            {
                const auto c = *p;
                if (c == 0 || c == '<')
                    return false;
                if (c == quote)
                {
                    ++p;
                    return true;
                }
                if (c == '&')
                {
                    if (! readReference())
                        return false;
                }
                else
                {
                    ++p;
                }
            }
        }

        bool readStartTag (bool& selfClosed)
        {
            ++p;
            if (! readName())
                return false;

            for (;;)
            {
                skipWhitespace();
                if (*p == '/' && p[1] == '>')
                {
                    p += 2;
                    selfClosed = true;
                    return true;
                }
                if (*p == '>')
                {
                    ++p;
                    selfClosed = false;
                    return true;
                }
                if (! readName())
                    return false;
                skipWhitespace();
                if (*p != '=')
                    return false;
                ++p;
                skipWhitespace();
                if (*p != '"' && *p != '\'')
                    return false;
                if (! readQuoted())
                    return false;
            }
        }

        juce::String::CharPointerType p;
    };
    // UTF-8 as RFC 3629 has it: shortest forms only, no surrogates, nothing above U+10FFFF.
    bool isStrictUtf8 (const char* text, size_t length)
    {
        const auto* p = reinterpret_cast<const unsigned char*> (text);
        const auto* end = p + length;
        while (p < end)
        {
            const unsigned lead = *p++;
            if (lead < 0x80)
                continue;

            int following = 0;
            unsigned low = 0x80, high = 0xbf; // the range of the first continuation byte
            if (lead >= 0xc2 && lead <= 0xdf)
                following = 1;
            else if (lead >= 0xe0 && lead <= 0xef)
            {
                following = 2;
                low = lead == 0xe0 ? 0xa0 : 0x80;
                high = lead == 0xed ? 0x9f : 0xbf;
            }
            else if (lead >= 0xf0 && lead <= 0xf4)
            {
                following = 3;
                low = lead == 0xf0 ? 0x90 : 0x80;
                high = lead == 0xf4 ? 0x8f : 0xbf;
            }
            else
                return false;

            if (end - p < following || *p < low || *p > high)
                return false;
            for (int i = 0; i < following; ++i, ++p)
                if ((*p & 0xc0) != 0x80)
                    return false;
        }
        return true;
    }
} // namespace

bool isValidUtf8 (const char* text, size_t length)
{
    return isStrictUtf8 (text, length);
}

bool isSafeStateText (const juce::String& text)
{
    const auto bytes = text.getNumBytesAsUTF8();
    if (bytes == 0 || bytes > (size_t) maxStateTextBytes)
        return false;

    // The framework steps over a broken UTF-8 sequence by its lead byte alone, which can carry both
    // this scan and the parser past the end of the text; and it reads an overlong form as one character
    // but copies names by bytes, so a name could end inside one and be written out as broken UTF-8.
    if (! isStrictUtf8 (text.toRawUTF8(), bytes))
        return false;

    return SafeTextScanner (text).scan();
}

std::unique_ptr<juce::XmlElement> parseStateXml (const juce::String& text)
{
    if (! isSafeStateText (text))
        return {};
    return juce::parseXML (text);
}

juce::ValueTree parseStateTree (const juce::String& text)
{
    if (auto xml = parseStateXml (text))
        return juce::ValueTree::fromXml (*xml);
    return {};
}

std::unique_ptr<juce::XmlElement> parseStateBlob (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magic = 0x21324356; // "VC2!"

    if (data == nullptr || sizeInBytes <= 8)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != magic)
        return {};

    const auto length = (int) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (length <= 0)
        return {};

    const int available = juce::jmin (length, sizeInBytes - 8);
    if (available > maxStateTextBytes)
        return {};

    return parseStateXml (juce::String::fromUTF8 (bytes + 8, available));
}

juce::String formatStateText (const juce::ValueTree& tree)
{
    if (auto xml = tree.createXml())
        return xml->toString();
    return {};
}

juce::String readStateFile (const juce::File& file)
{
    juce::MemoryBlock data;
    if (readRegularFile (file, maxStateTextBytes, data) != CappedRead::ok)
        return {};
    return juce::String::createStringFromData (data.getData(), (int) data.getSize());
}
} // namespace quorvel
