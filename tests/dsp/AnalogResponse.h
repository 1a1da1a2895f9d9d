/*
 * Computes the reference curve that digital EQ bands are compared with: analogDb() builds the
 * analog prototype of a band from its settings and evaluates it at a frequency relative to the
 * band's own.
 */
#pragma once

#include "engine/dsp/EqBandDesign.h"

#include <cmath>

namespace quorvel::test
{
constexpr int lowCut = 0, lowShelf = 1, bell = 2, tilt = 3, highShelf = 4, highCut = 5;

inline double dbFromSquared (double squared) { return 10.0 * std::log10 (squared); }

/** The analog magnitude in dB of a band at w (band frequency at w = 1), written from the band-type formulas.
    Cuts are plain Butterworth: compare only cuts of Q 1. */
inline double analogDb (const EqBandSettings& band, double w)
{
    // Dividing by 40 gives the square root of the linear gain, because the bell's ratio at w = 1
    // is a squared: +12 dB makes a = 1.995 and a peak of 3.981.
    const double a = std::pow (10.0, band.gainDb / 40.0);
    const double qp = band.q / std::sqrt (2.0);
    const auto shelf = [&] (bool low, double gainDb) {
        const double g = std::pow (10.0, gainDb / 40.0);
        const double rg = std::sqrt (g);
        return low ? AnalogBiquad { g, g * rg / qp, g * g, g, rg / qp, 1.0 }
                   : AnalogBiquad { g * g, g * rg / qp, g, 1.0, rg / qp, g };
    };
    constexpr int orders[] = { 1, 2, 3, 4, 5, 6, 8, 12, 16 };

    switch (band.type)
    {
        case bell:
            return dbFromSquared (analogMagnitudeSquared ({ 1.0, a / qp, 1.0, 1.0, 1.0 / (a * qp), 1.0 }, w));
        case lowShelf:
            return dbFromSquared (analogMagnitudeSquared (shelf (true, band.gainDb), w));
        case highShelf:
            return dbFromSquared (analogMagnitudeSquared (shelf (false, band.gainDb), w));
        case tilt:
            // Two shelves in series, so their dB values add: +12 dB is -6 dB at DC and +6 dB at
            // the top.
            return dbFromSquared (analogMagnitudeSquared (shelf (true, -0.5 * band.gainDb), w))
                   + dbFromSquared (analogMagnitudeSquared (shelf (false, 0.5 * band.gainDb), w));
        case lowCut:
        case highCut:
        {
            // Slope 1 is order 2: at w = 2, wn is 16 and a high cut passes 1/17 of the power.
            const double wn = std::pow (w, 2.0 * orders[band.slope]);
            return dbFromSquared (band.type == lowCut ? wn / (1.0 + wn) : 1.0 / (1.0 + wn));
        }
        default:
            return 0.0;
    }
}
} // namespace quorvel::test
