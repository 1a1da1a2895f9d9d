/*
 * Sets up the plug-in instance, prepares every engine stage for playback and clears the stages on
 * reset. prepareToPlay reads the parameters first, because the equalisers, chain, gains and fades
 * all take their starting values from settings. The chain's latency then sets up Auto Gain, both
 * dry delays and the figure reported to the host.
 */
#include "engine/QuorvelProcessor.h"

#include "engine/ParameterLayout.h"
#include "engine/dsp/GainMath.h"
#include "engine/state/StateIds.h"

juce::AudioProcessor::BusesProperties QuorvelProcessor::stereoBuses()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

QuorvelProcessor::QuorvelProcessor()
    : juce::AudioProcessor (stereoBuses()),
      parameters (*this, nullptr, "Quorvel", quorvel::createParameterLayout()),
      bypassParameter (parameters.getParameter (quorvel::parameterIds::bypass))
{
    // The running order is a state property, not a parameter, so it is set here, before a default
    // preset can replace it.
    parameters.state.setProperty (quorvel::stateIds::moduleOrder, quorvel::formatModuleOrder (quorvel::defaultModuleOrder), nullptr);

    if (hasDefaultPreset())
        loadDefaultPreset();
}

QuorvelProcessor::~QuorvelProcessor() = default;

bool QuorvelProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;
    // Input and output must match: mono to mono or stereo to stereo, never mono to stereo.
    return layouts.getMainInputChannelSet() == output;
}

void QuorvelProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // At least 1, because processBlock takes 0 to mean not yet prepared and returns without
    // running the engine.
    maximumBlockSize = juce::jmax (1, maximumExpectedSamplesPerBlock);
    preparedSampleRate = sampleRate;
    const auto channels = (juce::uint32) juce::jmax (1, getTotalNumOutputChannels());
    const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) maximumBlockSize, channels };

    binder.read (settings);
    applySettings();
    inputEq.prepare (spec);
    outputEq.prepare (spec);
    moduleChain.prepare (spec);

    for (auto* gain : { &inputGain, &outputGain })
    {
        gain->prepare (spec);
        gain->setRampDurationSeconds (0.02);
    }
    inputGain.setGainLinear (quorvel::gainFromDecibels (settings.sound.inGain));
    outputGain.setGainLinear (quorvel::outputGainFactor (settings.outGain, settings.sound.inGain, settings.ioLink));

    for (auto* dry : { &bypassDry, &deltaDry, &analysedInput })
        if (dry->getNumChannels() != (int) channels || dry->getNumSamples() != maximumBlockSize)
            dry->setSize ((int) channels, maximumBlockSize);

    eqCaptureBefore.assign ((size_t) maximumBlockSize, 0.0f);
    eqCaptureAfter.assign ((size_t) maximumBlockSize, 0.0f);
    eqTap.prepare (sampleRate);

    for (auto* delay : { &bypassDelay, &deltaDelay })
        if (delay->getNumChannels() != (int) channels)
            delay->prepare ((int) channels, maximumDryDelay);

    // The fades last as long as the gain ramps, 20 ms: 960 steps at 48 kHz. They start from the
    // current switch settings.
    const int rampSteps = (int) std::floor (0.02 * sampleRate);
    deltaFade.reset (rampSteps, settings.delta);
    bypassFade.reset (rampSteps, settings.bypass);

    // Valid only after moduleChain.prepare, which records the modules' latencies.
    latency = moduleChain.getTotalLatency();

    autoGain.prepare (sampleRate, latency);
    autoGain.setMaximumBlockSize (maximumBlockSize);
    loudness.setOffline (isNonRealtime());
    loudness.prepare (sampleRate);
    // The model's gain is read after its prepare; true is the fast flag that updateAutoGain
    // otherwise takes from the controller.
    autoGain.setModelTarget (quorvel::AutoGain::limited (loudness.getGain()), true);
    autoGainController.prepare (sampleRate, autoGain.getHitLevel(), (float) autoGain.getHitLength(), isNonRealtime());

    // Both dry paths wait as long as the chain does, so bypass and delta line up with the
    // processed signal sample for sample. The latency must stay within maximumDryDelay.
    for (auto* delay : { &bypassDelay, &deltaDelay })
    {
        delay->reset();
        delay->setDelay (latency);
    }

    setLatencySamples (latency);
}

void QuorvelProcessor::reset()
{
    inputEq.reset();
    moduleChain.reset();
    outputEq.reset();
    autoGain.reset();
    // A reset may come before the first prepareToPlay, when the gains have no sample rate yet; a
    // block size of 0 marks that state.
    if (maximumBlockSize > 0)
    {
        inputGain.reset();
        outputGain.reset();
    }
    bypassDelay.reset();
    deltaDelay.reset();
}

// Hands over only the equaliser and chain settings; processSlice sets the gains, fades and Auto
// Gain switch itself, each at its place in the signal path.
void QuorvelProcessor::applySettings() noexcept
{
    inputEq.setSettings (settings.sound.inputEq);
    moduleChain.setSettings (settings.sound.chain);
    outputEq.setSettings (settings.sound.outputEq);
}

int QuorvelProcessor::getSelectedModule() const
{
    const auto value = parameters.state.getProperty (quorvel::stateIds::selectedModule);
    // The state tree can hold any number here: 9 reads as 5 and -2 as 0.
    return value.isVoid() ? 0 : juce::jlimit (0, 5, (int) value);
}
