#include "ui/scopes/SpectrumColumns.h"

#include <cmath>

namespace quorvel::ui
{
namespace
{
// levelAt's own constants: silence, the band edges 2^(-+1/24), and ln 10 / 10.
constexpr float silentDb = -120.0f;
constexpr float bandLow = 0.97153f;
constexpr float bandHigh = 1.0293f;
constexpr float dbToLogPower = 0.23025851f;
} // namespace

bool SpectrumColumns::Key::operator== (const Key& o) const noexcept
{
    return loHz == o.loHz && hiHz == o.hiHz && width == o.width && n == o.n && fftSize == o.fftSize && bins == o.bins
           && sampleRate == o.sampleRate;
}

void SpectrumColumns::layOut (const Key& k)
{
    key = k;
    columns.assign ((size_t) k.n + 1, {});
    const int last = k.bins - 1;
    const float b = (float) ((double) k.fftSize / k.sampleRate);
    const float ratio = k.hiHz / k.loHz;
    for (int i = 0; i <= k.n; ++i)
    {
        // The same expressions as the scope's and levelAt's, so that the bins chosen are the same.
        const float f = k.loHz * std::pow (ratio, (float) i / k.width);
        auto& col = columns[(size_t) i];
        const float c = juce::jlimit (0.0f, (float) (last - 1), f * b);
        col.lo = juce::jlimit (0, last, (int) std::floor (f * bandLow * b));
        int hi = (int) std::ceil (f * bandHigh * b);
        col.hi = hi < col.lo ? col.lo : std::min (hi, last);
        col.averaged = col.hi - col.lo > 2;
        col.m = (int) c;
        col.frac = c - (float) col.m;
    }
}

void SpectrumColumns::read (const SpectrumAnalyser& analyser, const std::vector<float>& spectrum, float loHz, float hiHz,
                            float width, int n, std::vector<float>& levels)
{
    levels.resize ((size_t) juce::jmax (0, n + 1));
    if (n < 0)
        return;

    // Unprepared: levelAt reads silence at every frequency.
    if (analyser.fftSize <= 0 || ! (analyser.sampleRate > 0.0) || spectrum.size() < 2)
    {
        std::fill (levels.begin(), levels.end(), silentDb);
        return;
    }

    const Key wanted { loHz, hiHz, width, n, analyser.fftSize, (int) spectrum.size(), analyser.sampleRate };
    if (! (wanted == key))
    {
        layOut (wanted);
        lastSpectrum.clear();
    }
    else if (spectrum == lastSpectrum)
    {
        levels = lastLevels;
        return;
    }

    // Each bin's power once, as levelAt computes it per term of its sum.
    power.resize (spectrum.size());
    int from = (int) spectrum.size(), to = -1;
    for (const auto& col : columns)
        if (col.averaged)
        {
            from = std::min (from, col.lo);
            to = std::max (to, col.hi);
        }
    for (int k = from; k <= to; ++k)
        power[(size_t) k] = std::exp (spectrum[(size_t) k] * dbToLogPower);

    for (size_t i = 0; i < columns.size(); ++i)
    {
        const auto& col = columns[i];
        if (col.averaged)
        {
            double sum = 0.0;
            for (int k = col.lo; k <= col.hi; ++k)
                sum += (double) power[(size_t) k];
            levels[i] = (float) (10.0 * std::log10 (std::max (sum / (double) (col.hi - col.lo + 1), 1e-12)));
        }
        else
        {
            levels[i] = spectrum[(size_t) col.m] + (spectrum[(size_t) col.m + 1] - spectrum[(size_t) col.m]) * col.frac;
        }
    }
    lastSpectrum = spectrum;
    lastLevels = levels;
}

} // namespace quorvel::ui
