#include "engine/QuorvelProcessor.h"

#include "engine/dsp/GainMath.h"
#include "engine/ParameterLayout.h"
#include "engine/state/StateIds.h"

namespace
{
// Parameters whose changes cannot alter how loud the chain makes a hit.
bool isWatchedByAutoGain (const juce::String& id)
{
    return ! juce::StringArray { "outGain", "autoGain", "bypass", "delta", "ioLink" }.contains (id);
}
} // namespace

juce::AudioProcessor::BusesProperties QuorvelProcessor::stereoBuses()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

QuorvelProcessor::QuorvelProcessor()
    : juce::AudioProcessor (stereoBuses()),
      parameters (*this, nullptr, "Quorvel", quorvel::createParameterLayout()),
      moduleChain (parameters),
      inGain (parameters.getRawParameterValue ("inGain")),
      outGain (parameters.getRawParameterValue ("outGain")),
      autoGainOn (parameters.getRawParameterValue ("autoGain")),
      bypass (parameters.getRawParameterValue ("bypass")),
      delta (parameters.getRawParameterValue ("delta")),
      ioLink (parameters.getRawParameterValue ("ioLink")),
      bypassParameter (parameters.getParameter ("bypass")),
      inputEq (parameters, "in"),
      outputEq (parameters, "out"),
      loudnessModel (parameters, moduleChain)
{
    parameters.state.setProperty (quorvel::stateIds::moduleOrder, quorvel::formatModuleOrder (quorvel::defaultModuleOrder), nullptr);

    for (auto* parameter : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (isWatchedByAutoGain (ranged->getParameterID()))
                watchedParameters.push_back (parameters.getRawParameterValue (ranged->getParameterID()));
    lastWatchedValues.assign (watchedParameters.size(), 0.0f);

    if (hasDefaultPreset())
        loadDefaultPreset();
}

QuorvelProcessor::~QuorvelProcessor() = default;

bool QuorvelProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;
    return layouts.getMainInputChannelSet() == output;
}

void QuorvelProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    maximumBlockSize = juce::jmax (1, maximumExpectedSamplesPerBlock);
    preparedSampleRate = sampleRate;
    const auto channels = (juce::uint32) juce::jmax (1, getTotalNumOutputChannels());
    const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) maximumBlockSize, channels };

    inputEq.prepare (spec);
    outputEq.prepare (spec);
    moduleChain.prepare (spec);

    for (auto* gain : { &inputGain, &outputGain })
    {
        gain->prepare (spec);
        gain->setRampDurationSeconds (0.02);
    }
    inputGain.setGainLinear (quorvel::gainFromDecibels (inGain->load()));
    outputGain.setGainLinear (quorvel::outputGainFactor (outGain->load(), inGain->load(), ioLink->load() >= 0.5f));

    for (auto* dry : { &bypassDry, &deltaDry })
        if (dry->getNumChannels() != (int) channels || dry->getNumSamples() != maximumBlockSize)
            dry->setSize ((int) channels, maximumBlockSize);

    eqCaptureBefore.assign ((size_t) maximumBlockSize, 0.0f);
    eqCaptureAfter.assign ((size_t) maximumBlockSize, 0.0f);
    eqTap.prepare (sampleRate);

    for (auto* delay : { &bypassDelay, &deltaDelay })
        if (delay->getNumChannels() != (int) channels)
            delay->prepare ((int) channels, maximumDryDelay);

    const int rampSteps = (int) std::floor (0.02 * sampleRate);
    deltaRamp.reset (rampSteps);
    deltaRamp.setCurrentAndTargetValue (delta->load() >= 0.5f ? 1.0f : 0.0f);
    bypassRamp.reset (rampSteps);
    bypassRamp.setCurrentAndTargetValue (bypass->load() >= 0.5f ? 1.0f : 0.0f);

    latency = moduleChain.getTotalLatency();

    autoGain.prepare (sampleRate, latency);
    loudnessModel.offline = isNonRealtime();
    loudnessModel.prepare (sampleRate);
    autoGain.targetGain = quorvel::AutoGain::limited (loudnessModel.modelGain.load());
    autoGain.fastGlide = true;
    lastSentLevel = autoGain.hitLevel;
    lastSentLength = (float) autoGain.hitLength;
    awaiting = levelSent = false;
    answerHold = 0;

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
    if (maximumBlockSize > 0)
    {
        inputGain.reset();
        outputGain.reset();
    }
    bypassDelay.reset();
    deltaDelay.reset();
}

juce::AudioProcessorEditor* QuorvelProcessor::createEditor()
{
    if (editorFactory)
        return editorFactory (*this);
    return new juce::GenericAudioProcessorEditor (*this);
}

int QuorvelProcessor::getSelectedModule() const
{
    const auto value = parameters.state.getProperty (quorvel::stateIds::selectedModule);
    return value.isVoid() ? 0 : juce::jlimit (0, 5, (int) value);
}
