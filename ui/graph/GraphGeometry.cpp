/*
 * Maps between pixels and the view's axes, logarithmic in frequency and linear in dB, and converts
 * between a cut band's Q and its handle's level. xFor and frequencyAt undo each other, as do yFor
 * and dbAt, while the plot has area.
 */
#include "ui/graph/GraphGeometry.h"

#include <cmath>

namespace quorvel::ui
{

// A 400 x 300 graph gets a 388 x 244 plot: 6 px free at each side, 32 above and 24 below.
GraphGeometry::GraphGeometry (float graphWidth, float graphHeight, const ViewRange& view) noexcept
    : plot (6.0f, 32.0f, juce::jmax (graphWidth - 12.0f, 0.0f), juce::jmax (graphHeight - 56.0f, 0.0f)),
      freqLoHz (view.freqLoHz),
      freqHiHz (view.freqHiHz),
      topDb (view.topDb),
      bottomDb (view.bottomDb)
{
}

bool GraphGeometry::hasArea() const noexcept
{
    return plot.getWidth() > 0.0f && plot.getHeight() > 0.0f;
}

juce::Rectangle<float> GraphGeometry::frequencyStrip() const noexcept
{
    return { plot.getX(), plot.getBottom(), plot.getWidth(), 16.0f };
}

float GraphGeometry::octaveSpan() const noexcept
{
    return std::log2 (freqHiHz / freqLoHz);
}

float GraphGeometry::xFor (float hz) const noexcept
{
    // Equal ratios take equal widths: from 20 Hz to 20 kHz, about 632 Hz falls in the middle. hz
    // must be above zero.
    return plot.getX() + plot.getWidth() * std::log (hz / freqLoHz) / std::log (freqHiHz / freqLoHz);
}

float GraphGeometry::frequencyAt (float x) const noexcept
{
    // Written as a negation so that a NaN width is caught as well as zero.
    if (! (plot.getWidth() > 0.0f))
        return freqLoHz;
    return freqLoHz * std::pow (freqHiHz / freqLoHz, (x - plot.getX()) / plot.getWidth());
}

float GraphGeometry::yFor (float db) const noexcept
{
    return plot.getY() + plot.getHeight() * (db - topDb) / (bottomDb - topDb);
}

float GraphGeometry::dbAt (float y) const noexcept
{
    if (! (plot.getHeight() > 0.0f))
        return topDb;
    return topDb + (bottomDb - topDb) * (y - plot.getY()) / plot.getHeight();
}

bool isCutType (int type) noexcept
{
    return type == (int) EqPointType::lowCut || type == (int) EqPointType::highCut;
}

float handleValueDb (const EqBandSettings& band) noexcept
{
    // The lower limit keeps the logarithm finite: a Q of 0 gives -120 dB.
    return isCutType (band.type) ? 20.0f * std::log10 (juce::jmax (band.q, 1.0e-6f)) : band.gainDb;
}

float cutQForHandleDb (float db) noexcept
{
    return std::pow (10.0f, juce::jlimit (-3.0f, 18.0f, db) / 20.0f);
}

} // namespace quorvel::ui
