/*
 * Saves and restores plug-in state through a hosted instance and checks both sides: the parameter
 * texts the host sees and the XML the plug-in writes. The restore tests take a host state as a
 * template, put other XML into it with hostStateWith, pass it to setStateInformation and pump
 * messages before they read. The preset test works through a file in the temporary home, which
 * must exist before the plug-in is constructed. The last test writes raw values between 0 and 1
 * and compares the readings after two restores of one saved state.
 */
#include "HostState.h"
#include "HostedPlugin.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

namespace
{
juce::String text (HostedPlugin& plugin, const char* name) { return plugin.parameter (name).getCurrentValueAsText(); }

struct HostedState : ::testing::Test
{
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running, so no plug-in is created where the
        // home folder cannot be redirected.
        if (! TemporaryHome::supported())
            GTEST_SKIP() << "the user folders do not follow HOME here";
    }

    // Constructed before the test body and destroyed after its locals, so a plug-in made in a test
    // lives entirely within this object's lifetime.
    TemporaryHome home;
};
} // namespace

TEST_F (HostedState, PluginStateIsTheBinaryXmlBlobWithItsRootProperties)
{
    HostedPlugin plugin;
    plugin.setText ("Input Gain", "-6.5");
    plugin.settle (0.05);

    juce::MemoryBlock hostState;
    plugin->getStateInformation (hostState);
    const auto component = componentStateOf (hostState);
    // JUCE's binary XML form has a four-byte magic number and a four-byte length before the text
    // and a null byte after it, so more than 9 bytes means there is some XML.
    ASSERT_GT (component.getSize(), 9u);
    EXPECT_EQ (juce::String (static_cast<const char*> (component.getData()), 4), "VC2!");

    const auto xml = pluginStateXml (plugin);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("Quorvel"));
    EXPECT_EQ (xml->getStringAttribute ("moduleOrder"), "0123");
    EXPECT_EQ (xml->getIntAttribute ("eqQScale"), 2);
    const auto* gain = xml->getChildByAttribute ("id", "inGain");
    ASSERT_NE (gain, nullptr);
    EXPECT_DOUBLE_EQ (gain->getDoubleAttribute ("value"), -6.5);
}

TEST_F (HostedState, RestoredOrderBypassAndLegacyContentThroughTheHost)
{
    juce::MemoryBlock hostTemplate;
    {
        HostedPlugin plugin;
        plugin->getStateInformation (hostTemplate);
    }

    // An earlier version's state: the old root, the old Q scale, Bypass on, a value that is not a number.
    const juce::String legacy = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <formwright moduleOrder=\"2031\" uiScale=\"150\">"
                                "<PARAM id=\"inP2Q\" value=\"1.0\"/><PARAM id=\"bypass\" value=\"1\"/>"
                                "<PARAM id=\"outGain\" value=\"nan\"/><ABSlots id=\"inGain\" value=\"9\"/></formwright>";

    HostedPlugin restored;
    // Moved away from 0 dB first, so that the "0.0 dB" below proves the restore replaced the value
    // and did not just leave it alone.
    restored.setText ("Output Gain", "3");
    const auto state = hostStateWith (hostTemplate, legacy);
    restored->setStateInformation (state.getData(), (int) state.getSize());
    HostedPlugin::pumpMessages();

    // The legacy root carries no eqQScale, while a current state writes 2. Its stored Q of 1.0 is
    // converted on loading and reads 1.41.
    EXPECT_EQ (text (restored, "In EQ 2 Q"), "1.41");
    EXPECT_EQ (text (restored, "Bypass"), "On");
    EXPECT_EQ (text (restored, "Output Gain"), "0.0 dB");
    // The ABSlots child carries the id inGain and the value 9, but it is no PARAM, so the gain
    // must not pick it up.
    EXPECT_EQ (text (restored, "Input Gain"), "0.0 dB");

    const auto xml = pluginStateXml (restored);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("Quorvel"));
    EXPECT_EQ (xml->getStringAttribute ("moduleOrder"), "2031");
    EXPECT_EQ (xml->getIntAttribute ("uiScale"), 150);
    EXPECT_EQ (xml->getChildByName ("ABSlots"), nullptr);
}

TEST_F (HostedState, MalformedPluginStateIsIgnoredThroughTheHost)
{
    juce::MemoryBlock hostTemplate;
    HostedPlugin plugin;
    plugin.setText ("Input Gain", "4");
    plugin.settle (0.05);
    plugin->getStateInformation (hostTemplate);

    // Three ways to be bad: a well-formed document with a foreign root, the right root left
    // unclosed, and 100000 nested open tags, which could exhaust the stack of a parser that
    // recurses per level. Applying either of the first two would show as 1.0 dB.
    for (const juce::String& bad : { juce::String ("<Other><PARAM id=\"inGain\" value=\"1\"/></Other>"),
                                     juce::String ("<Quorvel><PARAM id=\"inGain\" value=\"1\"/>"),
                                     "<Quorvel>" + juce::String::repeatedString ("<a>", 100000) })
    {
        const auto state = hostStateWith (hostTemplate, bad);
        plugin->setStateInformation (state.getData(), (int) state.getSize());
        HostedPlugin::pumpMessages();
        EXPECT_EQ (text (plugin, "Input Gain"), "4.0 dB");
    }
}

