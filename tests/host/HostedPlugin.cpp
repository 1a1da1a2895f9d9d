/*
 * Finds, loads and drives the built plug-in the way a host does, and supplies the signals and
 * measurements the tests use. Construction scans the bundle for its description, creates an
 * instance from it and prepares it. Parameter changes go through the host-side parameter objects
 * and audio through process(), which settle() uses to pass time with silence. Messages have to be
 * pumped on the message thread for asynchronous updates such as the latency to arrive.
 */
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>

juce::File HostedPlugin::pluginFile()
{
    // A path in the environment wins over the one compiled in.
    const auto overridden = juce::SystemStats::getEnvironmentVariable ("QUORVEL_PLUGIN_PATH", {});
    if (overridden.isNotEmpty())
        return juce::File (overridden);

    const juce::File binary (QUORVEL_PLUGIN_BINARY);
   #if JUCE_WINDOWS
    // The Windows host wants the library inside the bundle.
    return binary;
   #else
    // Quorvel.vst3/Contents/<architecture>/Quorvel.so: the host wants the bundle.
    return binary.getParentDirectory().getParentDirectory().getParentDirectory();
   #endif
}

juce::PluginDescription HostedPlugin::description()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, pluginFile().getFullPathName());
    if (found.isEmpty())
    {
        // Records the failure without ending the test; the caller gets an empty description.
        ADD_FAILURE() << "no plug-in found in " << pluginFile().getFullPathName();
        return {};
    }
    // Returned as a copy, since the array deletes its own entries on return.
    return *found[0];
}

HostedPlugin::HostedPlugin (double rate, int blockSize) : sampleRate (rate)
{
    juce::VST3PluginFormat format;
    juce::String error;
    instance = format.createInstanceFromDescription (description(), rate, blockSize, error);
    if (instance == nullptr)
    {
        ADD_FAILURE() << "could not load the plug-in: " << error;
        // A recorded failure alone would let the test go on and dereference a null instance.
        throw std::runtime_error ("plug-in not loaded");
    }
    prepare (rate, blockSize);
}

HostedPlugin::~HostedPlugin()
{
    if (instance != nullptr)
        instance->releaseResources();
}

juce::AudioProcessorParameter& HostedPlugin::parameter (const juce::String& name) const
{
    for (auto* p : instance->getParameters())
        if (p->getName (256) == name)
            return *p;
    ADD_FAILURE() << "no parameter named " << name;
    throw std::runtime_error ("missing parameter");
}

void HostedPlugin::setNormalised (const juce::String& name, float normalised) const
{
    auto& p = parameter (name);
    p.beginChangeGesture();
    p.setValueNotifyingHost (normalised);
    p.endChangeGesture();
}

void HostedPlugin::setText (const juce::String& name, const juce::String& text) const
{
    auto& p = parameter (name);
    // The plug-in does the conversion, so a text it reads differently shows up in the test's
    // result.
    setNormalised (name, p.getValueForText (text));
}

void HostedPlugin::prepare (double rate, int blockSize)
{
    sampleRate = rate;
    // Released first, so that preparing again at the same rate and block size also goes through a
    // deactivation.
    instance->releaseResources();
    instance->setRateAndBufferSizeDetails (rate, blockSize);
    instance->prepareToPlay (rate, blockSize);
    // The plug-in learns its latency only when activated and tells the host asynchronously.
    pumpMessages (50);
}

juce::AudioBuffer<float> HostedPlugin::process (const juce::AudioBuffer<float>& input, int blockSize) const
{
    // The blocks below are views into this copy, so processing in place fills the output and
    // leaves the input untouched.
    juce::AudioBuffer<float> output (input);
    juce::MidiBuffer midi;
    for (int start = 0; start < output.getNumSamples(); start += blockSize)
    {
        // The last block may be shorter: 1000 samples in blocks of 512 run as 512 and 488.
        const int length = juce::jmin (blockSize, output.getNumSamples() - start);
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start, length);
        instance->processBlock (block, midi);
    }
    return output;
}

void HostedPlugin::settle (double seconds, int blockSize) const
{
    // 0.05 s at 48 kHz is 2400 samples: four blocks of 512 and one of 352.
    juce::AudioBuffer<float> silence (2, (int) (seconds * sampleRate));
    silence.clear();
    process (silence, blockSize);
}

void HostedPlugin::pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

juce::AudioBuffer<float> makeSine (double rate, double frequency, float amplitude, int numSamples, int channels)
{
    juce::AudioBuffer<float> buffer (channels, numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        // The phase comes from the sample index in double precision, so rounding errors do not
        // build up over long signals.
        const auto v = amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * i / rate);
        for (int c = 0; c < channels; ++c)
            buffer.setSample (c, i, v);
    }
    return buffer;
}

float rmsOf (const juce::AudioBuffer<float>& buffer, int channel, int start, int length)
{
    return buffer.getRMSLevel (channel, start, length);
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    // A buffer without samples counts as finite.
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (c, i)))
                return false;
    return true;
}
