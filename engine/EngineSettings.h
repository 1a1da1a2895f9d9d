#pragma once

#include "engine/dsp/EqStage.h"
#include "engine/dsp/ModuleChain.h"

namespace quorvel
{
/** Every parameter's value for one block, as plain data: what the gains, the equalisers, the modules
    and Auto Gain read. Switches are decided once, by the binder. */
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
    bool autoGain = true;
    bool bypass = false;
    bool delta = false;
    bool ioLink = false;
};
} // namespace quorvel
