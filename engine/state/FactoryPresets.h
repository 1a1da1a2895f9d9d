#pragma once

#include <vector>

namespace quorvel
{
/** One factory preset compiled into the library. */
struct FactoryPreset
{
    const char* resourceName = nullptr;
    const char* fileName = nullptr;
    const char* data = nullptr;
    int size = 0;
};

/** The resource names of the six factory presets, in installation order. */
inline constexpr const char* factoryPresetNames[] = {
    "Clap__Grit_quorvelpreset",           "Hi_hat__Clean_color_quorvelpreset",
    "Hi_hat__Soft_quorvelpreset",         "Open_hat__Softened_quorvelpreset",
    "Perc__Different_feeling_quorvelpreset", "Shaker__Darken_quorvelpreset",
};

/** The factory presets found among the embedded resources, in installation order; empty in a build
    made before the preset files existed. */
std::vector<FactoryPreset> getFactoryPresets();
} // namespace quorvel
