/*
 * Builds fonts from typefaces embedded in the binary and hands out copies from a small table. A
 * request has its style normalised, is looked up by height, style and kerning, and reaches
 * getTypeface() only on a miss. The table is static and has no lock, so calls to makeFont() must
 * not overlap across threads.
 */
#include "ui/Fonts.h"

#include "QuorvelMedia.h"

#include <vector>

namespace quorvel::ui
{
namespace
{
struct Typefaces
{
    juce::Typeface::Ptr regular, semiExpandedMedium, expandedMedium;
};

const Typefaces& typefaces()
{
    // Created on the first call and kept, so the font data is parsed once.
    static const Typefaces faces {
        juce::Typeface::createSystemTypefaceFor (QuorvelMedia::ArchivoRegular_ttf, (size_t) QuorvelMedia::ArchivoRegular_ttfSize),
        juce::Typeface::createSystemTypefaceFor (QuorvelMedia::ArchivoSemiExpandedMedium_ttf, (size_t) QuorvelMedia::ArchivoSemiExpandedMedium_ttfSize),
        juce::Typeface::createSystemTypefaceFor (QuorvelMedia::ArchivoExpandedMedium_ttf, (size_t) QuorvelMedia::ArchivoExpandedMedium_ttfSize)
    };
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
        case 2:  return faces.expandedMedium;
        case 1:  return faces.semiExpandedMedium;
        default: return faces.regular;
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

    // Must come before the lookup: styles 7 and 0 then share one entry instead of filling two.
    style = normalisedStyle (style);

    for (const auto& e : made)
        if (e.height == height && e.style == style && e.kerning == kerning)
            return e.font;

    juce::Font font (getTypeface (style));
    font.setHeight (height);
    font.setExtraKerningFactor (kerning);

    // Once 32 fonts are stored, the slots are overwritten in turn: the 33rd distinct font takes
    // slot 0, the 34th slot 1.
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
