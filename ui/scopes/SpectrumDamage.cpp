#include "ui/scopes/SpectrumDamage.h"

#include <cmath>

namespace quorvel::ui
{

float highestSpectrumY (const SpectrumAnalyser& analyser, const ViewRange& view, juce::Rectangle<float> area) noexcept
{
    const auto& in = analyser.inputSpectrum;
    const auto& out = analyser.outputSpectrum;
    const float span = view.topDb - view.bottomDb;
    if (analyser.fftSize <= 0 || ! (analyser.sampleRate > 0.0) || in.empty() || ! (span > 0.0f))
        return area.getY();

    // levelAt reads bins from 2^(-1/24) below the lowest frequency to 2^(1/24) above the highest,
    // and interpolates between neighbours: one bin more on each side covers both.
    const double binsPerHz = analyser.fftSize / analyser.sampleRate;
    const int last = (int) in.size() - 1;
    const int lo = juce::jlimit (0, last, (int) std::floor (view.freqLoHz * 0.97 * binsPerHz) - 1);
    const int hi = juce::jlimit (0, last, (int) std::ceil (view.freqHiHz * 1.03 * binsPerHz) + 1);
    float peak = view.bottomDb;
    for (int k = lo; k <= hi; ++k)
    {
        peak = juce::jmax (peak, in[(size_t) k]);
        if ((size_t) k < out.size())
            peak = juce::jmax (peak, out[(size_t) k]);
    }
    return area.getY() + (view.topDb - juce::jlimit (view.bottomDb, view.topDb, peak)) * area.getHeight() / span;
}

} // namespace quorvel::ui
