#pragma once

#include "engine/dsp/EqStage.h"
#include "engine/dsp/ModuleChain.h"

#include <array>
#include <cstring>
#include <type_traits>

namespace quorvel
{
/** Every parameter's value for one block, as plain data: what the gains, the equalisers, the modules
    and Auto Gain read. Switches are on at 0.5 and above. */
struct EngineSettings
{
    /** Everything that shapes how loud the chain makes a hit. */
    struct Sound
    {
        float inGain = 0.0f;
        EqStage::Settings inputEq;
        EqStage::Settings outputEq;
        ModuleChain::Settings chain;
    };

    Sound sound;
    float outGain = 0.0f;
    float autoGain = 1.0f;
    float bypass = 0.0f;
    float delta = 0.0f;
    float ioLink = 0.0f;
};

/** The sound's values in one array, for telling whether any of them moved. */
using SoundValues = std::array<float, sizeof (EngineSettings::Sound) / sizeof (float)>;

inline SoundValues soundValues (const EngineSettings::Sound& sound) noexcept
{
    // Holds only while Sound is floats and nothing else, which the sizes below check.
    static_assert (std::is_trivially_copyable_v<EngineSettings::Sound>);
    static_assert (sizeof (EngineSettings::Sound) == sizeof (SoundValues));
    SoundValues values;
    std::memcpy (values.data(), &sound, sizeof (values));
    return values;
}
} // namespace quorvel
