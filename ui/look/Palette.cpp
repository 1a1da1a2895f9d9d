/*
 * Builds the colour record of either theme from a table and keeps one record for the whole
 * process. selectTheme overwrites that record in place, so code holding the reference from
 * palette() sees the new colours at its next read, whereas copies of single colours stay as they
 * were. Nothing here locks the record or notifies anyone of a change.
 */
#include "ui/look/Palette.h"

namespace quorvel::ui
{
namespace
{
Palette& mutablePalette() noexcept
{
    // Built on the first call, so the palette is ready even for code that runs before any theme is
    // selected. The object lives until the process ends, which keeps references to it valid.
    static Palette p = paletteFor (1);
    return p;
}
} // namespace

Palette paletteFor (int theme) noexcept
{
    const bool chalk = theme == 1;
    const auto pick = [chalk] (juce::uint32 graphite, juce::uint32 chalkValue) { return juce::Colour (chalk ? chalkValue : graphite); };

    Palette p;
    //                             Graphite    Chalk
    p.popupBackground  = pick (0xff323438, 0xfff4f5f6);
    p.panelOff         = pick (0xff252729, 0xffdfe1e4);
    p.fieldTextMuted   = pick (0xff9da0a5, 0xffa2a5a9);
    p.fieldBackground  = pick (0xff18191b, 0xff2b2c2e);
    p.buttonHover      = pick (0xff323438, 0xfff5f6f7);
    p.textDim          = pick (0xff90949a, 0xff666a70);
    p.sheen            = pick (0xffffffff, 0xfffafbfc);
    p.fieldTextSoft    = pick (0xffbfc2c6, 0xffc3c6ca);
    p.fieldOutline     = pick (0xff0e0f10, 0xff1c1d1f);
    // The accent colours have the same value in both themes, so a theme switch leaves anything
    // drawn in them unchanged.
    p.accentBlue       = pick (0xff5e8bc0, 0xff5e8bc0);
    p.accentRed        = pick (0xffd0443a, 0xffd0443a);
    p.shadow           = pick (0xff000000, 0xff000000);
    p.outline          = pick (0xff151618, 0xffbcc0c5);
    p.accentGrey       = pick (0xffd9dce0, 0xffd9dce0);
    p.textPrimary      = pick (0xffe8eaec, 0xff1b1d20);
    p.accentMauve      = pick (0xff9a6b8c, 0xff9a6b8c);
    p.popupBorder      = pick (0xff151618, 0xffc3c7cc);
    p.panelHover       = pick (0xff2f3134, 0xfff1f2f4);
    p.chipOutline      = pick (0xff36383c, 0xff46484c);
    p.textSecondary    = pick (0xffa4a8ad, 0xff4f5359);
    p.accentGreen      = pick (0xff35977a, 0xff35977a);
    p.popupHighlight   = pick (0xff3d4044, 0xffe3e6e9);
    p.knobBottom       = pick (0xff383b3f, 0xffd8dbde);
    p.controlOn        = pick (0xffb9bdc2, 0xff4d5157);
    p.chipFill         = pick (0xff2a2c2f, 0xff3a3c3f);
    p.fieldTextFaint   = pick (0xff80838a, 0xff94979c);
    p.inactive         = pick (0xff55595e, 0xffa8acb1);
    p.badgeText        = pick (0xff18191b, 0xff2b2c2e);
    p.windowBackground = pick (0xff232527, 0xffe2e4e6);
    p.knobTop          = pick (0xff4b4e52, 0xfffafbfc);
    p.knobOutline      = pick (0xff18191b, 0xffadb1b6);
    p.fieldText        = pick (0xffeceef0, 0xffeceef0);
    p.accentOrange     = pick (0xffcc6544, 0xffcc6544);
    p.fieldInnerEdge   = pick (0xff1d1e20, 0xff313235);
    p.panelFill        = pick (0xff2b2d30, 0xffeceef0);
    p.track            = pick (0xff3a3d41, 0xffd0d3d7);
    p.buttonDown       = pick (0xff1e2022, 0xffd4d7db);

    // Paint code multiplies its shadow alphas by this: a base of 0.06 stays 0.06 in Chalk and
    // becomes 0.18 in Graphite, where a faint shadow would be lost on the dark background.
    p.shadowStrength = chalk ? 1.0f : 3.0f;
    p.sheenStrength  = chalk ? 1.0f : 0.06f;
    p.gridAlpha      = chalk ? 0.055f : 0.05f;
    // Stores the index actually used, not the argument, so a theme of 7 reads back as 0.
    p.theme          = chalk ? 1 : 0;
    return p;
}

const Palette& palette() noexcept
{
    return mutablePalette();
}

void selectTheme (int theme) noexcept
{
    // The stored index is the one drawn: an unknown index becomes Graphite (0), so the theme shown,
    // the one saved and the one ticked in the menu always agree.
    mutablePalette() = paletteFor (theme);
}

int currentTheme() noexcept
{
    return palette().theme;
}

juce::String themeName (int theme)
{
    return theme == 1 ? "Chalk" : "Graphite";
}

juce::Colour toGreyscale (juce::Colour c) noexcept
{
    // The weights add up to 1, so a grey keeps its level and white stays white. The accent blue
    // (94, 139, 192) gives about 0.078 + 0.390 + 0.054 = 0.52, a grey of 133.
    const float luma = 0.2126f * (float) c.getRed() / 255.0f
                     + 0.7152f * (float) c.getGreen() / 255.0f
                     + 0.0722f * (float) c.getBlue() / 255.0f;
    return juce::Colour::fromFloatRGBA (luma, luma, luma, (float) c.getAlpha() / 255.0f);
}

} // namespace quorvel::ui
