/*
 * Works in two stages, each with its own memory. read turns a view into a list of frequencies and
 * hands it to readAt, which finds where each frequency lies among the bins and keeps that layout
 * until the FFT size, bin count, rate or list changes. With the layout unchanged, a spectrum equal
 * to the last one gets the stored levels back.
 */
#include "ui/scopes/SpectrumColumns.h"

#include <cmath>

namespace quorvel::ui
{

bool SpectrumColumns::View::operator== (const View& o) const noexcept
{
    return loHz == o.loHz && hiHz == o.hiHz && width == o.width && n == o.n;
}

bool SpectrumColumns::Bins::operator== (const Bins& o) const noexcept
{
    return fftSize == o.fftSize && count == o.count && sampleRate == o.sampleRate;
}

void SpectrumColumns::read (const SpectrumAnalyser& analyser, const std::vector<float>& spectrum, float loHz, float hiHz,
                            float width, int n, std::vector<float>& levels)
{
    const View wanted { loHz, hiHz, width, n };
    if (! (wanted == view))
    {
        view = wanted;
        // Holds n + 1 frequencies at equal ratios: from 20 to 20000 Hz over a width of 600, column
        // 300 lies at 20 * 1000^0.5, about 632 Hz.
        viewHz.resize ((size_t) juce::jmax (0, n + 1));
        // The scope's own expression, so that the bins chosen are the same.
        const float ratio = hiHz / loHz;
        for (int i = 0; i <= n; ++i)
            viewHz[(size_t) i] = loHz * std::pow (ratio, (float) i / width);
    }
    readAt (analyser, spectrum, viewHz, levels);
}

void SpectrumColumns::readAt (const SpectrumAnalyser& analyser, const std::vector<float>& spectrum,
                              const std::vector<float>& hz, std::vector<float>& levels)
{
    levels.resize (hz.size());

    // Unprepared: levelAt reads silence at every frequency.
    if (analyser.fftSize <= 0 || ! (analyser.sampleRate > 0.0) || spectrum.size() < 2)
    {
        std::fill (levels.begin(), levels.end(), SpectrumAnalyser::silentDb);
        return;
    }

    const Bins wanted { analyser.fftSize, (int) spectrum.size(), analyser.sampleRate };
    if (! (wanted == bins) || hz != laidOutHz)
    {
        bins = wanted;
        laidOutHz = hz;
        columns.resize (hz.size());
        for (size_t i = 0; i < hz.size(); ++i)
            columns[i] = analyser.readingAt (wanted.count, hz[i]);
        lastSpectrum.clear();
    }
    else if (spectrum == lastSpectrum)
    {
        levels = lastLevels;
        return;
    }

    // Each bin's power once, as levelAt computes it per term of its sum.
    power.resize (spectrum.size());
    // Starts as an empty range, so that the loop over powers does nothing when no column averages.
    // Entries of power outside the range may be old, but no column reads them.
    int from = (int) spectrum.size(), to = -1;
    for (const auto& col : columns)
        if (col.averaged)
        {
            from = std::min (from, col.lo);
            to = std::max (to, col.hi);
        }
    for (int k = from; k <= to; ++k)
        power[(size_t) k] = SpectrumAnalyser::powerOf (spectrum[(size_t) k]);

    for (size_t i = 0; i < columns.size(); ++i)
    {
        const auto& col = columns[i];
        if (col.averaged)
        {
            double sum = 0.0;
            for (int k = col.lo; k <= col.hi; ++k)
                sum += (double) power[(size_t) k];
            levels[i] = SpectrumAnalyser::averagedLevel (sum, col.hi - col.lo + 1);
        }
        else
        {
            // Reads bin m + 1 as well, so m may be at most the bin count less 2. Bins of -60 and
            // -54 dB with frac 0.25 give -58.5 dB.
            levels[i] = spectrum[(size_t) col.m] + (spectrum[(size_t) col.m + 1] - spectrum[(size_t) col.m]) * col.frac;
        }
    }
    lastSpectrum = spectrum;
    lastLevels = levels;
}

} // namespace quorvel::ui
