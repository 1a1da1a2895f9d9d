#include "ui/look/Fonts.h"
#include "ui/look/LookAndFeel.h"

#include <gtest/gtest.h>

namespace quorvel::ui
{
namespace
{
// FreeType names a face by family and style, Windows by its full name with no style.
juce::String faceName (const juce::Typeface::Ptr& t)
{
    return t == nullptr ? juce::String() : (t->getName() + " " + t->getStyle()).trim();
}

TEST (Fonts, StylesSelectTheThreeEmbeddedFaces)
{
    struct Case
    {
        int style;
        const char* face;
    } cases[] = {
        { 0, "Archivo Regular" },
        { 1, "Archivo SemiExpanded Medium" },
        { 2, "Archivo Expanded Medium" },
        { 7, "Archivo Regular" },
        { -1, "Archivo Regular" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.style);
        EXPECT_EQ (faceName (getTypeface (c.style)), c.face);
    }
}

TEST (Fonts, FacesAreCreatedOnce)
{
    EXPECT_EQ (getTypeface (0).get(), getTypeface (0).get());
    EXPECT_EQ (getTypeface (1).get(), getTypeface (1).get());
    EXPECT_NE (getTypeface (0).get(), getTypeface (1).get());
    EXPECT_NE (getTypeface (1).get(), getTypeface (2).get());
}

TEST (Fonts, MakeFontCarriesFaceHeightAndKerning)
{
    struct Case
    {
        const char* name;
        juce::Font font;
        int style;
        float height, kerning;
    } cases[] = {
        { "body", makeFont (12.5f, 0, 0.0f), 0, 12.5f, 0.0f },
        { "caption", makeCaptionFont(), 1, 8.5f, 0.14f },
        { "choice items", makeTextFont(), 0, 11.0f, 0.0f },
        { "product name", makeFont (20.0f, 2, 0.05f), 2, 20.0f, 0.05f },
        { "unknown style", makeFont (9.5f, 5, 0.0f), 0, 9.5f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (c.font.getTypefacePtr().get(), getTypeface (c.style).get());
        EXPECT_FLOAT_EQ (c.font.getHeight(), c.height);
        EXPECT_FLOAT_EQ (c.font.getExtraKerningFactor(), c.kerning);
    }
}

TEST (Fonts, GlyphsScaleWithHeightAndKerningWidensText)
{
    const juce::String text ("RESET ZOOM");
    const float w10 = makeFont (10.0f, 1, 0.0f).getStringWidthFloat (text);
    const float w20 = makeFont (20.0f, 1, 0.0f).getStringWidthFloat (text);
    EXPECT_GT (w10, 0.0f);
    EXPECT_NEAR (w20, 2.0f * w10, 0.5f);

    // The extra kerning is a proportion of the height added after every character.
    const float kerned = makeFont (10.0f, 1, 0.14f).getStringWidthFloat (text);
    EXPECT_NEAR (kerned - w10, 0.14f * 10.0f * (float) text.length(), 0.5f);
}

TEST (Fonts, EqualRequestsShareOneFont)
{
    // A font copied from the table shares its internals: equal requests give equal fonts.
    EXPECT_EQ (makeFont (11.0f, 0, 0.0f), makeTextFont());
    EXPECT_FALSE (makeFont (11.0f, 0, 0.0f) == makeFont (11.0f, 1, 0.0f));
}

TEST (Fonts, FrameworkFontsGetRegularOrTheBoldFace)
{
    LookAndFeel lf;
    EXPECT_EQ (lf.getTypefaceForFont (juce::Font (14.0f, juce::Font::bold)).get(), getTypeface (1).get());
    EXPECT_EQ (lf.getTypefaceForFont (juce::Font (14.0f)).get(), getTypeface (0).get());
    EXPECT_EQ (lf.getTypefaceForFont (juce::Font (14.0f, juce::Font::italic)).get(), getTypeface (0).get());
}

} // namespace
} // namespace quorvel::ui
