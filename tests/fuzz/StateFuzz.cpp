// Feeds arbitrary bytes to everything that reads a state from outside: the host blob, preset text,
// the preset recognition and the upgrade. Whatever comes in, the processor must keep finite parameters
// inside their ranges and a valid module order, and its own state must read back.

#include "engine/state/PresetFolder.h"
#include "engine/QuorvelProcessor.h"
#include "engine/state/StateText.h"
#include "engine/state/StateUpgrade.h"

#include <cmath>
#include <cstdint>

namespace
{
// Both live for the whole run, which ends with exit().
juce::ScopedJuceInitialiser_GUI* framework = nullptr;
QuorvelProcessor* processor = nullptr;

void require (bool condition)
{
    if (! condition)
        __builtin_trap();
}

void checkProcessor()
{
    for (auto* parameter : processor->getParameters())
    {
        const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        require (ranged != nullptr);
        const float raw = processor->getParameterTree().getRawParameterValue (ranged->getParameterID())->load();
        const auto& range = ranged->getNormalisableRange();
        require (std::isfinite (raw) && raw >= range.start && raw <= range.end);
    }
    require (quorvel::isValidModuleOrder (processor->getModuleOrder()));

    juce::MemoryBlock own;
    processor->getStateInformation (own);
    require (quorvel::parseStateBlob (own.getData(), (int) own.getSize()) != nullptr);
}

juce::MemoryBlock asBlob (const uint8_t* data, size_t size)
{
    juce::MemoryOutputStream out;
    out.write ("VC2!", 4);
    out.writeInt ((int) size);
    out.write (data, size);
    out.writeByte (0);
    return out.getMemoryBlock();
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    framework = new juce::ScopedJuceInitialiser_GUI();
    processor = new QuorvelProcessor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (size_t) quorvel::maxStateTextBytes)
        return -1;

    processor->setStateInformation (data, (int) size);
    checkProcessor();

    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) size);
    quorvel::isPresetXml (text);
    const auto upgraded = quorvel::upgradeState (quorvel::parseStateTree (text));
    quorvel::formatStateText (upgraded);
    processor->loadStateXml (text);
    checkProcessor();

    // The same bytes as a blob's text, so that mutations of preset text reach the host path as well.
    const auto blob = asBlob (data, size);
    processor->setStateInformation (blob.getData(), (int) blob.getSize());
    checkProcessor();
    return 0;
}
