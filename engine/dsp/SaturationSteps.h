#pragma once

#include "engine/dsp/Crossover.h"
#include "engine/dsp/Lanes.h"
#include "engine/dsp/LogCosh.h"
#include "engine/dsp/SaturationModule.h"

#include <cmath>

/** The steps of saturating one oversampled sample, for one channel or a channel pair: the saturation
    module's own, kept apart from its buffers and smoothers. */
namespace quorvel::saturationSteps
{
    // Negative-side scales of the two tape curves: softer and larger below zero.
    constexpr double tapeScale1 = 0.95;
    constexpr double tapeScale2 = 0.75;
    constexpr double inverseSquare1 = 1.0 / (tapeScale1 * tapeScale1);
    constexpr double inverseSquare2 = 1.0 / (tapeScale2 * tapeScale2);

    using Shape = SaturationModule::Shape;

    forcedinline double tapeSide (const TapeCurve& curve, double scale, double t) noexcept
    {
        return t >= 0.0 ? curve.value (t) : -curve.value (-scale * t) / scale;
    }

    inline double curveAt (const Shape& shape, double u) noexcept
    {
        if (shape.type == 0)
        {
            const double j = shape.drive * u + shape.bias;
            return (j >= 0.0 ? std::tanh (j) : shape.asymmetry * std::tanh (j / shape.asymmetry)) - shape.offset;
        }

        const double t = shape.drive * u;
        return (1.0 - shape.character) * tapeSide (*shape.hardTape, tapeScale1, t)
             + shape.character * tapeSide (*shape.softTape, tapeScale2, t);
    }

    // Everything below reads the same for one channel and a channel pair: Sample is float or FloatPair,
    // Wide the curve's double or DoublePair.
    template <typename Sample>
    using Memory = SaturationModule::Memory<Sample>;

    /** A shape's numbers in every lane, made once for a stretch of samples that share the shape, so that
        the sample loop neither reloads nor spreads them. */
    template <typename Sample>
    struct Spread
    {
        using Wide = lanes::Wide<Sample>;

        explicit Spread (const Shape& s) noexcept
            : shape (s), serial (s.serial), tape (s.type != 0), tonePole (s.tonePole),
              poleTimesGain (s.tonePole * s.emphasisGain), emphasisDirect (s.emphasisDirect),
              emphasisInverse (s.emphasisInverse), tapePole (s.tapePole), tapePreDirect (s.tapePreDirect),
              tapePreDelayed (s.tapePreDelayed), tapePostScale (s.tapePostScale), normaliser (s.normaliser),
              drive (s.drive), bias (s.bias), offset (s.offset), inverseDrive (s.inverseDrive),
              inverseAsymmetry (s.inverseAsymmetry), asymmetrySquared (s.asymmetry * s.asymmetry),
              hardWeight (1.0 - s.character), softWeight (s.character)
        {
        }

        const Shape& shape;
        uint32_t serial;
        bool tape;
        Sample tonePole, poleTimesGain, emphasisDirect, emphasisInverse;
        Sample tapePole, tapePreDirect, tapePreDelayed, tapePostScale, normaliser;
        Wide drive, bias, offset, inverseDrive, inverseAsymmetry, asymmetrySquared, hardWeight, softWeight;
    };

    // Both sides through one table read, chosen without a branch: noise flips the sign at random.
    template <typename Wide>
    forcedinline Wide tapeSideIntegral (const TapeCurve& curve, double scale, double inverseScaleSquared, Wide t) noexcept
    {
        const auto positive = t >= Wide (0.0);
        return curve.antiderivative (lanes::select (positive, t, Wide (-scale) * t))
             * lanes::select (positive, Wide (1.0), Wide (inverseScaleSquared));
    }

    // The direct curve is needed only where two inputs nearly meet, so a pair takes it lane by lane.
    template <typename Wide>
    Wide curveInLanes (const Shape& shape, Wide u) noexcept
    {
        if constexpr (lanes::single<Wide>)
            return curveAt (shape, u);
        else
            return lanes::make (curveAt (shape, lanes::get (u, 0)), curveAt (shape, lanes::get (u, 1)));
    }

