/*
 * Plays a steady tone through the plug-in, switches one module on and off again in mid-tone, and
 * compares the output with the input delayed by the reported latency. The settings make the module
 * neutral, so a click, a level change or a shift in time at either switch shows up as a deviation.
 * Before the tone, the module gets its neutral settings while it is still off.
 */
#include "HostedPlugin.h"
#include "dsp/TestSignals.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 48000.0;
// The switches fall after 40 and 80 whole blocks and the tone ends after 120, so no block is cut
// short.
constexpr int block = 480;
constexpr int switchOnAt = 19200;  // 0.4 s, on a block boundary
constexpr int switchOffAt = 38400; // 0.8 s
constexpr int length = 57600;
} // namespace

// A module set to pass the signal unchanged joins and leaves a steady tone without a trace, even when
// its settings changed while it was off.
TEST (ModuleSwitching, NeutralModuleSwitchesOnAndOffSeamlessly)
{
    struct Case
    {
        const char* name;
        const char* power;
        std::vector<std::pair<const char*, const char*>> settings;
    } cases[] = {
        { "noise at intensity 0", "Noise On", { { "Intensity", "0" } } },
        { "noise at the lowest level", "Noise On", { { "Noise Level", "-80" } } },
        { "saturation at intensity 0", "Saturation On", { { "Intensity", "0" } } },
        { "crusher at intensity 0", "Crusher On", { { "Intensity", "0" } } },
        { "transient with attack and release 0", "Transient On", { { "Transient Attack", "0" }, { "Transient Release", "0" } } },
    };

    const auto input = makeSine (rate, 1000.0, 0.5f, length);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HostedPlugin plugin (rate, block);
        plugin.setNormalised ("Auto Gain", 0.0f);
        // Prepared away from neutral, so that every module's smoothers start from other values.
        plugin.setText ("Saturation Drive", "24");
        plugin.setText ("Crusher Amount", "100");
        plugin.setText ("Transient Attack", "100");
        // One block of 480 samples, which carries the three values to the plug-in before it is
        // prepared again.
        plugin.settle (0.01, block);
        plugin.prepare (rate, block);
        for (const auto& [name, text] : c.settings)
            plugin.setText (name, text);
        plugin.settle (0.1, block);
        HostedPlugin::pumpMessages();
        // Read after the pumping, because the plug-in reports its latency asynchronously.
        const int latency = plugin->getLatencySamples();

        juce::AudioBuffer<float> output (2, length);
        // Runs the next stretch of the tone on the same instance. With nothing processed between
        // two calls, the plug-in hears one unbroken sine, and a power change made in between
        // arrives with the first block of the new part.
        const auto runPart = [&] (int start, int end)
        {
            juce::AudioBuffer<float> part (2, end - start);
            for (int ch = 0; ch < 2; ++ch)
                part.copyFrom (ch, 0, input, ch, start, end - start);
            const auto processed = plugin.process (part, block);
            for (int ch = 0; ch < 2; ++ch)
                output.copyFrom (ch, start, processed, ch, 0, end - start);
        };

        runPart (0, switchOnAt);
        plugin.setNormalised (c.power, 1.0f);
        runPart (switchOnAt, switchOffAt);
        plugin.setNormalised (c.power, 0.0f);
        runPart (switchOffAt, length);

        int where = 0;
        const float deviation = quorvel::test::largestDelayedDeviation (output, input, latency, &where);
        // The limit is 0.4 % of the tone's peak of 0.5, about 48 dB below it.
        EXPECT_LT (deviation, 0.002f) << "at sample " << where;
    }
}
