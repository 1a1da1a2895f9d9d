/*
 * Pure arithmetic for placing the band panel: child edges from text widths, the panel's x under a
 * handle and the eased slide between positions.
 */
#include "ui/graph/BandPanelLayout.h"

#include <juce_core/juce_core.h>

namespace quorvel::ui
{

BandPanelLayout layoutBandPanel (const BandPanelWidths& w, bool cut) noexcept
{
    BandPanelLayout l;
    l.freq = cut ? 68 + w.slope : 64;
    l.gain = 68 + w.freq;
    // With widths freq 50, gain 45 and q 30, a non-cut band puts q at 167 and the panel is 281
    // wide.
    l.q = cut ? 72 + w.slope + w.freq : 72 + w.freq + w.gain;
    const int qRight = l.q + w.q;
    l.previous = qRight + 8;
    l.next = qRight + 40;
    l.remove = qRight + 60;
    l.width = qRight + 84;
    return l;
}

int bandPanelX (float anchorX, int panelWidth, float plotRight) noexcept
{
    const int x = juce::roundToInt (anchorX) - panelWidth / 2;
    if (x < 38)
        return 38;
    return juce::jmin (x, juce::roundToInt (plotRight) - panelWidth - 4);
}

float bandPanelSlideX (float fromX, float toX, double t) noexcept
{
    // The curve is a cubic ease-out: at t = 0.5 it has covered 1 - 0.125, or 87.5 %, of the way.
    const double u = juce::jlimit (0.0, 1.0, t);
    return fromX + (toX - fromX) * (float) (1.0 - (1.0 - u) * (1.0 - u) * (1.0 - u));
}

} // namespace quorvel::ui
