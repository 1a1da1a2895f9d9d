/*
 * Pins down what a host can see of the plug-in: its description, buses, parameters, text
 * conversion, latency, saved state and editor. The parameter test compares the host's list, entry
 * by entry, with one built here from a global block, two equaliser sides and the modules. The
 * latency test works out the expected delay on its own and confirms it with an impulse. Each test
 * loads its own instance, so nothing set in one carries over to the next.
 */
#include "HostedPlugin.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

namespace
{
// One row of the expected list: the name, the default on the host's 0 to 1 scale, and the text the
// plug-in shows for that default.
struct ExpectedParameter
{
    juce::String name;
    float defaultNormalised;
    juce::String defaultText;
};

// Appends the 36 parameters of one equaliser side: its switch and seven for each of five bands.
// The side prefix brings its own trailing space.
void addEqSide (std::vector<ExpectedParameter>& list, const juce::String& side)
{
    list.push_back ({ side + "EQ On", 1.0f, "On" });
    for (int band = 1; band <= 5; ++band)
    {
        const auto name = side + "EQ " + juce::String (band) + " ";
        list.push_back ({ name + "On", 0.0f, "Off" });
        list.push_back ({ name + "Bypass", 0.0f, "Off" });
        // Choices are spread evenly over 0 to 1, so this is index 2 where the last index is 5. The
        // slope below is likewise index 1 where the last is 8.
        list.push_back ({ name + "Type", 2.0f / 5.0f, "Bell" });
        // The scale is logarithmic from 20 Hz to 20 kHz: log10 (1000 / 20) / log10 (20000 / 20) =
        // 1.69897 / 3 = 0.56632.
        list.push_back ({ name + "Frequency", 0.56632f, "1.0 kHz" });
        list.push_back ({ name + "Gain", 0.5f, "0.0 dB" });
        // Equals ln (10) / ln (180), the place of 1.00 on a logarithmic scale from 0.10 to 18.
        list.push_back ({ name + "Q", 0.44341f, "1.00" });
        list.push_back ({ name + "Slope", 1.0f / 8.0f, "12 dB/oct" });
    }
}

// Builds the list in the host's order, which the test compares by index: 7 global parameters, 36
// for each equaliser side and 20 for the modules make 99. Moving an entry breaks the match just as
// a wrong default does.
std::vector<ExpectedParameter> expectedParameters()
{
    std::vector<ExpectedParameter> list {
        { "Input Gain", 0.5f, "0.0 dB" }, { "Output Gain", 0.5f, "0.0 dB" }, { "Intensity", 1.0f, "100 %" },
        { "Auto Gain", 1.0f, "On" },      { "Bypass", 0.0f, "Off" },        { "Delta", 0.0f, "Off" },
        { "Link In/Out", 0.0f, "Off" },
    };
    addEqSide (list, "In ");
    addEqSide (list, "Out ");

    const std::vector<ExpectedParameter> modules {
        { "Noise On", 0.0f, "Off" },
        { "Noise Type", 0.0f, "White" },
        { "Noise Level", 0.28701f, "-12.0 dB" },
        { "Noise Tone", 0.5f, "0.0 dB" },
        { "Noise Attack", 0.37051f, "1.0 ms" },
        { "Noise Release", 0.5f, "0 %" },
        { "Noise Width", 0.5f, "50 %" },
        { "Saturation On", 0.0f, "Off" },
        { "Saturation Type", 0.0f, "Tube" },
        { "Saturation Drive", 6.0f / 36.0f, "6.0 dB" },
        { "Saturation Character", 0.3f, "30 %" },
        { "Saturation Mix", 1.0f, "100 %" },
        { "Saturation Tone", 0.5f, "0.0 dB" },
        { "Crusher On", 0.0f, "Off" },
        { "Crusher Amount", 0.5f, "50 %" },
        { "Crusher Rate/Bits", 0.5f, "Both" },
        { "Crusher Filter", 0.5f, "Off" },
        { "Transient On", 0.0f, "Off" },
        { "Transient Attack", 0.5f, "0 %" },
        { "Transient Release", 0.5f, "0 %" },
    };
    list.insert (list.end(), modules.begin(), modules.end());
    return list;
}
} // namespace

