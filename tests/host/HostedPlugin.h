#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** The built Quorvel.vst3, loaded through the framework's own VST3 hosting, as a host sees it. */
class HostedPlugin
{
public:
    /** Loads a new instance; fails the current test when the bundle cannot be loaded. */
    explicit HostedPlugin (double sampleRate = 48000.0, int blockSize = 512);
    ~HostedPlugin();

    /** The bundle (or, on Windows, the library inside it) that the tests load. */
    static juce::File pluginFile();
    static juce::PluginDescription description();

    juce::AudioPluginInstance& operator*() const { return *instance; }
    juce::AudioPluginInstance* operator->() const { return instance.get(); }

    /** A parameter by its host-visible name; fails the test when there is none. */
    juce::AudioProcessorParameter& parameter (const juce::String& name) const;

    /** Sets a parameter as a host does, by normalised value; it reaches the plug-in at the next block. */
    void setNormalised (const juce::String& name, float normalised) const;

    /** Sets a parameter from the plug-in's own reading of a text, e.g. "6.0 dB" or "On". */
    void setText (const juce::String& name, const juce::String& text) const;

    /** prepareToPlay with the given rate and block size. */
    void prepare (double sampleRate, int blockSize);

    /** Runs input through the plug-in in blocks of blockSize and returns the output. */
    juce::AudioBuffer<float> process (const juce::AudioBuffer<float>& input, int blockSize) const;

    /** Runs silence for the given time, e.g. to let ramps settle. */
    void settle (double seconds, int blockSize = 512) const;

    /** Lets the message thread deliver what the host updates asynchronously. */
    static void pumpMessages (int milliseconds = 50);

    double sampleRate = 48000.0;

private:
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

/** A stereo sine of the given frequency and amplitude. */
juce::AudioBuffer<float> makeSine (double sampleRate, double frequency, float amplitude, int numSamples,
                                   int channels = 2);

/** The RMS of one channel over [start, start + length). */
float rmsOf (const juce::AudioBuffer<float>& buffer, int channel, int start, int length);

/** True when every sample is finite. */
bool allFinite (const juce::AudioBuffer<float>& buffer);
