/*
 * Reads a spectrum in dB at many frequencies in one pass. It first sums the bins' powers
 * cumulatively, then takes each frequency's band average as a difference of two sums, or
 * interpolates where the band covers few bins. The sums stay in a member so that their storage is
 * reused between calls.
 */
#include "ui/graph/ColumnLevels.h"

#include <algorithm>
#include <cmath>

namespace quorvel::ui
{
namespace
{
// The analyser's own reading: silence while unprepared, and a band from 2^(-1/24) to 2^(1/24) of the
// frequency, averaged in power when it spans more than two bins, else interpolated in dB.
constexpr float silentDb = -120.0f;
constexpr float bandLow = 0.97153f;
constexpr float bandHigh = 1.0293f;
constexpr float dbToLogPower = 0.23025851f; // ln 10 / 10
} // namespace

void ColumnLevels::compute (const SpectrumAnalyser& analyser, const std::vector<float>& spectrum, const std::vector<float>& hz,
                            std::vector<float>& levels)
{
    levels.resize (hz.size());
    if (analyser.fftSize <= 0 || ! (analyser.sampleRate > 0.0) || spectrum.size() < 2)
    {
        std::fill (levels.begin(), levels.end(), silentDb);
        return;
    }

    runningPower.resize (spectrum.size() + 1);
    runningPower[0] = 0.0;
    // Entry k holds the power of the bins below k, so bins lo to hi sum to entry hi + 1 minus
    // entry lo.
    for (size_t k = 0; k < spectrum.size(); ++k)
        runningPower[k + 1] = runningPower[k] + (double) std::exp (spectrum[k] * dbToLogPower);

    const int last = (int) spectrum.size() - 1;
    // Bins per hertz. With 4096 points at 48 kHz, 1 kHz lies at bin 85.3 and its band covers bins
    // 82 to 88, which is averaged.
    const float b = (float) ((double) analyser.fftSize / analyser.sampleRate);
    for (size_t i = 0; i < hz.size(); ++i)
    {
        const float f = hz[i];
        // Stops one short of the last bin because the interpolation also reads bin m + 1.
        const float c = juce::jlimit (0.0f, (float) (last - 1), f * b);
        const int lo = juce::jlimit (0, last, (int) std::floor (f * bandLow * b));
        int hi = (int) std::ceil (f * bandHigh * b);
        hi = hi < lo ? lo : std::min (hi, last);

        if (hi - lo > 2)
        {
            const double sum = runningPower[(size_t) hi + 1] - runningPower[(size_t) lo];
            // The floor of 1e-12 equals -120 dB, the silent level, and keeps the logarithm away
            // from zero.
            levels[i] = (float) (10.0 * std::log10 (std::max (sum / (double) (hi - lo + 1), 1e-12)));
        }
        else
        {
            const int m = (int) c;
            levels[i] = spectrum[(size_t) m] + (spectrum[(size_t) m + 1] - spectrum[(size_t) m]) * (c - (float) m);
        }
    }
}

} // namespace quorvel::ui