TEST (PluginInterface, HostSeesNameCategoryAndNoMidi)
{
    // This part comes from scanning the bundle; the checks on the instance below ask the loaded
    // plug-in itself.
    const auto description = HostedPlugin::description();
    EXPECT_EQ (description.name, "Quorvel");
    EXPECT_EQ (description.manufacturerName, "DRENIK");
    EXPECT_EQ (description.version, "1.1.0");
    EXPECT_TRUE (description.category.contains ("Distortion"));
    EXPECT_TRUE (description.category.contains ("Dynamics"));
    EXPECT_TRUE (description.category.contains ("EQ"));
    EXPECT_FALSE (description.isInstrument);

    HostedPlugin plugin;
    EXPECT_EQ (plugin->getName(), "Quorvel");
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    // No tail, so the plug-in asks the host for no extra processing time after its input ends.
    EXPECT_EQ (plugin->getTailLengthSeconds(), 0.0);
}

TEST (PluginInterface, StereoBusesAndTheAcceptedLayouts)
{
    HostedPlugin plugin;
    // These must stop the test on failure, since getBus returns null for a missing bus and is
    // dereferenced below.
    ASSERT_EQ (plugin->getBusCount (true), 1);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin->getBus (true, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (plugin->getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());

    const auto layout = [] (juce::AudioChannelSet in, juce::AudioChannelSet out)
    {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add (in);
        l.outputBuses.add (out);
        return l;
    };
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    // While processing the host cannot ask the plug-in; ask it inactive.
    plugin->releaseResources();

    // Mono and stereo are accepted when input and output match; converting between them is
    // refused, and so is 5.1 although both its sides match.
    struct Case
    {
        const char* name;
        juce::AudioProcessor::BusesLayout layout;
        bool accepted;
    } cases[] = {
        { "mono to mono", layout (mono, mono), true },
        { "stereo to stereo", layout (stereo, stereo), true },
        { "mono to stereo", layout (mono, stereo), false },
        { "stereo to mono", layout (stereo, mono), false },
        { "5.1 to 5.1", layout (juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::create5point1()), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (plugin->checkBusesLayoutSupported (c.layout), c.accepted);
    }
}

TEST (PluginInterface, NinetyNineParametersInOrderWithDefaults)
{
    HostedPlugin plugin;
    const auto& parameters = plugin->getParameters();
    const auto expected = expectedParameters();
    // Both sizes are settled before the loop, which uses one index for both lists.
    ASSERT_EQ (expected.size(), 99u);
    ASSERT_EQ (parameters.size(), 99);

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& e = expected[(size_t) i];
        SCOPED_TRACE (e.name);
        auto* p = parameters[i];
        EXPECT_EQ (p->getName (256), e.name);
        // The tolerance covers constants rounded to five decimals: 0.56632 stands for 0.566323,
        // which is 3e-6 away.
        EXPECT_NEAR (p->getDefaultValue(), e.defaultNormalised, 2e-5f);
        // With no state loaded, a new instance stands at its defaults.
        EXPECT_NEAR (p->getValue(), e.defaultNormalised, 2e-5f);
        EXPECT_EQ (p->getText (p->getDefaultValue(), 256), e.defaultText);
        // The unit is already part of the text, as in "0.0 dB", so a label would make a host show
        // it twice.
        EXPECT_TRUE (p->getLabel().isEmpty());
    }
}

TEST (PluginInterface, TypedTextIsReadBackIntoTheRange)
{
    HostedPlugin plugin;
    // Numbers outside the range end at its nearest limit, so "-5" becomes 20 Hz and "inf" 20.0
    // kHz, while "nan" gives the default of 1.0 kHz. Words are read in either case, and a number
    // without a unit counts in the parameter's own: "12.4" is taken as milliseconds and shown as
    // "12 ms".
    struct Case
    {
        const char* parameter;
        const char* text;
        juce::String shownAfterwards;
    } cases[] = {
        { "In EQ 1 Frequency", "1.5 kHz", "1.5 kHz" },
        { "In EQ 1 Frequency", "250 Hz", "250 Hz" },
        { "In EQ 1 Frequency", "-5", "20 Hz" },
        { "In EQ 1 Frequency", "nan", "1.0 kHz" },
        { "In EQ 1 Frequency", "inf", "20.0 kHz" },
        { "In EQ 1 Q", "-3", "0.10" },
        { "Input Gain", "+3 dB", "3.0 dB" },
        { "Input Gain", "-100", "-24.0 dB" },
        { "Crusher Rate/Bits", "Rate 70", "Rate 70" },
        { "Crusher Rate/Bits", "both", "Both" },
        { "Crusher Filter", "LP 40", "LP 40" },
        { "Crusher Filter", "hp 25", "HP 25" },
        { "Noise Attack", "12.4", "12 ms" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.parameter) + " <- " + c.text);
        auto& p = plugin.parameter (c.parameter);
        // The text is turned into a value and back without setting the parameter, so cases that
        // share a parameter cannot influence one another.
        const float normalised = p.getValueForText (c.text);
        ASSERT_TRUE (std::isfinite (normalised));
        EXPECT_GE (normalised, 0.0f);
        EXPECT_LE (normalised, 1.0f);
        EXPECT_EQ (p.getText (normalised, 256), c.shownAfterwards);
    }
}

