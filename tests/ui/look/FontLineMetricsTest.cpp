#include "ui/look/FontLineMetrics.h"
#include "ui/look/Fonts.h"

#include "QuorvelMedia.h"

#include <gtest/gtest.h>

#include <cstring>

namespace quorvel::ui
{
namespace
{
uint32_t read32 (const juce::MemoryBlock& b, size_t at)
{
    auto* p = static_cast<const uint8_t*> (b.getData()) + at;
    return ((uint32_t) p[0] << 24) | ((uint32_t) p[1] << 16) | ((uint32_t) p[2] << 8) | p[3];
}

int read16 (const juce::MemoryBlock& b, size_t at)
{
    auto* p = static_cast<const uint8_t*> (b.getData()) + at;
    return (p[0] << 8) | p[1];
}

struct TableRecord
{
    size_t record = 0, offset = 0, length = 0;
};

TableRecord findTable (const juce::MemoryBlock& font, const char* tag)
{
    for (int i = 0; i < read16 (font, 4); ++i)
    {
        const size_t record = 12 + 16 * (size_t) i;
        if (juce::String (juce::CharPointer_ASCII (static_cast<const char*> (font.getData()) + record), 4) == tag)
            return { record, read32 (font, record + 8), read32 (font, record + 12) };
    }
    return {};
}

uint32_t sumOfWords (const juce::MemoryBlock& b, size_t offset, size_t length)
{
    juce::MemoryBlock padded (static_cast<const char*> (b.getData()) + offset, length);
    padded.ensureSize ((length + 3) & ~(size_t) 3, true);
    uint32_t sum = 0;
    for (size_t i = 0; i < padded.getSize(); i += 4)
        sum += read32 (padded, i);
    return sum;
}

bool sameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    return a.getSize() == b.getSize() && (a.isEmpty() || std::memcmp (a.getData(), b.getData(), a.getSize()) == 0);
}

const juce::MemoryBlock regularFace() { return { QuorvelMedia::ArchivoRegular_ttf, (size_t) QuorvelMedia::ArchivoRegular_ttfSize }; }

TEST (FontLineMetrics, WindowsAscentAndDescentBecomeTheHheaLine)
{
    // Archivo's hhea line is 878 above and 210 below the baseline; its Windows metrics are 1100 and 410.
    const auto original = regularFace();
    const auto patched = withWindowsMetricsFromHhea (original.getData(), original.getSize());
    const auto os2 = findTable (patched, "OS/2");
    ASSERT_GT (os2.length, 78u);
    EXPECT_EQ (read16 (original, os2.offset + 74), 1100);
    EXPECT_EQ (read16 (original, os2.offset + 76), 410);
    EXPECT_EQ (read16 (patched, os2.offset + 74), 878);
    EXPECT_EQ (read16 (patched, os2.offset + 76), 210);

    // Nothing else changes but the two metrics and the checksums that cover them.
    const auto head = findTable (patched, "head");
    ASSERT_EQ (patched.getSize(), original.getSize());
    for (size_t i = 0; i < patched.getSize(); ++i)
    {
        const bool mayChange = (i >= os2.offset + 74 && i < os2.offset + 78) || (i >= head.offset + 8 && i < head.offset + 12)
                            || (i >= os2.record + 4 && i < os2.record + 8) || (i >= head.record + 4 && i < head.record + 8);
        if (! mayChange && patched[i] != original[i])
        {
            ADD_FAILURE() << "byte " << i << " changed";
            break;
        }
    }
}

TEST (FontLineMetrics, ChecksumsStayValid)
{
    const auto original = regularFace();
    auto patched = withWindowsMetricsFromHhea (original.getData(), original.getSize());
    const auto os2 = findTable (patched, "OS/2");
    const auto head = findTable (patched, "head");
    EXPECT_EQ (read32 (patched, os2.record + 4), sumOfWords (patched, os2.offset, os2.length));
    EXPECT_EQ (sumOfWords (patched, 0, patched.getSize()), 0xB1B0AFBAu);

    // The head table's own checksum is taken with its adjustment field zeroed.
    for (size_t i = 8; i < 12; ++i)
        patched[head.offset + i] = 0;
    EXPECT_EQ (read32 (patched, head.record + 4), sumOfWords (patched, head.offset, head.length));
}

TEST (FontLineMetrics, DataThatIsNotAWholeFontComesBackUnchanged)
{
    const auto font = regularFace();
    juce::MemoryBlock manyTables (font);
    manyTables[4] = (char) 0x7f; // a directory far longer than the data
    struct Case
    {
        const char* name;
        juce::MemoryBlock data;
    } cases[] = {
        { "empty", {} },
        { "shorter than a header", { font.getData(), 11 } },
        { "directory past the end", manyTables },
        { "tables past the end", { font.getData(), 600 } },
        { "text", { "not a font at all, just some words", 34 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_TRUE (sameBytes (withWindowsMetricsFromHhea (c.data.getData(), c.data.getSize()), c.data));
    }
}

TEST (FontLineMetrics, EmbeddedFacesHaveTheHheaAscentOnEveryPlatform)
{
    for (int style = 0; style < 3; ++style)
    {
        SCOPED_TRACE (style);
        EXPECT_NEAR (getTypeface (style)->getAscent(), 878.0f / 1088.0f, 1.0e-3f);
    }
}
} // namespace
} // namespace quorvel::ui
