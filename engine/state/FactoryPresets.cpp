/*
 * Looks up the listed resource names in the embedded data and collects those found.
 */
#include "engine/state/FactoryPresets.h"

#if QUORVEL_HAS_FACTORY_PRESETS
 #include "BinaryData.h"
#endif

namespace quorvel
{
std::vector<FactoryPreset> getFactoryPresets()
{
    std::vector<FactoryPreset> presets;
#if QUORVEL_HAS_FACTORY_PRESETS
    for (const auto* name : factoryPresetNames)
    {
        FactoryPreset preset;
        preset.resourceName = name;
        preset.data = BinaryData::getNamedResource (name, preset.size);
        preset.fileName = BinaryData::getNamedResourceOriginalFilename (name);
        // An unknown name yields null and is skipped; copyFactoryPresets compares the count before
        // marking the set installed.
        if (preset.data != nullptr && preset.fileName != nullptr)
            presets.push_back (preset);
    }
#endif
    return presets;
}
} // namespace quorvel
