#pragma once

namespace quorvel::ui
{

/** Widths of the band panel's text children: frequency, gain and Q fields and the slope selector. */
struct BandPanelWidths
{
    int freq = 0, gain = 0, q = 0, slope = 0;
};

/** Left edges of the band panel's children, all 22 px high, and the panel's width. A cut band shows
    the slope selector in place of the gain field. */
struct BandPanelLayout
{
    int power = 6, type = 30, slope = 60, freq = 64, gain = 0, q = 0, previous = 0, next = 0, remove = 0;
    int width = 0;
};

BandPanelLayout layoutBandPanel (const BandPanelWidths& widths, bool cut) noexcept;

/** The panel's left edge under a handle at anchorX: centred on it, but never left of 38 and never
    closer than 4 px to the plot's right edge (plotRight). */
int bandPanelX (float anchorX, int panelWidth, float plotRight) noexcept;

/** The x of a panel sliding from fromX to toX, t (0..1) through the 160 ms slide, eased out. */
float bandPanelSlideX (float fromX, float toX, double t) noexcept;

} // namespace quorvel::ui
