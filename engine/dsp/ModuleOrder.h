#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

namespace quorvel
{
/** Module indices in run order (also the rack's display order): 0 noise, 1 saturation, 2 crusher, 3 transient. */
using ModuleOrder = std::array<int, 4>;

inline constexpr ModuleOrder defaultModuleOrder { 0, 1, 2, 3 };

/** Each of 0..3 exactly once. */
bool isValidModuleOrder (const ModuleOrder& order) noexcept;

/** Slot k in bits 4k..4k+3. */
uint32_t packOrder (const ModuleOrder& order) noexcept;
ModuleOrder unpackOrder (uint32_t word) noexcept;

/** Accepts exactly four digits 0..3, none repeated; leaves indices untouched otherwise. */
bool parseModuleOrder (const juce::String& text, ModuleOrder& indices);

/** The four indices as decimal digits, e.g. "0123". */
juce::String formatModuleOrder (const ModuleOrder& order);
} // namespace quorvel
