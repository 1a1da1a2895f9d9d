#pragma once

namespace quorvel::transientLevels
{
/** -80 dBFS: below it there is no hit to follow. */
inline constexpr float floor = 0.0001f;

// The rise of the fast envelope over the slow one is compared as a ratio, so that the logarithm is only
// taken where its value is used.
inline constexpr float ratio1_5dB = 1.18850223f, ratio4dB = 1.58489319f, ratio6dB = 1.99526231f;
inline constexpr float ratio15dB = 5.62341325f;
} // namespace quorvel::transientLevels
