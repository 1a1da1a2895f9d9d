#pragma once

#include "engine/dsp/Lanes.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace quorvel
{
/** A fourth-order Linkwitz-Riley split of one channel: two state-variable low-pass stages in series
    on one signal and two high-pass stages in series on another (transposed trapezoidal form). Sample
    is float, or a register of floats that runs several channels at once. */
template <typename Sample>
struct CrossoverOf
{
    struct Stage
    {
        Sample ic1 = Sample (0.0f), ic2 = Sample (0.0f);
    };

    /** Coefficients for a corner frequency at a sample rate; the state is kept. */
    void setCorner (double frequency, double sampleRate) noexcept
    {
        const double g = std::tan (juce::MathConstants<double>::pi * frequency / sampleRate);
        a1 = Sample ((float) (1.0 / (1.0 + g * (g + k))));
        a2 = Sample ((float) g) * a1;
        a3 = Sample ((float) g) * a2;
    }

    void clear() noexcept { low1 = low2 = high1 = high2 = {}; }

    /** The two low-pass stages on x. */
    Sample lowPass (Sample x) noexcept { return lowStage (low2, lowStage (low1, x)); }

    /** The two high-pass stages on x. */
    Sample highPass (Sample x) noexcept { return highStage (high2, highStage (high1, x)); }

    /** Both halves at once for a register whose lanes hold the high-pass input where high is set and
        the low-pass input elsewhere; the memory of both lives in the low-pass stages. */
    template <typename Mask>
    Sample splitLanes (Sample x, const Mask& high) noexcept
    {
        return laneStage (low2, laneStage (low1, x, high), high);
    }

    static constexpr float k = juce::MathConstants<float>::sqrt2;
    Sample a1 = Sample (0.0f), a2 = Sample (0.0f), a3 = Sample (0.0f);
    Stage low1, low2, high1, high2;

private:
    struct Outputs
    {
        Sample band, low;
    };

    Outputs tick (Stage& s, Sample x) const noexcept
    {
        const Sample t = x - s.ic2;
        const Sample m = a1 * s.ic1 + a2 * t;
        const Sample l = s.ic2 + a2 * s.ic1 + a3 * t;
        s.ic1 = Sample (2.0f) * m - s.ic1;
        s.ic2 = Sample (2.0f) * l - s.ic2;
        return { m, l };
    }

    Sample lowStage (Stage& s, Sample x) const noexcept { return tick (s, x).low; }

    Sample highStage (Stage& s, Sample x) const noexcept
    {
        const auto o = tick (s, x);
        return x - Sample (k) * o.band - o.low;
    }

    template <typename Mask>
    Sample laneStage (Stage& s, Sample x, const Mask& high) const noexcept
    {
        const auto o = tick (s, x);
        return lanes::select (high, x - Sample (k) * o.band - o.low, o.low);
    }
};

using Crossover = CrossoverOf<float>;
} // namespace quorvel
