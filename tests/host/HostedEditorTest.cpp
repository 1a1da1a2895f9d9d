/*
 * Opens and closes the plug-in's editor through the host and checks its size, the interface size
 * kept in the state, and that audio and automation can run meanwhile. The size tests prepare what
 * the editor reads on opening, either the uiScale attribute of the state or the ioOpen user
 * setting, then measure the new editor. The last test adds an audio thread and an automation
 * thread while the main thread opens real windows and pumps messages.
 */
#include "HostState.h"
#include "HostedPlugin.h"
#include "OfflineSettings.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
/** A host state of the plug-in as it stands, its uiScale set to percent. */
juce::MemoryBlock stateWithInterfaceSize (HostedPlugin& plugin, int percent)
{
    // Starts from the instance's own saved state, so that uiScale is the one attribute that
    // changes.
    juce::MemoryBlock hostState;
    plugin->getStateInformation (hostState);
    auto xml = pluginStateXml (plugin);
    EXPECT_NE (xml, nullptr);
    if (xml == nullptr)
        return {};
    xml->setAttribute ("uiScale", percent);
    return hostStateWith (hostState, xml->toString());
}

int storedInterfaceSize (HostedPlugin& plugin)
{
    // -1 marks a state that cannot be read or has no uiScale, which no case below expects.
    const auto xml = pluginStateXml (plugin);
    return xml != nullptr ? xml->getIntAttribute ("uiScale", -1) : -1;
}

// The window goes right of the 1280 px wide virtual display: a window under the pointer would take
// the keyboard focus from the editor tests that share the display.
constexpr int offScreenX = 1400;

void showOffScreen (juce::Component& window)
{
    window.setTopLeftPosition (offScreenX, 0);
    window.addToDesktop (juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresKeyPresses);
    window.setVisible (true);
}
} // namespace

TEST (HostedEditor, OpensAtTheStoredSizeAndTheNextStateHoldsTheSizeItOpenedAt)
{
    // Where every test process shares the settings (Windows), another test may have left it open.
    writeUserSetting ("ioOpen", false);
    // Sizes scale from 1100 x 616 at 100 %: 150 % gives 1650 x 924 and 50 % gives 550 x 308. A
    // stored 0 means that no state is loaded.
    struct Case
    {
        const char* name;
        int stored, width, height, next;
    } cases[] = {
        { "a new instance", 0, 1100, 616, 100 },
        { "80 is no size the menu offers", 80, 1100, 616, 100 },
        { "150 %", 150, 1650, 924, 150 },
        { "50 %", 50, 550, 308, 50 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HostedPlugin plugin;
        if (c.stored != 0)
        {
            const auto state = stateWithInterfaceSize (plugin, c.stored);
            plugin->setStateInformation (state.getData(), (int) state.getSize());
            HostedPlugin::pumpMessages (20);
            // Restoring keeps even the unusable 80 as it is; it is the opening below that turns it
            // into 100.
            ASSERT_EQ (storedInterfaceSize (plugin), c.stored);
        }

        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getWidth(), c.width);
        EXPECT_EQ (editor->getHeight(), c.height);
        EXPECT_EQ (storedInterfaceSize (plugin), c.next);
        editor.reset();
        HostedPlugin::pumpMessages (20);
    }
}

TEST (HostedEditor, OpensWiderByThePanelWhileTheSettingsKeepItOpen)
{
    if (! TemporaryHome::supported())
        GTEST_SKIP() << "the user folders do not follow HOME here";
    // Declared before the plug-in, so it is destroyed after it.
    const TemporaryHome home;
    keepUpdateCheckOffline();
    writeUserSetting ("ioOpen", true);

    HostedPlugin plugin;
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    // The 1100 px of the plain editor and 141 px for the open panel; the height stays the same.
    EXPECT_EQ (editor->getWidth(), 1241);
    EXPECT_EQ (editor->getHeight(), 616);
    editor.reset();
    HostedPlugin::pumpMessages (20);
}

TEST (HostedEditor, OpenedAndClosedRepeatedlyAlsoInAWindowWhileAudioAndAutomationRun)
{
    writeUserSetting ("ioOpen", false);
    HostedPlugin plugin (48000.0, 256);
    // First without a window and without pumping messages between rounds, so an editor's pending
    // messages may outlive it.
    for (int i = 0; i < 10; ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getWidth(), 1100);
    }

    // Written by the audio thread alone and read here after it has been joined.
    std::atomic<bool> stop { false }, finite { true };
    // The audio thread at real-time pace: one block per block's duration.
    std::thread audio ([&]
    {
        const auto input = makeSine (48000.0, 220.0, 0.5f, 256);
        juce::AudioBuffer<float> block (2, 256);
        juce::MidiBuffer midi;
        // 256 samples at 48 kHz last 5.333 ms.
        const auto period = std::chrono::microseconds (5333);
        auto next = std::chrono::steady_clock::now();
        while (! stop.load())
        {
            // processBlock works in place, so the input has to be copied in afresh for each block.
            block.makeCopyOf (input, true);
            plugin->processBlock (block, midi);
            // Once false it stays false, so one bad block anywhere in the run is enough to fail
            // the test.
            finite = finite && allFinite (block);
            // Moving a fixed deadline on, instead of sleeping for one period, keeps processing
            // time from adding up as drift.
            next += period;
            std::this_thread::sleep_until (next);
        }
    });

    // Hosts write automation from threads of their own.
    std::vector<juce::AudioProcessorParameter*> automated;
    // Looked up before the thread starts: parameter() throws for a missing name, and an exception
    // leaving a thread function ends the whole process.
    for (const char* name : { "Intensity", "Bypass", "Input Gain", "Output Gain", "Saturation Drive", "Crusher On" })
        automated.push_back (&plugin.parameter (name));
    std::thread automation ([&]
    {
        // The fixed seed repeats the same sequence of parameters and values; how it falls against
        // the audio blocks still varies.
        juce::Random random (7);
        while (! stop.load())
        {
            automated[(size_t) random.nextInt ((int) automated.size())]->setValueNotifyingHost (random.nextFloat());
            std::this_thread::sleep_for (std::chrono::microseconds (500));
        }
    });

    for (int i = 0; i < 4; ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        showOffScreen (*editor);
        // Long enough for the plug-in's 100 ms poll to run in the window.
        HostedPlugin::pumpMessages (120);
        EXPECT_TRUE (editor->isOnDesktop());
        EXPECT_EQ (editor->getWidth(), 1100);
        editor.reset();
        HostedPlugin::pumpMessages (10);
    }

    // Both threads use the plug-in and locals of this test, so they must end before these go out
    // of scope.
    stop = true;
    audio.join();
    automation.join();
    EXPECT_TRUE (finite.load());
    // The processor has let go of the last editor that was deleted.
    EXPECT_EQ (plugin->getActiveEditor(), nullptr);
}
