#pragma once

namespace quorvel
{
/** An EQ band's shape. The cut shapes take a slope index 0..8 ("6 dB/oct" to "96 dB/oct"). */
enum class EqPointType : int
{
    lowCut = 0,
    lowShelf = 1,
    bell = 2,
    tilt = 3,
    highShelf = 4,
    highCut = 5
};

/** One band as the filter design takes it. */
struct EqBandSettings
{
    int type = 2;
    float frequency = 1000.0f;
    float gainDb = 0.0f;
    float q = 1.0f;
    int slope = 1;
};

/** A second-order section with a0 = 1; a fresh section is unity. */
struct BiquadSection
{
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
};

/** Analog prototype (num2 s^2 + num1 s + num0) / (den2 s^2 + den1 s + den0), band frequency at 1 rad/s. */
struct AnalogBiquad
{
    double num2 = 0.0, num1 = 0.0, num0 = 1.0, den2 = 0.0, den1 = 0.0, den0 = 1.0;
};

/** Writes the band's cascade into out[0..count) and returns count (0..8); the rest of out is untouched.
    Pure, allocation-free, any thread. */
int designEqBand (const EqBandSettings& band, double sampleRate, BiquadSection out[8]) noexcept;

/** Maps an analog prototype to a section whose magnitude matches it at DC, the frequency and Nyquist
    (lsWeight 0), or fits it by weighted least squares (lsWeight > 0). */
BiquadSection matchBiquad (const AnalogBiquad& prototype, double sampleRate, double frequency, double lsWeight) noexcept;

/** Bell (kind 0), low shelf (1) or high shelf (2) mapped with matchBiquad; any other kind is unity. */
BiquadSection designPrototypeSection (int kind, double sampleRate, float frequency, float gainDb, float q) noexcept;

/** |P(jw)|^2 of an analog prototype. */
double analogMagnitudeSquared (const AnalogBiquad& prototype, double w) noexcept;

/** e^-jw and e^-2jw of a frequency at a rate, where responses are evaluated. */
struct ResponsePoint
{
    double cos1 = 1.0, sin1 = 0.0, cos2 = 1.0, sin2 = 0.0;
};

/** The point of a frequency at a rate. */
ResponsePoint responsePoint (double sampleRate, float frequency) noexcept;

/** The magnitude in dB of count designed sections at a point, each section floored at -180 dB. */
float cascadeResponseDb (const BiquadSection* sections, int count, const ResponsePoint& p) noexcept;

/** The band's magnitude in dB at a frequency, summed over its designed sections. */
float bandResponseDb (const EqBandSettings& band, double sampleRate, float frequency) noexcept;
} // namespace quorvel
