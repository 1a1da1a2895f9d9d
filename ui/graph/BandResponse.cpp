/*
 * Caches filter designs and per-pixel frequencies, so that drawing a response only evaluates
 * finished sections. Band values go in through setBand first; the dB queries then take points that
 * ColumnFrequencies prepares for the same sample rate.
 */
#include "ui/graph/BandResponse.h"

namespace quorvel::ui
{
namespace
{
bool sameBand (const EqBandSettings& a, const EqBandSettings& b) noexcept
{
    return a.type == b.type && a.frequency == b.frequency && a.gainDb == b.gainDb && a.q == b.q && a.slope == b.slope;
}
} // namespace

void BandResponse::setBand (int index, const EqBandSettings& band, bool inTotal) noexcept
{
    auto& d = bands[(size_t) index];
    d.inTotal = inTotal;
    // A count of -1 marks a band that was never designed. inTotal is stored before this return, so
    // switching a band in or out of the total needs no redesign.
    if (d.count >= 0 && sameBand (d.band, band))
        return;
    d.band = band;
    d.count = designEqBand (band, sampleRate, d.sections);
}

float BandResponse::bandDb (int index, const ResponsePoint& p) const noexcept
{
    const auto& d = bands[(size_t) index];
    return d.count > 0 ? cascadeResponseDb (d.sections, d.count, p) : 0.0f;
}

float BandResponse::totalDb (const ResponsePoint& p) const noexcept
{
    float db = 0.0f;
    for (int i = 0; i < 5; ++i)
        if (bands[(size_t) i].inTotal)
            db += bandDb (i, p);
    return db;
}

void ColumnFrequencies::update (const GraphGeometry& geometry)
{
    if (geometry.plot.getWidth() == width && geometry.freqLoHz == loHz && geometry.freqHiHz == hiHz)
        return;
    width = geometry.plot.getWidth();
    loHz = geometry.freqLoHz;
    hiHz = geometry.freqHiHz;

    // One point more than the rounded width puts the last column on the right edge: 300 px give
    // 301 points.
    const auto n = (size_t) juce::roundToInt (width) + 1;
    hz.resize (n);
    points.resize (n);
    for (size_t i = 0; i < n; ++i)
    {
        hz[i] = geometry.frequencyAt (geometry.plot.getX() + (float) i);
        points[i] = responsePoint (BandResponse::sampleRate, hz[i]);
    }
}

} // namespace quorvel::ui
