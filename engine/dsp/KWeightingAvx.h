#pragma once

#include "engine/dsp/KWeighting.h"

#include <algorithm>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
    #define QUORVEL_KWEIGHTING_AVX 1
    #include <immintrin.h>
    // Only functions marked so are built for AVX: callers ask canWeighWithAvx() first, so the rest of
    // the program still runs on any x86 processor. No fused multiply-adds, which would round otherwise.
    #define QUORVEL_AVX __attribute__ ((target ("avx")))
#else
    #define QUORVEL_KWEIGHTING_AVX 0
#endif

namespace quorvel
{
/** Whether this build has sumSquaresOfTwoWithAvx and this processor runs it. It asks the processor,
    so call it while preparing. */
bool canWeighWithAvx() noexcept;

#if QUORVEL_KWEIGHTING_AVX
// Both filters' channels in the four lanes of one register: lanes 0 and 1 hold a's, 2 and 3 b's.
namespace kWeightingAvx
{
    struct Section
    {
        __m256d b0, b1, b2, a1, a2;
    };

    QUORVEL_AVX inline __m256d pairs (double a, double b) noexcept { return _mm256_setr_pd (a, a, b, b); }

    QUORVEL_AVX inline Section spread (const KWeightingFilter::Section& a, const KWeightingFilter::Section& b) noexcept
    {
        return { pairs (a.b0, b.b0), pairs (a.b1, b.b1), pairs (a.b2, b.b2), pairs (a.a1, b.a1), pairs (a.a2, b.a2) };
    }

    /** KWeightingFilter's own section step in each lane, operation for operation. */
    QUORVEL_AVX inline __m256d run (const Section& k, __m256d& s1, __m256d& s2, __m256d x) noexcept
    {
        const __m256d y = _mm256_add_pd (_mm256_mul_pd (k.b0, x), s1);
        s1 = _mm256_add_pd (_mm256_sub_pd (_mm256_mul_pd (k.b1, x), _mm256_mul_pd (k.a1, y)), s2);
        s2 = _mm256_sub_pd (_mm256_mul_pd (k.b2, x), _mm256_mul_pd (k.a2, y));
        return y;
    }

    /** The two filters' coefficients and state in lanes; missing channels start from rest. */
    struct Lanes
    {
        QUORVEL_AVX Lanes (const KWeightingFilter& a, int channelsA, const KWeightingFilter& b, int channelsB) noexcept
            : shelf (spread (a.shelf, b.shelf)), highPass (spread (a.highPass, b.highPass))
        {
            double memory[4][4] {};
            for (int lane = 0; lane < 4; ++lane)
                if (lane % 2 < (lane < 2 ? channelsA : channelsB))
                {
                    const auto& f = lane < 2 ? a : b;
                    memory[0][lane] = f.shelfState[lane % 2].s1;
                    memory[1][lane] = f.shelfState[lane % 2].s2;
                    memory[2][lane] = f.highPassState[lane % 2].s1;
                    memory[3][lane] = f.highPassState[lane % 2].s2;
                }
            // Unaligned: a MinGW build cannot align its stack to 32 bytes.
            shelf1 = _mm256_loadu_pd (memory[0]);
            shelf2 = _mm256_loadu_pd (memory[1]);
            highPass1 = _mm256_loadu_pd (memory[2]);
            highPass2 = _mm256_loadu_pd (memory[3]);
        }

        /** Hands the state of the channels that are there back to the filters. */
        QUORVEL_AVX void store (KWeightingFilter& a, int channelsA, KWeightingFilter& b, int channelsB) const noexcept
        {
            double memory[4][4];
            _mm256_storeu_pd (memory[0], shelf1);
            _mm256_storeu_pd (memory[1], shelf2);
            _mm256_storeu_pd (memory[2], highPass1);
            _mm256_storeu_pd (memory[3], highPass2);
            for (int lane = 0; lane < 4; ++lane)
                if (lane % 2 < (lane < 2 ? channelsA : channelsB))
                {
                    auto& f = lane < 2 ? a : b;
                    f.shelfState[lane % 2] = { memory[0][lane], memory[1][lane] };
                    f.highPassState[lane % 2] = { memory[2][lane], memory[3][lane] };
                }
        }

