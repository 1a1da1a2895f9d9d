#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
constexpr double rate = 48000.0;

// 9600 samples hold a whole number of cycles of every sine below, so the RMS ratio is the gain.
constexpr int settleSamples = 9600, measuredSamples = 9600;

struct EqThroughHost : ::testing::Test
{
    void SetUp() override
    {
        plugin = std::make_unique<HostedPlugin> (rate, 512);
        plugin->setNormalised ("Auto Gain", 0.0f);
        plugin->settle (0.05);
    }

    void set (const std::vector<std::pair<const char*, const char*>>& texts)
    {
        for (const auto& [name, text] : texts)
            plugin->setText (name, text);
        // Glides take 50 ms and fades 30 ms.
        plugin->settle (0.1);
    }

    /** The steady gain in dB for a sine of amplitude 0.25. */
    float sineGainDb (double frequency)
    {
        const auto input = makeSine (rate, frequency, 0.25f, settleSamples + measuredSamples);
        const auto output = plugin->process (input, 512);
        return juce::Decibels::gainToDecibels (rmsOf (output, 0, settleSamples, measuredSamples)
                                               / rmsOf (input, 0, settleSamples, measuredSamples));
    }

    std::unique_ptr<HostedPlugin> plugin;
};

using Settings = std::vector<std::pair<const char*, const char*>>;

const Settings bell { { "In EQ 1 On", "On" }, { "In EQ 1 Type", "Bell" }, { "In EQ 1 Frequency", "1.0 kHz" },
                      { "In EQ 1 Gain", "6.0 dB" } };
const Settings lowShelf { { "Out EQ 3 On", "On" }, { "Out EQ 3 Type", "Low Shelf" },
                          { "Out EQ 3 Frequency", "200 Hz" }, { "Out EQ 3 Gain", "12.0 dB" } };
const Settings highCut { { "In EQ 5 On", "On" }, { "In EQ 5 Type", "High Cut" }, { "In EQ 5 Frequency", "2.0 kHz" },
                         { "In EQ 5 Slope", "12 dB/oct" } };
} // namespace

// Expected levels are the analog prototypes': the Bell's full gain at its frequency, the Low Shelf's half
// gain at its corner and nearly all of it two octaves below, and the Butterworth -10 log10 (1 + (f / fc)^4).
TEST_F (EqThroughHost, BellLowShelfAndHighCutSetThroughHostParametersShapeSines)
{
    struct Case
    {
        const char* name;
        const Settings* settings;
        std::vector<std::pair<double, float>> levels; // sine frequency, expected dB
    };
    const Case cases[] = {
        { "Bell +6 dB at 1 kHz on the input EQ", &bell, { { 1000.0, 6.0f }, { 4000.0, 0.786f }, { 250.0, 0.786f } } },
        { "Low Shelf +12 dB at 200 Hz on the output EQ", &lowShelf,
          { { 50.0, 11.937f }, { 200.0, 6.0f }, { 3200.0, 0.0f } } },
        { "High Cut 12 dB/oct at 2 kHz on the input EQ", &highCut,
          { { 500.0, -0.017f }, { 2000.0, -3.010f }, { 4000.0, -12.304f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        set (*c.settings);
        for (const auto& [frequency, expected] : c.levels)
            EXPECT_NEAR (sineGainDb (frequency), expected, 0.05f) << frequency << " Hz";

        // Switching the band off again leaves the sine as it was.
        plugin->setText (c.settings->front().first, "Off");
        plugin->settle (0.1);
        EXPECT_NEAR (sineGainDb (c.levels.front().first), 0.0f, 0.01f);
    }
}

TEST_F (EqThroughHost, BandsOfBothEqualisersAddAndEqOnSwitchesASide)
{
    set (bell);
    set (lowShelf);
    set (highCut);

    // 6 dB of the Bell, 0.026 dB of the shelf five times above its corner, -0.263 dB of the cut an octave below.
    EXPECT_NEAR (sineGainDb (1000.0), 5.763f, 0.05f);

    set ({ { "In EQ On", "Off" } });
    EXPECT_NEAR (sineGainDb (1000.0), 0.026f, 0.05f);
    EXPECT_NEAR (sineGainDb (50.0), 11.937f, 0.05f);

    set ({ { "Out EQ On", "Off" } });
    EXPECT_NEAR (sineGainDb (50.0), 0.0f, 0.01f);
}
