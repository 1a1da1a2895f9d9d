#pragma once

#include <xsimd/xsimd.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace quorvel
{
/** Two doubles in one register: a left and a right channel side by side. */
using DoublePair = xsimd::make_sized_batch_t<double, 2>;
static_assert (! std::is_void_v<DoublePair>, "the target has no register of two doubles");
static_assert (xsimd::batch<float, DoublePair::arch_type>::size == 4, "a register of two doubles holds four floats");

/** Two floats, a left and a right channel, in the low half of a register of the same kind; the
    upper lanes stay zero. */
using FloatPair = xsimd::batch<float, DoublePair::arch_type>;

/** The same few operations on one channel (float, double) and on a pair (FloatPair, DoublePair), so
    that one template serves both with identical arithmetic in every lane. */
namespace lanes
{
    using Bits = xsimd::batch<uint64_t, DoublePair::arch_type>;

    /** The double type beside a float type: double for float, DoublePair for FloatPair. */
    template <typename Sample>
    using Wide = std::conditional_t<std::is_same_v<Sample, float>, double, DoublePair>;

    template <typename Sample>
    constexpr bool single = std::is_same_v<Sample, float> || std::is_same_v<Sample, double>;

    inline DoublePair make (double left, double right) noexcept { return DoublePair { left, right }; }
    inline FloatPair make (float left, float right) noexcept { return FloatPair { left, right, 0.0f, 0.0f }; }

    inline float get (float x, int) noexcept { return x; }
    inline double get (double x, int) noexcept { return x; }
    inline double get (const DoublePair& x, int lane) noexcept { return x.get ((std::size_t) lane); }
    inline float get (const FloatPair& x, int lane) noexcept { return x.get ((std::size_t) lane); }

    /** Each lane truncated towards zero to an int, as (int) x does for one double. */
    inline std::pair<int, int> truncate (const DoublePair& x) noexcept
    {
#if XSIMD_WITH_SSE2
        const __m128i whole = _mm_cvttpd_epi32 (x);
        return { _mm_cvtsi128_si32 (whole), _mm_cvtsi128_si32 (_mm_shuffle_epi32 (whole, 1)) };
#else
        return { (int) get (x, 0), (int) get (x, 1) };
#endif
    }

    inline double widen (float x) noexcept { return (double) x; }
    inline float narrow (double x) noexcept { return (float) x; }

    inline DoublePair widen (const FloatPair& x) noexcept
    {
#if XSIMD_WITH_SSE2
        return DoublePair (_mm_cvtps_pd (x));
#else
        return make ((double) get (x, 0), (double) get (x, 1));
#endif
    }

    inline FloatPair narrow (const DoublePair& x) noexcept
    {
#if XSIMD_WITH_SSE2
        return FloatPair (_mm_cvtpd_ps (x));
#else
        return make ((float) get (x, 0), (float) get (x, 1));
#endif
    }

    /** a's two channels below b's, [a0, a1, b0, b1], so that one register carries both. */
    inline FloatPair stack (const FloatPair& a, const FloatPair& b) noexcept
    {
#if XSIMD_WITH_SSE2
        return FloatPair (_mm_movelh_ps (a, b));
#else
        return FloatPair { get (a, 0), get (a, 1), get (b, 0), get (b, 1) };
#endif
    }

    /** The two channels that stack put above, moved down into lanes 0 and 1. */
    inline FloatPair upper (const FloatPair& x) noexcept
    {
#if XSIMD_WITH_SSE2
        return FloatPair (_mm_movehl_ps (x, x));
#else
        return make (get (x, 2), get (x, 3));
#endif
    }

    template <typename Sample>
    inline Sample select (bool condition, Sample a, Sample b) noexcept
    {
        return condition ? a : b;
    }
    template <typename T, typename A>
    inline xsimd::batch<T, A> select (const xsimd::batch_bool<T, A>& condition, const xsimd::batch<T, A>& a,
                                      const xsimd::batch<T, A>& b) noexcept
    {
        return xsimd::select (condition, a, b);
    }

    inline bool all (bool condition) noexcept { return condition; }
    template <typename T, typename A>
    inline bool all (const xsimd::batch_bool<T, A>& condition) noexcept
    {
        return xsimd::all (condition);
    }

    /** a < b ? a : b, also for NaN, as the processor's own minimum takes it. */
    inline double min (double a, double b) noexcept { return a < b ? a : b; }
    inline DoublePair min (const DoublePair& a, const DoublePair& b) noexcept { return xsimd::min (a, b); }

    /** x where the condition holds, else 0. */
    inline double keep (bool condition, double x) noexcept { return condition ? x : 0.0; }
    inline DoublePair keep (const DoublePair::batch_bool_type& condition, const DoublePair& x) noexcept
    {
#if XSIMD_WITH_SSE2
        return DoublePair (_mm_and_pd (condition, x));
#else
        return xsimd::select (condition, x, DoublePair (0.0));
#endif
    }

    inline double abs (double x) noexcept { return std::abs (x); }
    inline DoublePair abs (const DoublePair& x) noexcept { return xsimd::abs (x); }

    inline uint64_t toBits (double x) noexcept
    {
        uint64_t b;
        std::memcpy (&b, &x, sizeof b);
        return b;
    }
    inline Bits toBits (const DoublePair& x) noexcept { return xsimd::bitwise_cast<Bits> (x); }

    inline double fromBits (uint64_t b) noexcept
    {
        double x;
        std::memcpy (&x, &b, sizeof x);
        return x;
    }
    inline DoublePair fromBits (const Bits& b) noexcept { return xsimd::bitwise_cast<DoublePair> (b); }
} // namespace lanes
} // namespace quorvel
