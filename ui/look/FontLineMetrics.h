#pragma once

#include <juce_core/juce_core.h>

namespace quorvel::ui
{

/** A copy of a TrueType/OpenType font whose OS/2 Windows ascent and descent equal its hhea ascender
    and descender, with the table and whole-font checksums brought up to date.
    The framework sizes a face by the Windows metrics on Windows (GDI) and by hhea elsewhere
    (FreeType); with both the same, text has one size on every platform. Data that is not a font
    with hhea and OS/2 tables comes back unchanged. */
juce::MemoryBlock withWindowsMetricsFromHhea (const void* fontData, size_t size);

} // namespace quorvel::ui
