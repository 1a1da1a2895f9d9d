#pragma once

#include <cmath>

namespace quorvel
{
/** The coefficient of a one-pole smoother with the given time constant: each sample keeps this much of
    the distance to its target. */
inline float onePole (double sampleRate, double seconds) noexcept
{
    return (float) std::exp (-1.0 / (sampleRate * seconds));
}
} // namespace quorvel
