#pragma once

#include <juce_core/juce_core.h>

namespace quorvel
{
/** 3x^2 - 2x^3 on x clamped to 0..1: an S-shaped fade with flat ends. */
inline float smoothstep (float x) noexcept
{
    x = juce::jlimit (0.0f, 1.0f, x);
    return x * x * (3.0f - 2.0f * x);
}
} // namespace quorvel
