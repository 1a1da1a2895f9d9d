/*
 * Patches a copy of the font in place: it checks the table directory, finds three tables, writes
 * two OS/2 fields from hhea and then renews the checksums, tables before whole font. Every check
 * comes before the first write, so an early return hands back the bytes as given. Numbers are
 * assembled byte by byte because the format is big-endian.
 */
#include "ui/look/FontLineMetrics.h"

namespace quorvel::ui
{
namespace
{
uint16_t read16 (const uint8_t* p) noexcept { return (uint16_t) ((p[0] << 8) | p[1]); }
uint32_t read32 (const uint8_t* p) noexcept { return ((uint32_t) read16 (p) << 16) | read16 (p + 2); }

void write16 (uint8_t* p, uint16_t v) noexcept
{
    p[0] = (uint8_t) (v >> 8);
    p[1] = (uint8_t) v;
}

void write32 (uint8_t* p, uint32_t v) noexcept
{
    write16 (p, (uint16_t) (v >> 16));
    write16 (p + 2, (uint16_t) v);
}

// The OpenType checksum: the sum of big-endian 32-bit words, the last one padded with zeros.
uint32_t checksum (const uint8_t* p, size_t length) noexcept
{
    uint32_t sum = 0;
    for (size_t i = 0; i < length; i += 4)
    {
        uint8_t word[4] = {};
        for (size_t k = 0; k < 4 && i + k < length; ++k)
            word[k] = p[i + k];
        sum += read32 (word);
    }
    return sum;
}

struct Table
{
    // A table that is not found keeps length 0 and so fails the minimum lengths tested later.
    size_t record = 0, offset = 0, length = 0;
};
} // namespace

juce::MemoryBlock withWindowsMetricsFromHhea (const void* fontData, size_t size)
{
    juce::MemoryBlock font (fontData, size);
    auto* data = static_cast<uint8_t*> (font.getData());

    constexpr size_t headerSize = 12, recordSize = 16;
    if (size < headerSize)
        return font;

    const size_t numTables = read16 (data + 4);
    if (headerSize + numTables * recordSize > size)
        return font;

    Table hhea, os2, head;
    for (size_t i = 0; i < numTables; ++i)
    {
        const auto record = headerSize + i * recordSize;
        const Table t { record, read32 (data + record + 8), read32 (data + record + 12) };
        // Subtracting, rather than adding offset and length, cannot wrap around where size_t has
        // 32 bits.
        if (t.offset > size || t.length > size - t.offset)
            return font;

        const auto tag = juce::String (juce::CharPointer_ASCII ((const char*) data + record), 4);
        if (tag == "hhea") hhea = t;
        else if (tag == "OS/2") os2 = t;
        else if (tag == "head") head = t;
    }

    // hhea ascender and descender at 4 and 6; OS/2 usWinAscent and usWinDescent at 74 and 76;
    // head checkSumAdjustment at 8.
    if (hhea.length < 8 || os2.length < 78 || head.length < 12)
        return font;

    const auto ascender = (int16_t) read16 (data + hhea.offset + 4);
    const auto descender = (int16_t) read16 (data + hhea.offset + 6);
    // usWinDescent counts downward as positive, so a descender of -210 is stored as 210; a
    // positive one has no such counterpart.
    if (ascender <= 0 || descender > 0)
        return font;

    write16 (data + os2.offset + 74, (uint16_t) ascender);
    write16 (data + os2.offset + 76, (uint16_t) -descender);
    write32 (data + os2.record + 4, checksum (data + os2.offset, os2.length));

    // Both the head checksum and the whole-font sum are defined with this field at zero. The
    // whole-font sum also covers the directory, so the new table checksums have to be written
    // first.
    write32 (data + head.offset + 8, 0);
    write32 (data + head.record + 4, checksum (data + head.offset, head.length));
    write32 (data + head.offset + 8, 0xB1B0AFBAu - checksum (data, size));
    return font;
}

} // namespace quorvel::ui
