#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <thread>
#include <vector>

namespace
{
constexpr int blockSize = 512;

// Decaying noise hits of peak about 0.5, eight a second.
juce::AudioBuffer<float> hits (double sampleRate, double seconds, int seed)
{
    juce::AudioBuffer<float> signal (2, (int) (sampleRate * seconds));
    signal.clear();
    juce::Random random (seed);
    const int spacing = (int) (sampleRate * 0.125);
    for (int i = 0; i < signal.getNumSamples(); ++i)
    {
        const auto envelope = 0.5f * (float) std::exp (-(i % spacing) / (0.02 * sampleRate));
        for (int c = 0; c < 2; ++c)
            signal.setSample (c, i, envelope * (random.nextFloat() * 2.0f - 1.0f));
    }
    return signal;
}

// A high shelf at 20 Hz on output EQ bands 1 to n: the same gain for everything a hit holds.
void setOutputShelves (const HostedPlugin& plugin, const char* gainText, int bands = 1)
{
    for (int band = 1; band <= bands; ++band)
    {
        const juce::String prefix = "Out EQ " + juce::String (band) + " ";
        plugin.setText (prefix + "On", "On");
        plugin.setText (prefix + "Type", "High Shelf");
        plugin.setText (prefix + "Frequency", "20 Hz");
        plugin.setText (prefix + "Gain", gainText);
    }
}

// The output level against the input's over the second half of the signal, lined up by the latency.
double levelChangeDb (const HostedPlugin& plugin, const juce::AudioBuffer<float>& input,
                      const juce::AudioBuffer<float>& output)
{
    const int latency = plugin->getLatencySamples();
    const int from = input.getNumSamples() / 2, length = input.getNumSamples() - from - latency;
    double in = 0.0, out = 0.0;
    for (int i = 0; i < length; ++i)
    {
        in += std::pow ((double) input.getSample (0, from + i), 2.0);
        out += std::pow ((double) output.getSample (0, from + latency + i), 2.0);
    }
    return 10.0 * std::log10 (out / in);
}

// Real time: the test thread plays the host's audio thread, and the model answers from its own thread.
void waitForTheModel() { std::this_thread::sleep_for (std::chrono::milliseconds (500)); }
} // namespace

