#include "ui/look/Fonts.h"

#include "ui/look/FontLineMetrics.h"

#include "QuorvelMedia.h"

#include <vector>

namespace quorvel::ui
{
namespace
{
// The faces' Windows metrics reach far beyond their hhea line (they cover every glyph of the family):
// made equal, a font of a given height draws the same glyphs on Windows as on Linux. The patched
// data stays alive beside its typeface.
struct Face
{
    Face (const void* data, int size)
        : fontData (withWindowsMetricsFromHhea (data, (size_t) size)),
          typeface (juce::Typeface::createSystemTypefaceFor (fontData.getData(), fontData.getSize()))
    {
    }

    juce::MemoryBlock fontData;
    juce::Typeface::Ptr typeface;
};

struct Typefaces
{
    Face regular { QuorvelMedia::ArchivoRegular_ttf, QuorvelMedia::ArchivoRegular_ttfSize };
    Face semiExpandedMedium { QuorvelMedia::ArchivoSemiExpandedMedium_ttf, QuorvelMedia::ArchivoSemiExpandedMedium_ttfSize };
    Face expandedMedium { QuorvelMedia::ArchivoExpandedMedium_ttf, QuorvelMedia::ArchivoExpandedMedium_ttfSize };
};

const Typefaces& typefaces()
{
    static const Typefaces faces;
    return faces;
}

int normalisedStyle (int style) noexcept
{
    return style == 1 || style == 2 ? style : 0;
}
} // namespace

juce::Typeface::Ptr getTypeface (int style)
{
    const auto& faces = typefaces();
    switch (normalisedStyle (style))
    {
        case 2:  return faces.expandedMedium.typeface;
        case 1:  return faces.semiExpandedMedium.typeface;
        default: return faces.regular.typeface;
    }
}

juce::Font makeFont (float height, int style, float kerning)
{
    // The editor uses a dozen or so distinct fonts; a font copied from this table shares its
    // internals, so a paint call builds nothing.
    struct Entry
    {
        float height;
        int style;
        float kerning;
        juce::Font font;
    };
    constexpr size_t capacity = 32;
    static std::vector<Entry> made = [] { std::vector<Entry> v; v.reserve (capacity); return v; }();
    static size_t nextToReplace = 0;

    style = normalisedStyle (style);

    for (const auto& e : made)
        if (e.height == height && e.style == style && e.kerning == kerning)
            return e.font;

    juce::Font font (getTypeface (style));
    font.setHeight (height);
    font.setExtraKerningFactor (kerning);

    if (made.size() < capacity)
        made.push_back ({ height, style, kerning, font });
    else
        made[nextToReplace++ % capacity] = { height, style, kerning, font };

    return font;
}

juce::Font makeCaptionFont()
{
    return makeFont (8.5f, 1, 0.14f);
}

juce::Font makeTextFont()
{
    return makeFont (11.0f, 0, 0.0f);
}

} // namespace quorvel::ui
