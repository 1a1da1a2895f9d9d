/*
 * Builds the parameter tree from the engine's own layout on a stub processor, so that a test can
 * write a parameter by id and read back the raw value kept for it. Writing goes through the ranged
 * parameter object, reading through the tree's atomic copy in plain units. Both directions need an
 * id that the layout defines.
 */
#pragma once

#include "engine/ParameterLayout.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace quorvel::test
{
/** The plug-in's parameter tree on a processor that does nothing else, for testing what reads it. */
class ParameterFixture
{
public:
    ParameterFixture() : parameters (processor, nullptr, "Quorvel", createParameterLayout()) {}

    /** Sets a parameter to a plain value (snapped to its range) as the host would. */
    void set (const juce::String& id, float value)
    {
        // The setter takes a normalised position from 0 to 1, hence the conversion of the plain
        // value.
        auto* parameter = parameters.getParameter (id);
        jassert (parameter != nullptr);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // The raw value is in the parameter's own units, not normalised, so it compares directly with
    // what set was given, after snapping.
    float get (const juce::String& id) const { return parameters.getRawParameterValue (id)->load(); }

private:
    struct SilentProcessor final : juce::AudioProcessor
    {
        const juce::String getName() const override { return "Test"; }
        void prepareToPlay (double, int) override {}
        void releaseResources() override {}
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        double getTailLengthSeconds() const override { return 0.0; }
        bool acceptsMidi() const override { return false; }
        bool producesMidi() const override { return false; }
        juce::AudioProcessorEditor* createEditor() override { return nullptr; }
        bool hasEditor() const override { return false; }
        int getNumPrograms() override { return 1; }
        int getCurrentProgram() override { return 0; }
        void setCurrentProgram (int) override {}
        const juce::String getProgramName (int) override { return {}; }
        void changeProgramName (int, const juce::String&) override {}
        void getStateInformation (juce::MemoryBlock&) override {}
        void setStateInformation (const void*, int) override {}
    };

    // Declared before the tree because members are built in declaration order and destroyed in
    // reverse: the tree keeps a reference to this processor and must not outlive it.
    SilentProcessor processor;

public:
    juce::AudioProcessorValueTreeState parameters;
};
} // namespace quorvel::test
