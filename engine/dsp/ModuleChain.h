#pragma once

#include "engine/dsp/CrossFade.h"
#include "engine/dsp/CrusherModule.h"
#include "engine/dsp/IntegerDelay.h"
#include "engine/dsp/ModuleOrder.h"
#include "engine/dsp/NoiseModule.h"
#include "engine/dsp/SaturationModule.h"
#include "engine/dsp/ScopeTap.h"
#include "engine/dsp/TransientModule.h"

#include <array>
#include <atomic>

namespace quorvel
{
/** The rack: four modules run in the stored order, each faded in and out over 10 ms by its power
    switch. A module with latency that is off passes its input delayed by that latency, so the total
    latency never depends on which modules are on. */
class ModuleChain
{
public:
    static constexpr int numModules = 4;

    /** What the rack's controls say: the shared intensity (0..100 %), the power switches by module
        index and each module's own controls. */
    struct Settings
    {
        float intensity = 100.0f;
        std::array<bool, numModules> power {};
        NoiseModule::Settings noise;
        SaturationModule::Settings saturation;
        CrusherModule::Settings crusher;
        TransientModule::Settings transient;
    };

    ModuleChain();

    /** Takes the controls that the next block follows. */
    void setSettings (const Settings& newSettings) noexcept;

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    ModuleOrder getOrder() const noexcept;
    /** Stores the order only when it is valid. */
    void setOrder (const ModuleOrder& indices) noexcept;
    static unsigned packOrder (const ModuleOrder& indices) noexcept { return quorvel::packOrder (indices); }

    /** The sum of the four latencies recorded in prepare. */
    int getTotalLatency() const noexcept;
    int getModuleLatency (int index) const noexcept { return latencies[(size_t) index]; }

    /** Bar phase of the next block's first sample and its increment per sample, set before each block. */
    void setBarPhase (double start, double increment) noexcept
    {
        phaseStart = start;
        phaseIncrement = increment;
    }
    double getPhaseStart() const noexcept { return phaseStart; }
    double getPhaseIncrement() const noexcept { return phaseIncrement; }

    /** Capture of the module shown in the editor; its source is a module index. */
    ScopeTap& getModuleTap() noexcept { return moduleTap; }

private:
    void processModule (int index, juce::AudioBuffer<float>& buffer) noexcept;

    NoiseModule noise;
    SaturationModule saturation;
    CrusherModule crusher;
    TransientModule transient;
    const std::array<Module*, numModules> modules { &noise, &saturation, &crusher, &transient };
    std::array<bool, numModules> power {};

    double phaseStart = 0.0;
    double phaseIncrement = 0.0;

    /** Packed run order, slot k in bits 4k..4k+3; the message thread sets it. */
    std::atomic<uint32_t> order { 0x3210u };

    ScopeTap moduleTap;

    std::array<CrossFade, numModules> fades;
    std::array<IntegerDelay, numModules> delays;
    std::array<int, numModules> latencies {};
    std::array<int, numModules> warmUp {}; // samples the fade still waits for a restarted module
    juce::AudioBuffer<float> dry;
    std::vector<float> captureBefore, captureAfter;

    JUCE_DECLARE_NON_COPYABLE (ModuleChain)
};
} // namespace quorvel