TEST (AutoGainThroughHost, BringsASettingThatIsSixDecibelsLouderBackToTheInputLevel)
{
    struct Case
    {
        const char* name;
        bool autoGain;
        double firstRate, rate;
        double expectedDb;
    } cases[] = {
        { "Auto Gain on", true, 48000.0, 48000.0, 0.0 },
        { "Auto Gain off keeps the 6 dB", false, 48000.0, 48000.0, 6.0 },
        { "Auto Gain on after a change of rate", true, 44100.0, 96000.0, 0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HostedPlugin plugin (c.firstRate, blockSize);
        plugin.setText ("Auto Gain", c.autoGain ? "On" : "Off");
        plugin.process (hits (c.firstRate, 0.3, 1), blockSize);
        if (c.rate != c.firstRate)
            plugin.prepare (c.rate, blockSize);

        // The flat chain keeps the level, whatever Auto Gain does.
        const auto flat = hits (c.rate, 1.0, 2);
        EXPECT_NEAR (levelChangeDb (plugin, flat, plugin.process (flat, blockSize)), 0.0, 0.3);

        setOutputShelves (plugin, "6.0 dB");
        plugin.process (hits (c.rate, 0.01, 3), blockSize);
        waitForTheModel();
        // The answer is glided to with 20 ms; 100 ms is five of those and the equaliser's 50 ms glide.
        plugin.settle (0.1, blockSize);

        const auto input = hits (c.rate, 1.0, 4);
        EXPECT_NEAR (levelChangeDb (plugin, input, plugin.process (input, blockSize)), c.expectedDb, 0.3);
    }
}

TEST (AutoGainThroughHost, SwitchingOffReturnsToUnityWithinAMillisecond)
{
    constexpr double rate = 48000.0;
    HostedPlugin withAutoGain (rate, blockSize), without (rate, blockSize);
    without.setText ("Auto Gain", "Off");
    for (auto* plugin : { &withAutoGain, &without })
    {
        setOutputShelves (*plugin, "6.0 dB");
        plugin->settle (0.2);
    }
    waitForTheModel();
    withAutoGain.settle (0.2);
    without.settle (0.2);

    const auto input = makeSine (rate, 1000.0, 0.25f, blockSize * 8);
    const auto before = withAutoGain.process (input, blockSize);
    EXPECT_NEAR (juce::Decibels::gainToDecibels (rmsOf (before, 0, 0, input.getNumSamples())
                                                 / rmsOf (without.process (input, blockSize), 0, 0, input.getNumSamples())),
                 -6.0f, 0.3f);

    withAutoGain.setText ("Auto Gain", "Off");
    const auto a = withAutoGain.process (input, blockSize);
    const auto b = without.process (input, blockSize);
    for (int i = (int) (0.001 * rate); i < input.getNumSamples(); ++i)
        ASSERT_NEAR (a.getSample (0, i), b.getSample (0, i), 1e-4f) << "sample " << i;
}

TEST (AutoGainThroughHost, LimitsHoldForExtremeSettings)
{
    constexpr double rate = 48000.0;
    struct Case
    {
        const char* name;
        const char* bandGain;
        double expectedDb;
    } cases[] = {
        { "three bands of -18 dB are lifted by at most 12 dB", "-18.0 dB", -54.0 + 12.0 },
        { "three bands of +18 dB are lowered by at most 24 dB", "18.0 dB", 54.0 - 24.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HostedPlugin plugin (rate, blockSize);
        setOutputShelves (plugin, c.bandGain, 3);
        plugin.settle (0.1);
        waitForTheModel();
        plugin.settle (0.2);

        // A steady tone: decaying hits hold a little energy below the band that the shelves move.
        const auto input = makeSine (rate, 1000.0, 0.25f, (int) (2.0 * rate));
        EXPECT_NEAR (levelChangeDb (plugin, input, plugin.process (input, blockSize)), c.expectedDb, 0.5);
    }
}

TEST (AutoGainThroughHost, OfflineRendersWithTheSameAutomationAreBitIdentical)
{
    constexpr double rate = 48000.0;
    const auto input = hits (rate, 3.0, 5);

    auto render = [&] (bool autoGain)
    {
        HostedPlugin plugin (rate, blockSize);
        plugin->setNonRealtime (true);
        plugin.prepare (rate, blockSize);
        plugin.setText ("Auto Gain", autoGain ? "On" : "Off");
        // Every module on; white noise, since the tape loops start at a random point by design.
        for (const char* module : { "Noise On", "Saturation On", "Crusher On", "Transient On" })
            plugin.setText (module, "On");
        plugin.setText ("Noise Type", "White");
        plugin.setText ("Transient Attack", "50.0 %");

        juce::AudioBuffer<float> output (input);
        juce::MidiBuffer midi;
        for (int start = 0, k = 0; start < output.getNumSamples(); start += blockSize, ++k)
        {
            // A band gain and the drive move in every block.
            plugin.setNormalised ("Out EQ 2 Gain", 0.5f + 0.3f * (float) std::sin (0.05 * k));
            plugin.setNormalised ("Saturation Drive", 0.3f + 0.2f * (float) std::cos (0.03 * k));
            juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, start,
                                            juce::jmin (blockSize, output.getNumSamples() - start));
            plugin->processBlock (block, midi);
        }
        return output;
    };

    const auto first = render (true);
    const auto second = render (true);
    ASSERT_TRUE (allFinite (first));
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < first.getNumSamples(); ++i)
            ASSERT_EQ (first.getSample (c, i), second.getSample (c, i)) << "channel " << c << " sample " << i;

    // The renders did measure: Auto Gain moved the level away from what it is without it.
    const auto unmeasured = render (false);
    EXPECT_GT (std::abs (juce::Decibels::gainToDecibels (rmsOf (first, 0, 0, first.getNumSamples())
                                                         / rmsOf (unmeasured, 0, 0, first.getNumSamples()))),
               0.5f);
}
