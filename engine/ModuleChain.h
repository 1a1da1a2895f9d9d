#pragma once

#include "engine/dsp/IntegerDelay.h"
#include "engine/dsp/Module.h"
#include "engine/dsp/ModuleOrder.h"
#include "engine/dsp/ScopeTap.h"

#include <array>
#include <memory>

namespace quorvel
{
/** The rack: four modules run in the stored order, each faded in and out over 10 ms by its power
    switch. A module with latency that is off passes its input delayed by that latency, so the total
    latency never depends on which modules are on. */
class ModuleChain
{
public:
    static constexpr int numModules = 4;

    explicit ModuleChain (juce::AudioProcessorValueTreeState& parameters);
    ~ModuleChain();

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

    Module& getModule (int index) noexcept { return *modules[(size_t) index]; }

    /** Bar phase of the block's first sample and its increment per sample, written before each block. */
    double phaseStart = 0.0;
    double phaseIncrement = 0.0;

    /** Packed run order, slot k in bits 4k..4k+3. */
    std::atomic<uint32_t> order { 0x3210u };

    /** Capture of the module shown in the editor; source is a module index. */
    ScopeTap moduleTap;

private:
    void processModule (int index, juce::AudioBuffer<float>& buffer) noexcept;

    std::array<std::unique_ptr<Module>, numModules> modules;
    std::array<juce::SmoothedValue<float>, numModules> ramps;
    std::array<IntegerDelay, numModules> delays;
    std::array<int, numModules> latencies {};
    std::array<int, numModules> warmUp {}; // samples the fade still waits for a restarted module
    juce::AudioBuffer<float> dry;
    std::vector<float> captureBefore, captureAfter;
};
} // namespace quorvel