TEST (PluginInterface, ReportsTheSumOfTheModuleLatenciesAndDelaysByIt)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);

        // The saturation's 2x oversampler with its latency made whole, and the transient
        // module's 0.5 ms look-ahead; the other modules and the equalisers add none.
        juce::dsp::Oversampling<float> oversampler (2);
        // One stage doubles the rate. The filter's transition widths and stopband levels decide
        // its length and with it the latency, so they have to agree with the plug-in's for the sum
        // to match.
        oversampler.addOversamplingStage (juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple,
                                          0.03f, -90.0f, 0.03f, -90.0f);
        oversampler.setUsingIntegerLatency (true);
        oversampler.initProcessing (512);
        // The look-ahead is 22 samples at 44.1 kHz (22.05 rounded), 24 at 48 kHz and 48 at 96 kHz,
        // and at least one at any rate.
        const int expected = (int) std::lround (oversampler.getLatencyInSamples())
                             + juce::jmax (1, (int) std::nearbyint (rate * 0.0005));

        HostedPlugin plugin (rate, 512);
        // The constructor has already prepared the plug-in and pumped messages, so the reported
        // latency has arrived by now.
        EXPECT_EQ (plugin->getLatencySamples(), expected);

        // Every module off: an impulse comes out exactly that many samples later.
        plugin.setNormalised ("Auto Gain", 0.0f);
        // Gives the Auto Gain change time to take effect before the impulse is sent.
        plugin.settle (0.05);
        juce::AudioBuffer<float> impulse (2, 4096);
        impulse.clear();
        impulse.setSample (0, 100, 1.0f);
        impulse.setSample (1, 100, 1.0f);
        const auto output = plugin.process (impulse, 512);
        int peak = 0;
        // The strict comparison keeps the earliest of equal peaks.
        for (int i = 0; i < output.getNumSamples(); ++i)
            if (std::abs (output.getSample (0, i)) > std::abs (output.getSample (0, peak)))
                peak = i;
        EXPECT_EQ (peak, 100 + expected);
        // The height matters as well as the place: with the modules off the path is a plain delay,
        // and a filter left in it would spread the impulse and lower its peak.
        EXPECT_NEAR (output.getSample (0, peak), 1.0f, 1e-6f);
    }
}

TEST (PluginInterface, StateRoundTripsThroughTheHost)
{
    // Outlives the first instance, which is destroyed before the second is created, so the saved
    // bytes are all that passes between them.
    juce::MemoryBlock saved;
    {
        HostedPlugin plugin;
        plugin.setText ("Input Gain", "-6.5");
        plugin.setText ("In EQ 2 Frequency", "2.5 kHz");
        plugin.setText ("Noise Type", "Pink");
        plugin.setNormalised ("Crusher On", 1.0f);
        // Parameter changes reach the plug-in with the next block, so audio has to run before the
        // state is saved.
        plugin.settle (0.05);
        plugin->getStateInformation (saved);
        // Eight bytes are just the magic and the length in front of the XML text, so a larger
        // state holds some text.
        EXPECT_GT (saved.getSize(), 8u);
    }

    HostedPlugin restored;
    restored->setStateInformation (saved.getData(), (int) saved.getSize());
    HostedPlugin::pumpMessages();

    EXPECT_EQ (restored.parameter ("Input Gain").getCurrentValueAsText(), "-6.5 dB");
    EXPECT_EQ (restored.parameter ("In EQ 2 Frequency").getCurrentValueAsText(), "2.5 kHz");
    EXPECT_EQ (restored.parameter ("Noise Type").getCurrentValueAsText(), "Pink");
    EXPECT_EQ (restored.parameter ("Crusher On").getCurrentValueAsText(), "On");
    // A parameter that was not touched comes back at its default.
    EXPECT_EQ (restored.parameter ("Output Gain").getCurrentValueAsText(), "0.0 dB");
}

TEST (PluginInterface, OpensAndClosesItsEditor)
{
    HostedPlugin plugin;
    ASSERT_TRUE (plugin->hasEditor());
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_GT (editor->getWidth(), 0);
    EXPECT_GT (editor->getHeight(), 0);
    // Lets work the editor has queued run while it is still open.
    HostedPlugin::pumpMessages();
    // Closed explicitly, while the plug-in it belongs to still exists.
    editor.reset();
}