    template <typename Sample, typename Wide = lanes::Wide<Sample>>
    forcedinline Wide antiderivativeAt (const Spread<Sample>& k, Wide u) noexcept
    {
        if (! k.tape)
        {
            const Wide j = k.drive * u + k.bias;
            const auto positive = j >= Wide (0.0);
            const Wide l = logCosh (lanes::select (positive, j, j * k.inverseAsymmetry))
                         * lanes::select (positive, Wide (1.0), k.asymmetrySquared);
            return l * k.inverseDrive - k.offset * u;
        }

        const Wide t = k.drive * u;
        return (k.hardWeight * tapeSideIntegral (*k.shape.hardTape, tapeScale1, inverseSquare1, t)
                + k.softWeight * tapeSideIntegral (*k.shape.softTape, tapeScale2, inverseSquare2, t))
             * k.inverseDrive;
    }

    /** The anti-aliased curve for the curve input u, given the antiderivative there; advances the
        memory's curve input. */
    template <typename Sample, typename Wide = lanes::Wide<Sample>>
    forcedinline Wide differenceQuotient (Memory<Sample>& state, const Spread<Sample>& k, Wide u, Wide integral) noexcept
    {
        const Wide previous = state.curveIn;
        const Wide previousIntegral =
            state.shapeSerial == k.serial ? state.curveInAntiderivative : antiderivativeAt (k, previous);
        const Wide difference = u - previous;

        state.curveIn = u;
        state.curveInAntiderivative = integral;
        state.shapeSerial = k.serial;

        const auto apart = lanes::abs (difference) >= Wide (0.00001);
        const Wide quotient = (integral - previousIntegral) / difference;
        if (lanes::all (apart))
            return quotient;
        return lanes::select (apart, quotient, curveInLanes (k.shape, Wide (0.5) * (u + previous)));
    }

    template <typename Sample, typename Wide = lanes::Wide<Sample>>
    forcedinline Wide antialiased (Memory<Sample>& state, const Spread<Sample>& k, Wide u) noexcept
    {
        return differenceQuotient (state, k, u, antiderivativeAt (k, u));
    }

    // The three steps of saturating one sample. Only the middle one is costly, and it carries no
    // result from one sample to the next, so a block can take each step for all its samples in turn.

    /** Tone pre-emphasis, and for Tape the pre-filter: the curve input. */
    template <typename Sample>
    forcedinline Sample emphasise (Memory<Sample>& state, const Spread<Sample>& k, Sample x) noexcept
    {
        const Sample e = k.emphasisDirect * x - k.poleTimesGain * state.emphasisIn + k.tonePole * state.emphasisOut;
        state.emphasisIn = x;
        state.emphasisOut = e;

        if (! k.tape)
            return e;

        const Sample u = k.tapePreDirect * e - k.tapePreDelayed * state.tapePreIn + k.tapePole * state.tapePreOut;
        state.tapePreIn = e;
        state.tapePreOut = u;
        return u;
    }

    /** The anti-aliased curve's output through the correction, the Tape post-filter, the normaliser and
        the de-emphasis. */
    template <typename Sample, typename Wide = lanes::Wide<Sample>>
    forcedinline Sample restore (Memory<Sample>& state, const Spread<Sample>& k, Wide y) noexcept
    {
        // Restores part of the top octave that the averaging of the antiderivative step takes away.
        Sample w = lanes::narrow (Wide (1.25) * y - Wide (0.25) * state.curveOut);
        state.curveOut = y;

        if (k.tape)
        {
            const Sample z = (w - k.tapePole * state.tapePostIn + k.tapePreDelayed * state.tapePostOut) * k.tapePostScale;
            state.tapePostIn = w;
            state.tapePostOut = z;
            w = z;
        }

        const Sample v = k.normaliser * w;
        const Sample out = (v - k.tonePole * state.deemphasisIn + k.poleTimesGain * state.deemphasisOut) * k.emphasisInverse;
        state.deemphasisIn = v;
        state.deemphasisOut = out;
        return out;
    }

    template <typename Sample>
    forcedinline Sample saturateSample (Memory<Sample>& state, const Spread<Sample>& k, Sample x) noexcept
    {
        return restore (state, k, antialiased (state, k, lanes::widen (emphasise (state, k, x))));
    }
} // namespace quorvel::saturationSteps