TEST_F (HostedState, NewInstanceStartsFromTheDefaultPreset)
{
    // The folder has to exist before the file can be written, and the file before the plug-in is
    // constructed, since the constructor is what picks it up.
    home.defaultPresetFile().getParentDirectory().createDirectory();
    ASSERT_TRUE (home.defaultPresetFile().replaceWithText (
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<Quorvel moduleOrder=\"3210\" presetName=\"Default\" eqQScale=\"2\">\n"
        "  <PARAM id=\"inGain\" value=\"-6.5\"/>\n  <PARAM id=\"noiseType\" value=\"1.0\"/>\n"
        "  <PARAM id=\"bypass\" value=\"1.0\"/>\n</Quorvel>\n"));

    HostedPlugin plugin;
    HostedPlugin::pumpMessages();
    EXPECT_EQ (text (plugin, "Input Gain"), "-6.5 dB");
    EXPECT_EQ (text (plugin, "Noise Type"), "Pink");
    EXPECT_EQ (text (plugin, "Bypass"), "Off") << "a Default keeps the new instance's Bypass";

    const auto xml = pluginStateXml (plugin);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("moduleOrder"), "3210");
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Default");

    // Without the file a new instance is at Init again.
    home.defaultPresetFile().deleteFile();
    // The first instance is still alive with the preset loaded, so this also shows that its values
    // do not carry over to a second one.
    HostedPlugin fresh;
    EXPECT_EQ (text (fresh, "Input Gain"), "0.0 dB");
    EXPECT_EQ (text (fresh, "Noise Type"), "White");
}

// A host may write any value to a two-valued switch; the switch holds what that rounds to, and a
// saved state brings back exactly that, whether the rounded value changed afterwards or not. The host
// keeps what it wrote until the plug-in's values reach it again, so each reading follows a restore.
TEST_F (HostedState, SwitchesHoldOffOrOnAcrossInBetweenWritesAndAStateRoundTrip)
{
    HostedPlugin plugin;
    std::vector<juce::AudioProcessorParameter*> switches, choices;
    for (auto* p : plugin->getParameters())
    {
        if (p->getText (1.0f, 64) == "On" && p->getText (0.0f, 64) == "Off")
            switches.push_back (p);
        else if (p->isDiscrete())
            choices.push_back (p);
    }
    // 4 module powers, Auto Gain, Bypass, Delta, Link, both EQ switches, On and Bypass of 10 bands.
    ASSERT_EQ (switches.size(), 30u);
    // Asserting both counts stops the test if the sorting above goes wrong; with an empty group
    // the loops below would pass without checking anything.
    ASSERT_EQ (choices.size(), 22u);

    // The pointers carry no length: switchValues must have three elements and choiceValues two,
    // which are handed out in rotation by index.
    const auto write = [&] (const float* switchValues, const float* choiceValues)
    {
        for (size_t i = 0; i < switches.size(); ++i)
            switches[i]->setValueNotifyingHost (switchValues[i % 3]);
        for (size_t i = 0; i < choices.size(); ++i)
            choices[i]->setValueNotifyingHost (choiceValues[i % 2]);
        plugin.settle (0.02);
    };
    // Returns the switches' values first and the choices' after them. The checks below rely on
    // that order when they turn an index back into a parameter.
    const auto restore = [&] (const juce::MemoryBlock& state)
    {
        plugin->setStateInformation (state.getData(), (int) state.getSize());
        HostedPlugin::pumpMessages();
        std::vector<float> values;
        for (const auto& group : { switches, choices })
            for (auto* p : group)
                values.push_back (p->getValue());
        return values;
    };

    const float firstSwitches[] = { 0.88f, 0.3f, 0.88f }, firstChoices[] = { 0.4f, 0.93f };
    write (firstSwitches, firstChoices);
    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);
    const auto held = restore (saved);
    // 0.88 rounds to 1 and 0.3 to 0, so every third switch, starting with the second, is off.
    for (size_t i = 0; i < switches.size(); ++i)
        EXPECT_EQ (held[i], i % 3 == 1 ? 0.0f : 1.0f) << switches[i]->getName (64);

    // Changed by the next writes, unchanged after rounding, and changed the other way.
    const float secondSwitches[] = { 0.3f, 0.7f, 0.6f }, secondChoices[] = { 0.1f, 0.55f };
    // After rounding, the first switch of each three goes from 1 to 0, the second from 0 to 1, and
    // the third stays at 1 although its raw value moves from 0.88 to 0.6.
    write (secondSwitches, secondChoices);
    const auto restored = restore (saved);
    for (size_t i = 0; i < held.size(); ++i)
        EXPECT_EQ (restored[i], held[i]) << (i < switches.size() ? switches[i] : choices[i - switches.size()])->getName (64);
}