        /** The squares of one sample's four weighted values, from its four inputs. */
        QUORVEL_AVX __m256d squares (__m128 x) noexcept
        {
            const __m256d y = run (highPass, highPass1, highPass2, run (shelf, shelf1, shelf2, _mm256_cvtps_pd (x)));
            return _mm256_mul_pd (y, y);
        }

        const Section shelf, highPass;
        __m256d shelf1, shelf2, highPass1, highPass2;
    };
} // namespace kWeightingAvx

/** KWeightingFilter::sumSquaresOfTwo with both filters in one AVX register: the same numbers, handed
    over in the same order. Only where canWeighWithAvx(). */
template <typename TakeA, typename TakeB>
QUORVEL_AVX void sumSquaresOfTwoWithAvx (KWeightingFilter& a, const float* const* inputA, int numChannelsA,
                                         KWeightingFilter& b, const float* const* inputB, int numChannelsB,
                                         int numSamples, TakeA&& takeA, TakeB&& takeB) noexcept
{
    using namespace kWeightingAvx;
    jassert (numChannelsA <= KWeightingFilter::maxChannels && numChannelsB <= KWeightingFilter::maxChannels);
    const int channelsA = std::clamp (numChannelsA, 0, KWeightingFilter::maxChannels);
    const int channelsB = std::clamp (numChannelsB, 0, KWeightingFilter::maxChannels);

    // A missing channel reads one that is there, masked to zero.
    const bool any = channelsA + channelsB > 0;
    const float* const present = channelsA > 0 ? inputA[0] : channelsB > 0 ? inputB[0] : nullptr;
    const float* const inputs[4] = { channelsA > 0 ? inputA[0] : present, channelsA > 1 ? inputA[1] : present,
                                     channelsB > 0 ? inputB[0] : present, channelsB > 1 ? inputB[1] : present };
    const __m128 mask = _mm_castsi128_ps (_mm_setr_epi32 (channelsA > 0 ? -1 : 0, channelsA > 1 ? -1 : 0,
                                                          channelsB > 0 ? -1 : 0, channelsB > 1 ? -1 : 0));

    // Each chunk is first turned into one row of four inputs per sample; then one sample at a time
    // leaves the most registers to the caller's work, which overlaps the filters' recursions.
    constexpr int chunkLength = 64;
    float rows[chunkLength][4];
    Lanes lanes (a, channelsA, b, channelsB);
    for (int begin = 0; begin < numSamples; begin += chunkLength)
    {
        const int length = std::min (chunkLength, numSamples - begin);
        int n = 0;
        if (any)
        {
            for (; n + 4 <= length; n += 4)
            {
                const int i = begin + n;
                __m128 x0 = _mm_loadu_ps (inputs[0] + i), x1 = _mm_loadu_ps (inputs[1] + i);
                __m128 x2 = _mm_loadu_ps (inputs[2] + i), x3 = _mm_loadu_ps (inputs[3] + i);
                _MM_TRANSPOSE4_PS (x0, x1, x2, x3);
                _mm_storeu_ps (rows[n], _mm_and_ps (x0, mask));
                _mm_storeu_ps (rows[n + 1], _mm_and_ps (x1, mask));
                _mm_storeu_ps (rows[n + 2], _mm_and_ps (x2, mask));
                _mm_storeu_ps (rows[n + 3], _mm_and_ps (x3, mask));
            }
            for (; n < length; ++n)
            {
                const int i = begin + n;
                const __m128 x = _mm_setr_ps (inputs[0][i], inputs[1][i], inputs[2][i], inputs[3][i]);
                _mm_storeu_ps (rows[n], _mm_and_ps (x, mask));
            }
        }
        for (; n < length; ++n)
            _mm_storeu_ps (rows[n], _mm_setzero_ps());

        for (n = 0; n < length; ++n)
        {
            // The two lanes of each filter added as (y * y).sum() adds them.
            const __m256d q = lanes.squares (_mm_loadu_ps (rows[n]));
            const __m256d sums = _mm256_hadd_pd (q, q);
            takeA (begin + n, _mm256_cvtsd_f64 (sums));
            takeB (begin + n, _mm_cvtsd_f64 (_mm256_extractf128_pd (sums, 1)));
        }
    }
    lanes.store (a, channelsA, b, channelsB);
}
#endif
} // namespace quorvel
