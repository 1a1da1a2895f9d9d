/*
 * Turns EQ band settings into cascades of second-order sections and evaluates their response in
 * decibels. designEqBand first forces the inputs into legal ranges, then picks an analog prototype
 * for each section, and matchBiquad maps it to digital form: the poles are placed first, then the
 * numerator is chosen so that the magnitude follows the prototype. Odd-order cuts add one
 * first-order section with its own closed form. The response functions work on finished sections,
 * and nothing here keeps state between calls.
 */
#include "engine/dsp/EqBandDesign.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace quorvel
{
namespace
{
    constexpr double pi = juce::MathConstants<double>::pi;
    constexpr double inverseRootTwo = 0.7071067811865476;

    constexpr int cutOrders[] = { 1, 2, 3, 4, 5, 6, 8, 12, 16 };

    // The graph and the sketch fitter design their own proposals directly, so every input is made
    // legal here: whatever arrives, the sections stay finite.
    constexpr double minimumRate = 1000.0, maximumRate = 1.0e7, fallbackRate = 44100.0;
    constexpr double minimumFrequency = 1.0, fallbackFrequency = 1000.0;
    constexpr double minimumQ = 1.0e-3, maximumQ = 1.0e3, fallbackQ = 1.0;
    constexpr double gainLimitDb = 120.0;

    double clampOr (double value, double low, double high, double fallback) noexcept
    {
        // std::clamp would let a NaN through, since every comparison with it is false; infinities
        // do land on a limit.
        if (std::isnan (value))
            return fallback;
        return std::clamp (value, low, high);
    }

    double legalRate (double sampleRate) noexcept
    {
        return clampOr (sampleRate, minimumRate, maximumRate, fallbackRate);
    }

    /** The highest frequency any section is designed at. */
    double designCeiling (double sampleRate) noexcept { return 0.95 * sampleRate * 0.5; }

    double legalFrequency (double frequency, double sampleRate) noexcept
    {
        // Expects a rate from legalRate: its minimum of 1000 Hz puts the ceiling at 475 Hz, above
        // the 1 Hz floor, as std::clamp requires.
        return clampOr (frequency, minimumFrequency, designCeiling (sampleRate), fallbackFrequency);
    }

    double legalQ (double q) noexcept { return clampOr (q, minimumQ, maximumQ, fallbackQ); }
    double legalGainDb (double gainDb) noexcept { return clampOr (gainDb, -gainLimitDb, gainLimitDb, 0.0); }

    BiquadSection toSection (double b0, double b1, double b2, double a1, double a2) noexcept
    {
        return { (float) b0, (float) b1, (float) b2, (float) a1, (float) a2 };
    }

    struct Phi
    {
        double p0, p1, p2;
    };

    /** The basis of squared magnitudes of a second-order polynomial in z^-1 at digital frequency w. */
    Phi phiAt (double w) noexcept
    {
        const double c = std::cos (w * 0.5), s = std::sin (w * 0.5);
        const double p0 = c * c, p1 = s * s;
        // The three terms equal cos^2 (w/2), sin^2 (w/2) and sin^2 (w), so the basis is (1, 0, 0)
        // at DC and (0, 1, 0) at Nyquist, where a single coefficient sets the magnitude.
        return { p0, p1, 4.0 * p0 * p1 };
    }

    double dot (double x0, double x1, double x2, const Phi& phi) noexcept
    {
        return x0 * phi.p0 + x1 * phi.p1 + x2 * phi.p2;
    }

    /** Solves m x = v in place by Gauss-Jordan elimination without pivoting; v becomes x. */
    void solve3x3 (double m[3][3], double v[3]) noexcept
    {
        for (int k = 0; k < 3; ++k)
        {
            // pivot, and factor below, are copied first because the loops overwrite the entries
            // they come from. A zero pivot raises no error but leaves non-finite values in v.
            const double pivot = m[k][k];
            for (int j = 0; j < 3; ++j)
                m[k][j] /= pivot;
            v[k] /= pivot;

            for (int i = 0; i < 3; ++i)
            {
                if (i == k)
                    continue;
                const double factor = m[i][k];
                for (int j = 0; j < 3; ++j)
                    m[i][j] -= factor * m[k][j];
                v[i] -= factor * v[k];
            }
        }
    }

    double notNanOrZero (double x) noexcept { return std::isnan (x) ? 0.0 : x; }

    BiquadSection firstOrderCut (bool lowCut, double sampleRate, double frequency) noexcept
    {
        const double fc = std::min (frequency, designCeiling (sampleRate));
        const double p = std::exp (-2.0 * pi * fc / sampleRate);
        const double r = (sampleRate * 0.5) / fc;
        const double m = std::sqrt (r * r + 1.0);

        if (lowCut)
        {
            // Puts a zero at DC and gives the analog magnitude r / m at Nyquist, where the
            // denominator is 1 + p.
            const double u = (1.0 + p) * r / m;
            return toSection (u * 0.5, -u * 0.5, 0.0, -p, 0.0);
        }

        // b0 + b1 = 1 - p gives unity at DC, and b0 - b1 = u gives the analog 1 / m at Nyquist,
        // about 0.1 for a corner at a tenth of Nyquist.
        const double u = (1.0 + p) / m;
        const double t = 1.0 - p;
        return toSection ((u + t) * 0.5, (t - u) * 0.5, 0.0, -p, 0.0);
    }

    /** Butterworth section Q of section i (1-based) of an order-n cut. */
    float butterworthQ (int i, int n) noexcept
    {
        // Order 4 gives 0.541 and 1.307; order 3 gives 1.0, with its real pole left to
        // firstOrderCut. Q grows with i.
        const double theta = (n % 2 != 0) ? i * pi / n : (2 * i - 1) * pi / (2.0 * n);
        return (float) (0.5 / std::cos (theta));
    }

    int designCut (bool lowCut, double sampleRate, double frequency, double q, int slope, BiquadSection out[8]) noexcept
    {
        // Order 16 makes eight sections and the odd orders at most three, so out has room for
        // every slope.
        const int order = cutOrders[std::clamp (slope, 0, 8)];
        int count = 0;

        if (order % 2 != 0)
            out[count++] = firstOrderCut (lowCut, sampleRate, frequency);

        double lsWeight = 0.0;
        if (! lowCut)
        {
            // High cuts move from exact matching to the least-squares fit as the corner rises from
            // 0.2 to 0.6 of Nyquist: at 44100 Hz the weight is 0 up to 4410 Hz, 0.5 at 8820 Hz and
            // 1 from 13230 Hz.
            const double s = std::clamp ((frequency / (sampleRate * 0.5) - 0.2) / 0.4, 0.0, 1.0);
            lsWeight = s * s * (3.0 - 2.0 * s);
        }

        const int sections = order / 2;
        for (int i = 1; i <= sections; ++i)
        {
            double qi = butterworthQ (i, order);
            // Only the last and most resonant section takes the band's q, so a first-order cut
            // ignores it.
            if (i == sections)
                qi *= q;

            AnalogBiquad prototype;
            prototype.num2 = lowCut ? 1.0 : 0.0;
            prototype.num1 = 0.0;
            prototype.num0 = lowCut ? 0.0 : 1.0;
            prototype.den2 = 1.0;
            prototype.den1 = 1.0 / qi;
            prototype.den0 = 1.0;
            out[count++] = matchBiquad (prototype, sampleRate, frequency, lsWeight);
        }

        return count;
    }

    AnalogBiquad sectionPrototype (int kind, double gainDb, double q) noexcept
    {
        // The bell's centre gain is a / (1 / a) = a^2: 12 dB gives an a of about 2 and a peak of
        // about 4. With qPrime, a q of 1 means a section Q of 0.707.
        const double a = std::pow (10.0, gainDb / 40.0);
        const double rootA = std::sqrt (a);
        const double qPrime = q * inverseRootTwo;
        AnalogBiquad p;

        switch (kind)
        {
            case 0: // bell
                p = { 1.0, a / qPrime, 1.0, 1.0, 1.0 / (a * qPrime), 1.0 };
                break;
            case 1: // low shelf
                // At DC this is a^2 / 1, the full gain, and far above the corner a / a = 1; the
                // high shelf mirrors it.
                p = { a, a * rootA / qPrime, a * a, a, rootA / qPrime, 1.0 };
                break;
            case 2: // high shelf
                p = { a * a, a * rootA / qPrime, a, 1.0, rootA / qPrime, a };
                break;
            default:
                break;
        }

        return p;
    }

    BiquadSection legalPrototypeSection (int kind, double sampleRate, double frequency, double gainDb, double q) noexcept
    {
        if (kind < 0 || kind > 2)
            return {};
        return matchBiquad (sectionPrototype (kind, gainDb, q), sampleRate, frequency, 0.0);
    }
} // namespace

double analogMagnitudeSquared (const AnalogBiquad& prototype, double w) noexcept
{
    const double w2 = w * w;
    const double numRe = prototype.num0 - prototype.num2 * w2, numIm = prototype.num1 * w;
    const double denRe = prototype.den0 - prototype.den2 * w2, denIm = prototype.den1 * w;
    return (numRe * numRe + numIm * numIm) / (denRe * denRe + denIm * denIm);
}

BiquadSection matchBiquad (const AnalogBiquad& prototype, double sampleRate, double frequency, double lsWeight) noexcept
{
    sampleRate = legalRate (sampleRate);
    const double fc = legalFrequency (frequency, sampleRate);
    const double w0 = 2.0 * pi * fc / sampleRate;

    // Poles by the matched z-transform, z = exp (w0 s). A prototype of lower order keeps only its own
    // poles, so a constant denominator gives a1 = a2 = 0 instead of 0 / 0.
    double a1 = 0.0, a2 = 0.0;
    const double den2 = prototype.den2, den1 = prototype.den1, den0 = prototype.den0;

    if (den2 != 0.0)
    {
        const double disc = den1 * den1 - 4.0 * den2 * den0;
        const double sigma = -den1 / (2.0 * den2) * w0;

        if (disc < 0.0)
        {
            a1 = -2.0 * std::exp (sigma) * std::cos (std::sqrt (-disc) / (2.0 * den2) * w0);
        }
        else
        {
            const double mu = std::sqrt (disc) / (2.0 * den2) * w0;
            a1 = -(std::exp (sigma - mu) + std::exp (sigma + mu));
        }

        a2 = std::exp (2.0 * sigma);
    }
    else if (den1 != 0.0)
    {
        a1 = -std::exp (-den0 / den1 * w0);
    }

    // The denominator's squared magnitude in the phiAt basis; A0 and A1 are its values at DC and
    // Nyquist.
    const double A0 = (1.0 + a1 + a2) * (1.0 + a1 + a2);
    const double A1 = (1.0 - a1 + a2) * (1.0 - a1 + a2);
    const double A2 = -4.0 * a2;

    double B0 = 0.0, B1 = 0.0, B2 = 0.0;

    if (lsWeight <= 0.0)
    {
        const double H0 = analogMagnitudeSquared (prototype, 0.0);
        const double Hn = analogMagnitudeSquared (prototype, (sampleRate * 0.5) / fc);
        const double Hc = analogMagnitudeSquared (prototype, 1.0);
        const Phi phi = phiAt (w0);

        B0 = H0 * A0;
        B1 = Hn * A1;
        // With B0 and B1 fixed by DC and Nyquist, B2 is what remains to make the magnitude right
        // at w0. p2 is sin^2 (w0), so fc has to lie strictly between those two ends.
        B2 = (Hc * dot (A0, A1, A2, phi) - B0 * phi.p0 - B1 * phi.p1) / phi.p2;
    }
    else
    {
        // Each row is a digital frequency and its weight, which is squared below. The 100s pin DC
        // and the corner, while lsWeight shifts the small remaining emphasis from Nyquist to 0.65
        // of the corner.
        const double points[4][2] = { { 0.0, 100.0 }, { w0, 100.0 }, { 0.65 * w0, lsWeight }, { pi, 1.0 - lsWeight } };
        double m[3][3] = {};
        double v[3] = {};

        for (const auto& point : points)
        {
            const Phi phi = phiAt (point[0]);
            const double weight2 = point[1] * point[1];
            // Dividing by w0 converts to the prototype's frequency scale, and multiplying by the
            // denominator leaves a target that is linear in B0, B1 and B2.
            const double target = analogMagnitudeSquared (prototype, point[0] / w0) * dot (A0, A1, A2, phi);
            const double basis[3] = { phi.p0, phi.p1, phi.p2 };

            for (int i = 0; i < 3; ++i)
            {
                for (int j = 0; j < 3; ++j)
                    m[i][j] += weight2 * basis[i] * basis[j];
                v[i] += weight2 * basis[i] * target;
            }
        }

        solve3x3 (m, v);
        // The fit can come out slightly negative, which the square roots below could not take.
        B0 = std::max (notNanOrZero (v[0]), 0.0);
        B1 = std::max (notNanOrZero (v[1]), 0.0);
        B2 = v[2];
    }

    // Undoes the basis: B0 = (b0 + b1 + b2)^2, B1 = (b0 - b1 + b2)^2 and B2 = -4 b0 b2. Hence W =
    // b0 + b2, and b0 is the larger root of x^2 - W x - B2 / 4 = 0. A unity prototype gives W = K
    // = 1, so b0 = 1 and b1 = b2 = 0.
    const double rootB0 = std::sqrt (B0), rootB1 = std::sqrt (B1);
    const double W = (rootB0 + rootB1) * 0.5;
    const double K = std::max (notNanOrZero (W * W + B2), 0.0);
    const double b0 = (W + std::sqrt (K)) * 0.5;
    const double b1 = (rootB0 - rootB1) * 0.5;
    const double b2 = W - b0;

    return toSection (b0, b1, b2, a1, a2);
}

BiquadSection designPrototypeSection (int kind, double sampleRate, float frequency, float gainDb, float q) noexcept
{
    const double rate = legalRate (sampleRate);
    return legalPrototypeSection (kind, rate, legalFrequency (frequency, rate), legalGainDb (gainDb), legalQ (q));
}

int designEqBand (const EqBandSettings& band, double sampleRate, BiquadSection out[8]) noexcept
{
    const double rate = legalRate (sampleRate);
    const double frequency = legalFrequency (band.frequency, rate);
    const double gainDb = legalGainDb (band.gainDb);
    const double q = legalQ (band.q);

    switch (static_cast<EqPointType> (band.type))
    {
        case EqPointType::lowCut:
            return designCut (true, rate, frequency, q, band.slope, out);
        case EqPointType::lowShelf:
            out[0] = legalPrototypeSection (1, rate, frequency, gainDb, q);
            return 1;
        case EqPointType::bell:
            out[0] = legalPrototypeSection (0, rate, frequency, gainDb, q);
            return 1;
        case EqPointType::tilt:
            // The gain is split between two opposed shelves: +6 dB lowers the lows by 3 dB and
            // raises the highs by 3 dB.
            out[0] = legalPrototypeSection (1, rate, frequency, gainDb * -0.5, q);
            out[1] = legalPrototypeSection (2, rate, frequency, gainDb * 0.5, q);
            return 2;
        case EqPointType::highShelf:
            out[0] = legalPrototypeSection (2, rate, frequency, gainDb, q);
            return 1;
        case EqPointType::highCut:
            return designCut (false, rate, frequency, q, band.slope, out);
        default:
            return 0;
    }
}

ResponsePoint responsePoint (double sampleRate, float frequency) noexcept
{
    const double w = 2.0 * pi * frequency / legalRate (sampleRate);
    const double c = std::cos (w), s = std::sin (w);
    // The second pair comes from the double-angle formulas. The sines keep a positive sign, which
    // conjugates the response and leaves its magnitude unchanged.
    return { c, s, 2.0 * c * c - 1.0, 2.0 * s * c };
}

float cascadeResponseDb (const BiquadSection* sections, int count, const ResponsePoint& p) noexcept
{
    // One logarithm for the whole cascade: the product of the squared magnitudes, each floored at -180 dB.
    double product = 1.0;
    for (int i = 0; i < count; ++i)
    {
        const auto& s = sections[i];
        const double numRe = (double) s.b0 + (double) s.b1 * p.cos1 + (double) s.b2 * p.cos2;
        const double numIm = (double) s.b1 * p.sin1 + (double) s.b2 * p.sin2;
        const double denRe = 1.0 + (double) s.a1 * p.cos1 + (double) s.a2 * p.cos2;
        const double denIm = (double) s.a1 * p.sin1 + (double) s.a2 * p.sin2;
        const double den = denRe * denRe + denIm * denIm;
        const double magnitudeSquared = den > 0.0 ? (numRe * numRe + numIm * numIm) / den : 0.0;
        // Even eight floored sections multiply to 1e-144, well within a double, so their logarithm
        // stays finite.
        product *= std::max (magnitudeSquared, 1.0e-18);
    }
    return (float) (10.0 * std::log10 (product));
}

float bandResponseDb (const EqBandSettings& band, double sampleRate, float frequency) noexcept
{
    BiquadSection sections[8];
    const int count = designEqBand (band, sampleRate, sections);
    return cascadeResponseDb (sections, count, responsePoint (sampleRate, frequency));
}
} // namespace quorvel
