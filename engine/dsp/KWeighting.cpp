#include "engine/dsp/KWeighting.h"

#include "engine/dsp/KWeightingAvx.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace quorvel
{
void kWeighting (KWeightingFilter& filter, double sampleRate) noexcept
{
    constexpr double pi = juce::MathConstants<double>::pi;

    // The analogue prototypes behind the 48 kHz coefficients of the standard, so that every rate
    // weights the same way.
    {
        constexpr double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
        const double k = std::tan (pi * f0 / sampleRate);
        const double vh = std::pow (10.0, gainDb / 20.0);
        const double vb = std::pow (vh, 0.4996667741545416);
        const double a0 = 1.0 + k / q + k * k;
        auto& s = filter.shelf;
        s.b0 = (vh + vb * k / q + k * k) / a0;
        s.b1 = 2.0 * (k * k - vh) / a0;
        s.b2 = (vh - vb * k / q + k * k) / a0;
        s.a1 = 2.0 * (k * k - 1.0) / a0;
        s.a2 = (1.0 - k / q + k * k) / a0;
    }
    {
        constexpr double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double k = std::tan (pi * f0 / sampleRate);
        const double a0 = 1.0 + k / q + k * k;
        auto& h = filter.highPass;
        // The numerator is left unnormalised, as in the standard's coefficients.
        h.b0 = 1.0;
        h.b1 = -2.0;
        h.b2 = 1.0;
        h.a1 = 2.0 * (k * k - 1.0) / a0;
        h.a2 = (1.0 - k / q + k * k) / a0;
    }
    filter.clear();
}

bool canWeighWithAvx() noexcept
{
#if QUORVEL_KWEIGHTING_AVX
    return juce::SystemStats::hasAVX();
#else
    return false;
#endif
}
} // namespace quorvel
