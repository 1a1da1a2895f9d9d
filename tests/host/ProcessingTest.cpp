#include "HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 48000.0;

// Gains in the host's normalised form for the -24..24 dB ranges.
float gainNormalised (float decibels) { return (decibels + 24.0f) / 48.0f; }

// A plug-in with Auto Gain off, so that levels depend on the gains alone.
struct Processing : ::testing::Test
{
    void SetUp() override
    {
        plugin = std::make_unique<HostedPlugin> (rate, 512);
        plugin->setNormalised ("Auto Gain", 0.0f);
        plugin->settle (0.05);
    }

    /** The output's RMS over its second half, for a 1 kHz sine of amplitude 0.25. */
    float steadyGain()
    {
        const auto input = makeSine (rate, 1000.0, 0.25f, 9600);
        const auto output = plugin->process (input, 512);
        return rmsOf (output, 0, 4800, 4800) / rmsOf (input, 0, 4800, 4800);
    }

    std::unique_ptr<HostedPlugin> plugin;
};
} // namespace

TEST_F (Processing, InputAndOutputGainAndLink)
{
    struct Case
    {
        const char* name;
        float inDb, outDb;
        bool link;
        float expectedDb;
    } cases[] = {
        { "unity", 0.0f, 0.0f, false, 0.0f },
        { "input +6 dB", 6.0f, 0.0f, false, 6.0f },
        { "output -12 dB", 0.0f, -12.0f, false, -12.0f },
        { "both", -6.0f, 3.0f, false, -3.0f },
        { "link cancels the input gain", -6.0f, 0.0f, true, 0.0f },
        { "link keeps the output gain", 9.0f, -3.0f, true, -3.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        plugin->setNormalised ("Input Gain", gainNormalised (c.inDb));
        plugin->setNormalised ("Output Gain", gainNormalised (c.outDb));
        plugin->setNormalised ("Link In/Out", c.link ? 1.0f : 0.0f);
        plugin->settle (0.05);
        EXPECT_NEAR (juce::Decibels::gainToDecibels (steadyGain()), c.expectedDb, 0.05f);
    }
}

TEST_F (Processing, DeltaOfAnUntouchedSignalIsSilence)
{
    plugin->setNormalised ("Input Gain", gainNormalised (5.0f));
    plugin->setNormalised ("Delta", 1.0f);
    plugin->settle (0.05);

    const auto output = plugin->process (makeSine (rate, 440.0, 0.5f, 4800), 512);
    EXPECT_LT (output.getMagnitude (0, 0, output.getNumSamples()), 1e-5f);
    EXPECT_LT (output.getMagnitude (1, 0, output.getNumSamples()), 1e-5f);
}

TEST_F (Processing, BypassCrossFadesWithinTwentyMillisecondsToTheDryInput)
{
    plugin->setNormalised ("Input Gain", gainNormalised (12.0f));
    plugin->setNormalised ("Output Gain", gainNormalised (-18.0f));
    plugin->settle (0.05);

    // The plug-in announces its latency to the host from the message thread.
    HostedPlugin::pumpMessages();
    const int latency = (*plugin)->getLatencySamples();
    plugin->setNormalised ("Bypass", 1.0f);
    const auto input = makeSine (rate, 997.0, 0.3f, 9600);
    const auto output = plugin->process (input, 480);

    // The fade starts at the next block and takes floor(0.02 * rate) samples.
    const int fadeEnd = 960;
    for (int i = fadeEnd + latency; i < input.getNumSamples(); ++i)
        ASSERT_NEAR (output.getSample (0, i), input.getSample (0, i - latency), 1e-6f) << "sample " << i;

    // Early in the fade the output lies between the processed (-6 dB) and the dry signal, both delayed
    // by the latency: 0.5 (1 + r) with r the ramp's mean over the window.
    const float early = rmsOf (output, 0, latency, 96) / rmsOf (input, 0, 0, 96);
    const float ramp = (latency + 48.0f) / (float) fadeEnd;
    EXPECT_NEAR (juce::Decibels::gainToDecibels (early), juce::Decibels::gainToDecibels (0.5f * (1.0f + ramp)), 0.5f);
}

TEST_F (Processing, SurvivesOddBlockSizesRateChangesAndRandomAutomation)
{
    juce::Random random (99);
    const auto& parameters = (*plugin)->getParameters();

    for (const double sampleRate : { 44100.0, 192000.0, 48000.0, 88200.0 })
    {
        SCOPED_TRACE (sampleRate);
        plugin->prepare (sampleRate, 256);
        const auto input = makeSine (sampleRate, 220.0, 0.9f, 4096);

        // The framework's VST3 client copies each block into buffers sized by the host's promised
        // maximum, so larger blocks are tested on the processor itself.
        for (const int blockSize : { 1, 7, 100, 255, 256 })
        {
            SCOPED_TRACE (blockSize);
            for (auto* p : parameters)
                p->setValueNotifyingHost (random.nextFloat());
            const auto output = plugin->process (input, blockSize);
            EXPECT_TRUE (allFinite (output));
        }
    }
}
