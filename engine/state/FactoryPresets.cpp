/*
 * Looks up each listed name in the embedded resources and returns descriptors that point at that
 * data without copying it.
 */
#include "engine/state/FactoryPresets.h"

#include "BinaryData.h"

namespace quorvel
{
std::vector<FactoryPreset> getFactoryPresets()
{
    std::vector<FactoryPreset> presets;
    for (const auto* name : factoryPresetNames)
    {
        FactoryPreset preset;
        preset.resourceName = name;
        preset.data = BinaryData::getNamedResource (name, preset.size);
        preset.fileName = BinaryData::getNamedResourceOriginalFilename (name);
        // Unknown names are skipped, so copyFactoryPresets can detect them by the count.
        if (preset.data != nullptr && preset.fileName != nullptr)
            presets.push_back (preset);
    }
    return presets;
}
} // namespace quorvel
