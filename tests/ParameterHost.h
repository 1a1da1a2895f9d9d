/*
 * Gives tests a real parameter tree without a plug-in around it. The audio, editor, program and
 * state callbacks are empty stubs; what matters is the public tree, built from the layout passed
 * in, which stages bind to and which set() moves the way a host would.
 */
#pragma once

#include "engine/ParameterLayout.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace quorvel::test
{
/** A processor that does nothing but own a parameter tree, for binding stages to real parameters. */
class ParameterHost : public juce::AudioProcessor
{
public:
    // The tree adds its parameters to this processor, hence *this. The null pointer means there is
    // no undo manager.
    explicit ParameterHost (juce::AudioProcessorValueTreeState::ParameterLayout layout = createParameterLayout())
        : parameters (*this, nullptr, "QUORVEL", std::move (layout))
    {
    }

    /** Sets a parameter to a plain value as a host would. */
    void set (const juce::String& id, float value)
    {
        auto* parameter = parameters.getParameter (id);
        jassert (parameter != nullptr);
        // The host-side call takes 0 to 1, so the plain value goes through the parameter's own
        // range first: 50 in a linear range of 0 to 200 is sent as 0.25. The id must exist in the
        // layout.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    const juce::String getName() const override { return "ParameterHost"; }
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

    juce::AudioProcessorValueTreeState parameters;
};
} // namespace quorvel::test
