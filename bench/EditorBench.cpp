#include "Bench.h"
#include "BenchHome.h"

#include "engine/QuorvelProcessor.h"
#include "engine/state/UserSettings.h"
#include "ui/window/QuorvelEditor.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace juce
{
// One step of the framework's message loop. The framework is built without modal loops, as the
// plug-in is, so MessageManager::runDispatchLoopUntil is not there.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr double constructionTarget = 0.150;
constexpr double idleTarget = 0.05;

const char* const sceneNames[] = { "Noise", "Saturation", "Crusher", "Transient", "EQ In", "EQ Out" };
/** The rack items from left to right, as the default module order shows them. */
constexpr int rackItems[] = { 4, 0, 1, 2, 3, 5 };

/** processBlock on a thread of its own at a real-time host's pace: drum hits in 512-sample blocks, each
    block sleeping until its deadline. */
class RealTimeAudio
{
public:
    explicit RealTimeAudio (QuorvelProcessor& p) : processor (p) {}

    ~RealTimeAudio()
    {
        running = false;
        thread.join();
    }

private:
    void run()
    {
        juce::AudioBuffer<float> block (signal.getNumChannels(), blockSize);
        juce::MidiBuffer midi;
        const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration> (
            std::chrono::duration<double> (blockSize / rate));
        auto deadline = std::chrono::steady_clock::now();

        for (int start = 0; running; start = start + 2 * blockSize <= signal.getNumSamples() ? start + blockSize : 0)
        {
            for (int c = 0; c < signal.getNumChannels(); ++c)
                block.copyFrom (c, 0, signal, c, start, blockSize);
            processor.processBlock (block, midi);
            deadline += period;
            std::this_thread::sleep_until (deadline);
        }
    }

    QuorvelProcessor& processor;
    const juce::AudioBuffer<float> signal = bench::makeDrumSignal (rate, 4.0);
    std::atomic<bool> running { true };
    // Last, so that it starts once everything it reads exists.
    std::thread thread { [this] { run(); } };
};

/** Runs the message loop for the given time as an application's own loop does: each step sleeps until
    the next event, so timers, repaints and frame clocks cost what they cost in a host. */
void runMessageLoop (int milliseconds)
{
    bool due = false;
    juce::Timer::callAfterDelay (milliseconds, [&due] { due = true; });
    while (! due)
        juce::dispatchNextMessageOnSystemQueue (false);
}

/** The message thread's share of one core while an open window shows a scene for 10 s with audio
    running: the editor's timer, the frame clocks, the scopes' drains and analyses, and the repaints
    with their trip to the display. */
double idleShare (QuorvelProcessor& processor, QuorvelEditor& editor, int scene)
{
    editor.selectModule (scene);
    const RealTimeAudio audio (processor);
    runMessageLoop (1000);
    const double wallStart = juce::Time::getMillisecondCounterHiRes();
    const double cpuStart = bench::threadCpuSeconds();
    runMessageLoop (10000);
    const double wallSeconds = (juce::Time::getMillisecondCounterHiRes() - wallStart) * 1e-3;
    return (bench::threadCpuSeconds() - cpuStart) / wallSeconds;
}

/** The editor as a host takes it; null while the processor offers another one. */
std::unique_ptr<QuorvelEditor> openEditor (QuorvelProcessor& processor)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    if (dynamic_cast<QuorvelEditor*> (editor.get()) == nullptr)
        return {};
    return std::unique_ptr<QuorvelEditor> (static_cast<QuorvelEditor*> (editor.release()));
}
} // namespace

QUORVEL_BENCHMARK ("Editor window, every module and band on (targets: construction 150 ms, whole-window paint 8 ms at 100 % "
                   "and 16 ms at 150 %, idle 5 % of a core)")
{
    const bench::BenchHome benchHome;
    {
        // An empty manifest address turns the update check off, so that no editor reaches the network.
        const auto settings = quorvel::openUserSettings();
        settings->setValue ("updateManifestUrl", "");
        if (! settings->save())
        {
            std::printf ("  the user settings could not be written: nothing measured\n");
            return;
        }
    }

    QuorvelProcessor processor;
    auto& tree = processor.getParameterTree();
    for (const auto* id : { "noiseOn", "satOn", "crushOn", "trOn" })
        bench::setParameter (tree, id, 1.0f);
    bench::switchBellsOn (tree);
    processor.prepareToPlay (rate, blockSize);

    std::unique_ptr<QuorvelEditor> editor;
    const double first = bench::timeCpu ([&] { editor = openEditor (processor); });
    if (editor == nullptr)
    {
        std::printf ("  the processor's editor is not the plug-in's own: nothing measured\n");
        return;
    }
    reporter.duration ("construction, first of the run (with the fonts when run alone)", first);
    editor.reset();
    runMessageLoop (50);

    // Between runs the loop delivers what the last editor left behind, as a host's would.
    reporter.duration ("construction, median of 21",
                       bench::medianSeconds (21, [&] { editor = openEditor (processor); },
                                             [&] { editor.reset(); runMessageLoop (20); }),
                       constructionTarget);

    // A real window, as in a host (off the desktop the same pixels are painted, in the same time); the
    // scopes fill from audio at real-time pace before each scene's paints.
    editor = openEditor (processor);
    editor->setTopLeftPosition (40, 40);
    editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor->setVisible (true);

    for (const int scene : rackItems)
    {
        editor->setInterfaceSize (100);
        editor->selectModule (scene);
        {
            const RealTimeAudio audio (processor);
            runMessageLoop (2000);
        }
        for (const auto& [size, target] : { std::pair { 100, 0.008 }, { 150, 0.016 } })
        {
            editor->setInterfaceSize (size);
            reporter.duration ("whole-window paint, " + std::string (sceneNames[scene]) + ", " + std::to_string (size) + " %",
                               bench::paintSeconds (*editor, 1.0f, 51), target);
        }
    }

    editor->setInterfaceSize (100);
    if (editor->getPeer() == nullptr || juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        std::printf ("  no display: the idle figures need a window (run under xvfb-run)\n");
    else
        for (const int scene : rackItems)
            reporter.coreShare ("idle message thread over 10 s, audio running, " + std::string (sceneNames[scene]) + ", 100 %",
                                idleShare (processor, *editor, scene), idleTarget);

    editor->removeFromDesktop();
    editor.reset();
    runMessageLoop (50);
    processor.releaseResources();
}
