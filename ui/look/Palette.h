#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quorvel::ui
{

/** The colours of one theme, named by role. One record serves the whole process (palette()); paint
    code reads its words directly. */
struct Palette
{
    juce::Colour popupBackground;
    juce::Colour panelOff;
    juce::Colour fieldTextMuted;
    juce::Colour fieldBackground;
    juce::Colour buttonHover;
    juce::Colour textDim;
    juce::Colour sheen;
    juce::Colour fieldTextSoft;
    juce::Colour fieldOutline;
    juce::Colour accentBlue;
    juce::Colour accentRed;
    juce::Colour shadow;
    juce::Colour outline;
    juce::Colour accentGrey;
    juce::Colour textPrimary;
    juce::Colour accentMauve;
    juce::Colour popupBorder;
    juce::Colour panelHover;
    juce::Colour chipOutline;
    juce::Colour textSecondary;
    juce::Colour accentGreen;
    juce::Colour popupHighlight;
    juce::Colour knobBottom;
    juce::Colour controlOn;
    juce::Colour chipFill;
    juce::Colour fieldTextFaint;
    juce::Colour inactive;
    juce::Colour badgeText;
    juce::Colour windowBackground;
    juce::Colour knobTop;
    juce::Colour knobOutline;
    juce::Colour fieldText;
    juce::Colour accentOrange;
    juce::Colour fieldInnerEdge;
    juce::Colour panelFill;
    juce::Colour track;
    juce::Colour buttonDown;

    /** Multiplier of every drop-shadow alpha. */
    float shadowStrength = 1.0f;
    /** Base alpha of sheen lines. */
    float sheenStrength = 1.0f;
    /** Alpha of plot grid lines drawn in fieldText. */
    float gridAlpha = 0.055f;

    /** 0 Graphite, 1 Chalk. */
    int theme = 1;
};

/** The process-wide palette; it holds the Chalk theme until a theme is selected. Message thread. */
const Palette& palette() noexcept;

/** The words of a theme: 1 gives Chalk, any other index Graphite. */
Palette paletteFor (int theme) noexcept;

/** Writes the process-wide palette for a theme; indices other than 0 and 1 select and store Graphite (0).
    The caller re-applies the palette to its look and feel and repaints. */
void selectTheme (int theme) noexcept;

/** The index of the selected theme, 0 or 1. */
int currentTheme() noexcept;

/** "Chalk" for 1, "Graphite" for every other index; also the texts of the theme setting. */
juce::String themeName (int theme);

/** The Rec. 709 luma of a colour as a grey of the same alpha. */
juce::Colour toGreyscale (juce::Colour c) noexcept;

} // namespace quorvel::ui
