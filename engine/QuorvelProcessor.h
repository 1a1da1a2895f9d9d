#pragma once

#include "engine/AutoGainController.h"
#include "engine/BarPhase.h"
#include "engine/EngineSettings.h"
#include "engine/LoudnessModelRunner.h"
#include "engine/ParameterBinder.h"
#include "engine/dsp/AutoGain.h"
#include "engine/dsp/CrossFade.h"
#include "engine/dsp/EqStage.h"
#include "engine/dsp/IntegerDelay.h"
#include "engine/dsp/ModuleChain.h"
#include "engine/dsp/PeakMeter.h"
#include "engine/dsp/ScopeTap.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <vector>

/** The plug-in instance the host creates: buses, parameters, state and every engine object. */
class QuorvelProcessor : public juce::AudioProcessor
{
public:
    QuorvelProcessor();
    ~QuorvelProcessor() override;

    //==============================================================================
    const juce::String getName() const override { return "Quorvel"; }

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    void reset() override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    juce::AudioProcessorParameter* getBypassParameter() const override { return bypassParameter; }

    /** Defined apart from the engine (EditorEntry.cpp), in the plug-in and the programs that make a
        processor, so that the engine needs nothing of the editor. */
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool supportsMPE() const override { return false; }
    bool isMidiEffect() const override { return false; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    /** The state property selectedModule, clamped to 0..5; 0 when absent. Message thread. */
    int getSelectedModule() const;

    // State, presets and module order; all on the message thread.
    /** A copy of the live state with moduleOrder and eqQScale. */
    juce::ValueTree getStateTree() const;
    /** The XML text of getStateTree(), as preset files hold it. */
    juce::String getStateXml() const;
    /** Applies a preset's text, keeping the current Bypass, Delta and interface size; false when the
        text is not a preset, and then nothing has changed. */
    bool loadStateXml (const juce::String& xmlText);
    /** Sets the state's presetName. */
    void setPresetName (const juce::String& name);
    /** Sets the running order and the moduleOrder property; ignores an invalid order. */
    void setModuleOrder (const quorvel::ModuleOrder& order);
    /** Sets the running order from the live state's moduleOrder (0123 when it cannot be read). */
    void readModuleOrderFromState();
    /** Every parameter but Bypass and Delta to its default, order 0123, name "Init". */
    void resetToInit();

    /** True when the Default preset file exists. */
    bool hasDefaultPreset() const;
    /** Writes the Default preset from the current state, pointing at source when it is an existing
        file, else holding the settings themselves as "Default". False when nothing could be written. */
    bool saveAsDefault (const juce::File& source);
    /** The preset file the Default preset points at; an empty File when it points at none. */
    juce::File getDefaultSource() const;
    /** Applies the Default preset, or resets to Init when there is none. */
    void loadDefaultPreset();

    //==============================================================================
    /** The parameters and the state tree they live in. */
    juce::AudioProcessorValueTreeState& getParameterTree() noexcept { return parameters; }
    /** The signal after the input gain, and the final output. */
    quorvel::PeakMeter& getInputMeter() noexcept { return inputPeak; }
    quorvel::PeakMeter& getOutputMeter() noexcept { return outputPeak; }
    /** Capture of the module shown in the rack; its source is a module index. */
    quorvel::ScopeTap& getModuleTap() noexcept { return moduleChain.getModuleTap(); }
    /** Capture of the equaliser shown in the EQ graph; its source is 0 the input one, 1 the output one. */
    quorvel::ScopeTap& getEqTap() noexcept { return eqTap; }
    /** The modules' running order. */
    quorvel::ModuleOrder getModuleOrder() const noexcept { return moduleChain.getOrder(); }
    /** True the first time it is called on this processor, so that one instance starts at most one
        update check. */
    bool claimUpdateCheck() noexcept { return ! updateCheckClaimed.exchange (true); }

    /** The runner of the loudness model behind Auto Gain, for inspection. */
    const quorvel::LoudnessModelRunner& getLoudnessModel() const noexcept { return loudness; }

private:
    static BusesProperties stereoBuses();
    void applySettings() noexcept;
    void processSlice (juce::AudioBuffer<float>& buffer) noexcept;
    void processEqStage (quorvel::EqStage& stage, int index, int shownEq, juce::AudioBuffer<float>& buffer) noexcept;
    void updateAutoGain (int numSamples) noexcept;
    void updateBarPhase (int numSamples) noexcept;
    void applyDelta (juce::AudioBuffer<float>& buffer) noexcept;
    void applyBypass (juce::AudioBuffer<float>& buffer) noexcept;

    juce::AudioProcessorValueTreeState parameters;
    quorvel::ParameterBinder binder { parameters };
    juce::RangedAudioParameter* bypassParameter = nullptr;
    /** The parameters' values for the block in hand, read once at its start. */
    quorvel::EngineSettings settings;

    quorvel::PeakMeter inputPeak, outputPeak;
    quorvel::BarPhase barPhase;

    quorvel::EqStage inputEq;
    quorvel::ModuleChain moduleChain;
    quorvel::EqStage outputEq;
    quorvel::ScopeTap eqTap;
    std::vector<float> eqCaptureBefore, eqCaptureAfter;

    quorvel::AutoGain autoGain;
    /** The block after the input gain, which Auto Gain analyses after the chain. */
    juce::AudioBuffer<float> analysedInput;
    quorvel::AutoGainController autoGainController;
    // Destroyed before the binder and parameters its thread reads: its destructor stops the thread.
    quorvel::LoudnessModelRunner loudness { binder };

    std::atomic<bool> updateCheckClaimed { false };

    juce::dsp::Gain<float> inputGain, outputGain;

    // Both dry paths compensate a chain latency of up to this many samples.
    static constexpr int maximumDryDelay = 1024;
    juce::AudioBuffer<float> bypassDry;
    quorvel::IntegerDelay bypassDelay;
    quorvel::CrossFade bypassFade;
    juce::AudioBuffer<float> deltaDry;
    quorvel::IntegerDelay deltaDelay;
    quorvel::CrossFade deltaFade;

    int latency = 0;
    int maximumBlockSize = 0;
    double preparedSampleRate = 44100.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorvelProcessor)
};
