#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

namespace quorvel
{
/** A fourth-order Linkwitz-Riley split of one channel: two state-variable low-pass stages in series
    on one signal and two high-pass stages in series on another (transposed trapezoidal form). */
struct Crossover
{
    struct Stage
    {
        float ic1 = 0.0f, ic2 = 0.0f;
    };

    /** Coefficients for a corner frequency at a sample rate; the state is kept. */
    void setCorner (double frequency, double sampleRate) noexcept
    {
        const double g = std::tan (juce::MathConstants<double>::pi * frequency / sampleRate);
        a1 = (float) (1.0 / (1.0 + g * (g + k)));
        a2 = (float) g * a1;
        a3 = (float) g * a2;
    }

    void clear() noexcept { low1 = low2 = high1 = high2 = {}; }

    /** The two low-pass stages on x. */
    float lowPass (float x) noexcept { return lowStage (low2, lowStage (low1, x)); }

    /** The two high-pass stages on x. */
    float highPass (float x) noexcept { return highStage (high2, highStage (high1, x)); }

    static constexpr float k = juce::MathConstants<float>::sqrt2;
    float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
    Stage low1, low2, high1, high2;

private:
    struct Outputs
    {
        float band, low;
    };

    Outputs tick (Stage& s, float x) const noexcept
    {
        const float t = x - s.ic2;
        const float m = a1 * s.ic1 + a2 * t;
        const float l = s.ic2 + a2 * s.ic1 + a3 * t;
        s.ic1 = 2.0f * m - s.ic1;
        s.ic2 = 2.0f * l - s.ic2;
        return { m, l };
    }

    float lowStage (Stage& s, float x) const noexcept { return tick (s, x).low; }

    float highStage (Stage& s, float x) const noexcept
    {
        const auto o = tick (s, x);
        return x - k * o.band - o.low;
    }
};
} // namespace quorvel
