/*
 * Runs a block in place through the modules in the stored order, each output feeding the next.
 * prepare comes before process: it records the latencies, sizes the dry copy and sets up the fades
 * that processing relies on. setSettings only stores the power switches; processModule hands them
 * to the fades at the next block and then chooses between bypass, plain processing and a mix with
 * the dry copy.
 */
#include "engine/dsp/ModuleChain.h"

namespace quorvel
{
namespace
{
    // A source flagged as cleared is not read: the destination is zeroed over the same samples
    // instead. Both buffers must hold numSamples.
    void copyOrClear (juce::AudioBuffer<float>& destination, const juce::AudioBuffer<float>& source, int numSamples)
    {
        const int channels = juce::jmin (destination.getNumChannels(), source.getNumChannels());
        if (source.hasBeenCleared())
        {
            destination.clear (0, numSamples);
            return;
        }
        for (int c = 0; c < channels; ++c)
            destination.copyFrom (c, 0, source, c, 0, numSamples);
    }
} // namespace

ModuleChain::ModuleChain() = default;

void ModuleChain::setSettings (const Settings& settings) noexcept
{
    power = settings.power;
    for (auto* module : modules)
        module->setIntensity (settings.intensity);
    noise.setSettings (settings.noise);
    saturation.setSettings (settings.saturation);
    crusher.setSettings (settings.crusher);
    transient.setSettings (settings.transient);
}

void ModuleChain::prepare (const juce::dsp::ProcessSpec& spec)
{
    const int channels = (int) spec.numChannels;
    const int maximumBlock = (int) spec.maximumBlockSize;

    if (dry.getNumChannels() != channels || dry.getNumSamples() != maximumBlock)
        dry.setSize (channels, maximumBlock);

    captureBefore.assign ((size_t) maximumBlock, 0.0f);
    captureAfter.assign ((size_t) maximumBlock, 0.0f);
    moduleTap.prepare (spec.sampleRate);

    for (size_t i = 0; i < numModules; ++i)
    {
        modules[i]->prepare (spec);
        latencies[i] = modules[i]->getLatencySamples();

        // Delays of modules without latency stay unprepared, so other methods must check the
        // latency before touching one.
        if (latencies[i] > 0)
        {
            delays[i].prepare ((int) spec.numChannels, latencies[i]);
            delays[i].setDelay (latencies[i]);
        }

        // 10 ms is 480 samples at 48 kHz. The stored power is the starting state, so settings
        // belong before prepare.
        fades[i].reset ((int) std::floor (0.01 * spec.sampleRate), power[i]);
    }
}

void ModuleChain::reset()
{
    // Fades and warm-up counts are left as they are; only modules and delay lines lose their
    // history.
    for (size_t i = 0; i < numModules; ++i)
    {
        modules[i]->reset();
        if (latencies[i] > 0)
            delays[i].reset();
    }
}

ModuleOrder ModuleChain::getOrder() const noexcept { return unpackOrder (order.load (std::memory_order_relaxed)); }

void ModuleChain::setOrder (const ModuleOrder& indices) noexcept
{
    // An invalid order leaves the old one in place. The whole order fits one atomic word, so a
    // block never sees a mix of two: { 2, 0, 1, 3 } becomes 0x3102.
    if (isValidModuleOrder (indices))
        order.store (quorvel::packOrder (indices), std::memory_order_relaxed);
}

int ModuleChain::getTotalLatency() const noexcept
{
    int total = 0;
    for (const int latency : latencies)
        total += latency;
    return total;
}

void ModuleChain::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto runOrder = getOrder();
    const int shown = moduleTap.source.load (std::memory_order_relaxed);
    const int m = juce::jmin (buffer.getNumSamples(), (int) captureBefore.size());

    // Latency ahead of the shown module. With 32 samples there, the first captured sample entered
    // the chain 32 samples ago, so its phase is phaseStart - 32 * phaseIncrement.
    int before = 0;
    bool captured = false;

    for (const int index : runOrder)
    {
        if (index == shown)
        {
            mixToMono (buffer, captureBefore);
            processModule (index, buffer);
            mixToMono (buffer, captureAfter);
            moduleTap.latency.store (latencies[(size_t) index], std::memory_order_relaxed);
            // The captured samples carry the bar phase of the input they came from.
            moduleTap.push (captureBefore.data(), captureAfter.data(), m,
                            phaseStart - (double) before * phaseIncrement, phaseIncrement);
            captured = true;
        }
        else
        {
            if (! captured)
                before += latencies[(size_t) index];
            processModule (index, buffer);
        }
    }
}

void ModuleChain::processModule (int index, juce::AudioBuffer<float>& buffer) noexcept
{
    auto& module = *modules[(size_t) index];
    auto& fade = fades[(size_t) index];
    const int latency = latencies[(size_t) index];
    const int n = buffer.getNumSamples();
    const int channels = juce::jmin (buffer.getNumChannels(), dry.getNumChannels());

    // Read before setTarget, which may end the off state; the restart below needs both values.
    const bool wasFullyOff = fade.isOff();
    fade.setTarget (power[(size_t) index]);

    const bool fullyOn = fade.isOn();
    const bool fullyOff = fade.isOff();

    // A module coming back from fully off starts from clean state at its present settings. Its output
    // is real only once its own history has refilled for its latency, so the fade waits that long.
    auto& waiting = warmUp[(size_t) index];
    if (wasFullyOff && ! fullyOff)
    {
        module.reset();
        module.snapToTargets();
        waiting = latency;
    }
    else if (fullyOff)
    {
        waiting = 0;
    }

    // Without latency there is no delay line to feed, so both settled states can skip the dry
    // copy.
    if (latency == 0)
    {
        if (fullyOff)
            return;
        if (fullyOn)
        {
            module.process (buffer);
            return;
        }
    }

    auto& delay = delays[(size_t) index];

    if (fullyOff)
    {
        // The module is not called: its input passes delayed by its latency.
        for (int c = 0; c < channels; ++c)
            delay.process (c, buffer.getWritePointer (c), n);
        return;
    }

    // Taken before the module overwrites the buffer in place.
    copyOrClear (dry, buffer, n);

    // Runs in every block, on or off, so the compensation delay always holds current history.
    if (latency > 0)
        for (int c = 0; c < channels; ++c)
            delay.process (c, dry.getWritePointer (c), n);

    module.process (buffer);
    if (fullyOn)
        return;

    // With latency 300 and blocks of 256, the first block is all dry and leaves 44 waiting; the
    // second holds 44 and fades over the other 212.
    const int held = juce::jmin (n, waiting);
    if (held > 0)
    {
        copyOrClear (buffer, dry, held);
        waiting -= held;
    }

    fade.fadeInSignal (buffer, dry, channels, held, n - held);
}
} // namespace quorvel
