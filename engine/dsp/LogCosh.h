#pragma once

#include "engine/dsp/Lanes.h"


namespace quorvel
{
namespace logCoshDetail
{
    constexpr double ln2 = 0.69314718055994530941723212145818;
    // ln 2 in two parts, the first with its low bits zero, so that n ln2High is exact for the n used here.
    constexpr double ln2High = 6.93147180369123816490e-01;
    constexpr double ln2Low = 1.90821492927058770002e-10;

    /** exp(-x) for x >= 0; x beyond 80 (and NaN) counts as 80, where the result is far below what
        log1p(exp(-x)) can still show. */
    template <typename Sample>
    inline Sample expOfNegative (Sample x) noexcept
    {
        const Sample limited = lanes::min (x, Sample (80.0));

        // Adding 1.5 2^52 rounds x / ln 2 to the whole number n and leaves n in the low bits.
        constexpr double shifter = 0x1.8p52;
        const Sample shifted = limited * Sample (1.0 / ln2) + Sample (shifter);
        const Sample n = shifted - Sample (shifter);
        const Sample y = (n * Sample (ln2High) - limited) + n * Sample (ln2Low); // in [-ln2 / 2, ln2 / 2]

        // Taylor to the 13th power, the remainder below 6e-18 of the result there, summed in Estrin's
        // order for a short chain of dependent steps.
        const Sample y2 = y * y, y4 = y2 * y2, y8 = y4 * y4;
        const auto pair = [y] (double low, double high) { return Sample (low) + Sample (high) * y; };
        const Sample low = (pair (1.0, 1.0) + pair (1.0 / 2.0, 1.0 / 6.0) * y2)
                         + (pair (1.0 / 24.0, 1.0 / 120.0) + pair (1.0 / 720.0, 1.0 / 5040.0) * y2) * y4;
        const Sample high = (pair (1.0 / 40320.0, 1.0 / 362880.0) + pair (1.0 / 3628800.0, 1.0 / 39916800.0) * y2)
                          + pair (1.0 / 479001600.0, 1.0 / 6227020800.0) * y4;
        const Sample p = low + high * y8;

        // 2^-n from the exponent field: n is at most 116, so the result stays a normal number.
        using Bits = decltype (lanes::toBits (shifted));
        const Bits scale = Bits (0x3ff0000000000000ull) - (lanes::toBits (shifted) << 52);
        return p * lanes::fromBits (scale);
    }

    /** log(1 + z) for z in [0, 1], as 2 atanh(s) with |s| <= 0.1716: z / (2 + z) up to sqrt 2 - 1,
        above it ln 2 plus the same for (1 + z) / 2. */
    template <typename Sample>
    inline Sample log1pOfUnit (Sample z) noexcept
    {
        const auto upper = z > Sample (0.41421356237309504880);
        const Sample step = lanes::keep (upper, Sample (1.0));
        const Sample s = (z - step) / (z + (Sample (2.0) + step));
        const Sample v = s * s;

        // atanh(s) / s - 1 = v / 3 + v^2 / 5 + ... to v^9 / 19: the terms left out stay below 1e-17.
        const Sample v2 = v * v, v4 = v2 * v2, v8 = v4 * v4;
        const auto pair = [v] (double low, double high) { return Sample (low) + Sample (high) * v; };
        const Sample r = ((pair (1.0 / 3.0, 1.0 / 5.0) + pair (1.0 / 7.0, 1.0 / 9.0) * v2)
                          + (pair (1.0 / 11.0, 1.0 / 13.0) + pair (1.0 / 15.0, 1.0 / 17.0) * v2) * v4)
                       + Sample (1.0 / 19.0) * v8;

        return lanes::keep (upper, Sample (ln2)) + (s + s * (v * r)) * Sample (2.0);
    }
} // namespace logCoshDetail

/** log(cosh(x)) as |x| + log1p(exp(-2 |x|)) - ln 2, with an exponential and a logarithm of its own
    that read the same for one double and a pair, so both agree bit for bit. Within 2^-51 (1 + |x|)
    of the exact value for every x; infinities give infinity, NaN gives NaN. */
template <typename Sample>
inline Sample logCosh (Sample x) noexcept
{
    using namespace logCoshDetail;
    const Sample a = lanes::abs (x);
    return a + log1pOfUnit (expOfNegative (a * Sample (2.0))) - Sample (ln2);
}
} // namespace quorvel
