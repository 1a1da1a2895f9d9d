/*
 * Drives the whole processor block by block, as a host does, and checks that Auto Gain takes back
 * the level change its settings cause. A watched change raises the requested ticket of the
 * loudness model; the answer brings the answered ticket up to it and supplies a gain, which the
 * processor glides to. Offline the answer is there when the block returns, while in real time it
 * comes from the model's own thread, so those tests wait for it before they measure. Tests that
 * count requests read the counter first and compare with that reading.
 */
#include "engine/ParameterLayout.h"
#include "engine/QuorvelProcessor.h"

#include "WaitFor.h"
#include "dsp/TestSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

using namespace quorvel::test;

namespace
{
constexpr double rate = 48000.0;
// A block lasts about 10.7 ms at this rate, so a 20 ms glide spans about two of them.
constexpr int blockSize = 512;
constexpr float highShelf = 4.0f;

// Takes the value in the parameter's own unit and converts it to the 0 to 1 range the host call
// expects. The id must exist, as the lookup returns null for an unknown one.
void setParameter (QuorvelProcessor& processor, const juce::String& id, float value)
{
    auto* p = processor.getParameterTree().getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

// A high shelf at 20 Hz: the same gain for everything a drum hit holds.
void setBroadGain (QuorvelProcessor& processor, const char* side, float decibels)
{
    setParameter (processor, quorvel::makeBandParamId (side, 0, "On"), 1.0f);
    setParameter (processor, quorvel::makeBandParamId (side, 0, "Type"), highShelf);
    setParameter (processor, quorvel::makeBandParamId (side, 0, "Freq"), 20.0f);
    setParameter (processor, quorvel::makeBandParamId (side, 0, "Gain"), decibels);
}

// Decaying noise hits of peak about 0.5, eight a second.
juce::AudioBuffer<float> hits (double seconds, int seed = 1)
{
    auto signal = makeSilence (2, samplesFor (seconds, rate));
    // Each hit has its own seed, so no two in a signal share their noise. A burst lasts 0.1 s of
    // the 0.125 s spacing, which leaves a short gap before the next one.
    for (int k = 0; k * 0.125 < seconds; ++k)
        addNoiseBurst (signal, rate, samplesFor (k * 0.125, rate), 0.1, 0.02, 0.5f, seed + k);
    return signal;
}

// Single-sample clicks of an exact peak at a fixed spacing.
juce::AudioBuffer<float> clicks (double seconds, double spacing, float amplitude)
{
    auto signal = makeSilence (2, samplesFor (seconds, rate));
    // The first click comes after 10 ms, and spacing must be above zero or the loop never ends.
    for (double t = 0.01; t < seconds; t += spacing)
        for (int c = 0; c < 2; ++c)
            signal.setSample (c, samplesFor (t, rate), amplitude);
    return signal;
}

// A processor as a host drives it, with what the tests read of its loudness model.
struct Rig
{
    QuorvelProcessor processor;
    juce::MidiBuffer midi;

    void prepare (double sampleRate = rate, bool offline = false)
    {
        // The render mode is set before prepareToPlay, so preparation already sees whether this is
        // an offline render.
        processor.setNonRealtime (offline);
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        processor.reset();
    }

    // The signal is taken by value and processed in place, so the caller's input stays untouched
    // for a later comparison. The last block may be shorter than blockSize.
    juce::AudioBuffer<float> run (juce::AudioBuffer<float> signal)
    {
        processInBlocks (signal, blockSize, [this] (juce::AudioBuffer<float>& b) { processor.processBlock (b, midi); });
        return signal;
    }

    const quorvel::LoudnessModelRunner& model() const { return processor.getLoudnessModel(); }
    int requests() const { return model().getRequestedTicket(); }
    // True once the newest request is answered; an answer to an older ticket leaves the difference
    // negative.
    bool answered() const { return model().getAnsweredTicket() - model().getRequestedTicket() >= 0; }

    // The output level against the input's over the second half of the signal, in dB, lined up by the latency.
    double levelChangeDb (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output) const
    {
        // The output is read latency samples later than the input, and the length is shortened by
        // as much so that the read ends on the last sample. Only the first channel counts. The
        // input must not be silent in its second half, or the ratio divides by zero, and the
        // latency must be shorter than that half.
        const int latency = processor.getLatencySamples();
        const int from = input.getNumSamples() / 2, length = input.getNumSamples() - from - latency;
        return decibels (rms (output.getReadPointer (0) + from + latency, length) / rms (input.getReadPointer (0) + from, length));
    }
};

// Being a Rig itself, the fixture lets a test call prepare and run directly, and each test gets a
// fresh processor. Auto Gain is left at its default, which is on.
struct AutoGainProcessor : ::testing::Test, Rig
{
};
} // namespace

TEST (AutoGain, OfflineAChangeIsMeasuredInTheBlockThatSeesItAndGlidesBackToTheInputLevel)
{
    // The second case proves that the shelf really adds 6 dB, so the 0 dB of the first must come
    // from Auto Gain.
    struct Case
    {
        const char* name;
        bool autoGain;
        double expectedDb;
    } cases[] = { { "Auto Gain on", true, 0.0 }, { "Auto Gain off", false, 6.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Rig rig;
        setParameter (rig.processor, "autoGain", c.autoGain ? 1.0f : 0.0f);
        rig.prepare (rate, true);
        rig.run (hits (1.0));

        setBroadGain (rig.processor, "out", 6.0f);
        const int measurements = rig.model().getMeasurementCount();
        const int before = rig.requests();
        // One silent block is enough to notice the change, and it brings no new hits that could
        // ask for a measurement themselves.
        rig.run (makeSilence (2, blockSize));
        if (c.autoGain)
        {
            EXPECT_EQ (rig.requests(), before + 1);
            // Request and answer are level as soon as the block returns, with no waiting.
            EXPECT_EQ (rig.model().getAnsweredTicket(), rig.requests());
            EXPECT_EQ (rig.model().getMeasurementCount(), measurements + 1);
            // Taking back 6 dB means a gain of 10^(-6/20), about 0.5012.
            EXPECT_NEAR (rig.model().getGain(), 0.5012f, 0.01f);
        }
        else
        {
            EXPECT_EQ (rig.requests(), before);
        }

        // The 20 ms glide and the equaliser's own 50 ms glide are done within 100 ms.
        rig.run (makeSilence (2, samplesFor (0.1, rate)));
        const auto input = hits (1.0, 50);
        EXPECT_NEAR (rig.levelChangeDb (input, rig.run (input)), c.expectedDb, 0.3);
    }
}

// An offline bounce of a track whose intensity is automated in every block: once the automation
// stops, Auto Gain holds the level it gives the final settings in a render that never moved them.
TEST (AutoGain, OfflineAutomationEndsAtTheLevelOfTheFinalSettings)
{
    constexpr float finalIntensity = 70.0f;
    // 144000 samples in blocks of 512 give 281 whole blocks.
    const int automatedBlocks = samplesFor (3.0, rate) / blockSize;
    const auto input = hits (6.0, 9);

    const auto settledLevelDb = [&] (bool automate)
    {
        Rig rig;
        for (const char* id : { "noiseOn", "satOn", "crushOn", "trOn" })
            setParameter (rig.processor, id, 1.0f);
        setParameter (rig.processor, "noiseType", 1.0f);
        setParameter (rig.processor, "satDrive", 18.0f);
        setParameter (rig.processor, "crushAmount", 70.0f);
        setParameter (rig.processor, "trAttack", 60.0f);
        setParameter (rig.processor, "intensity", finalIntensity);
        rig.prepare (rate, true);

        juce::AudioBuffer<float> output (input);
        for (int k = 0; k * blockSize < output.getNumSamples(); ++k)
        {
            // The intensity swings between 40 and 100, and block 280, the last automated one,
            // writes exactly 70. Both renders therefore finish on the same settings and differ
            // only in how they got there.
            if (automate && k < automatedBlocks)
                setParameter (rig.processor, "intensity",
                              k + 1 == automatedBlocks ? finalIntensity : finalIntensity + 30.0f * (float) std::sin (0.05 * k));
            juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, k * blockSize,
                                            juce::jmin (blockSize, output.getNumSamples() - k * blockSize));
            rig.processor.processBlock (block, rig.midi);
        }
        // The last two seconds, well after the automation.
        const int from = samplesFor (4.0, rate);
        // The tails run from 4 to 6 s, and levelChangeDb compares their second half, so the figure
        // comes from the last second.
        juce::AudioBuffer<float> inputTail (2, input.getNumSamples() - from), outputTail (2, input.getNumSamples() - from);
        for (int c = 0; c < 2; ++c)
        {
            inputTail.copyFrom (c, 0, input, c, from, inputTail.getNumSamples());
            outputTail.copyFrom (c, 0, output, c, from, outputTail.getNumSamples());
        }
        return rig.levelChangeDb (inputTail, outputTail);
    };

    // The two renders are compared with each other, not with 0 dB, so whatever level the modules
    // settle at cancels out and only a trace of the automation can fail.
    EXPECT_NEAR (settledLevelDb (true), settledLevelDb (false), 0.5);
}

TEST_F (AutoGainProcessor, SwitchingOffReturnsToUnityWithinAMillisecondAndSendsNothing)
{
    // A second processor with Auto Gain off throughout is what unity gain sounds like.
    QuorvelProcessor reference;
    // Both processors get the same 6 dB, so Auto Gain is the only setting in which they differ.
    for (auto* p : { &processor, &reference })
        setBroadGain (*p, "out", 6.0f);
    setParameter (reference, "autoGain", 0.0f);
    prepare();
    reference.setRateAndBufferSizeDetails (rate, blockSize);
    reference.prepareToPlay (rate, blockSize);
    reference.reset();

    auto input = makeSilence (2, samplesFor (1.0, rate));
    addSine (input, rate, 1000.0, 0.5f);
    auto withAutoGain = input, without = input;
    for (int start = 0; start < input.getNumSamples(); start += blockSize)
    {
        // 24000 / 512 * 512 is 23552 in integer arithmetic, the start of block 46. Parameters
        // change between blocks, so the switch falls exactly on a block boundary and the same
        // expression finds it again below.
        if (start == samplesFor (0.5, rate) / blockSize * blockSize)
            setParameter (processor, "autoGain", 0.0f);
        const int length = juce::jmin (blockSize, input.getNumSamples() - start);
        juce::AudioBuffer<float> a (withAutoGain.getArrayOfWritePointers(), 2, start, length);
        juce::AudioBuffer<float> b (without.getArrayOfWritePointers(), 2, start, length);
        processor.processBlock (a, midi);
        reference.processBlock (b, midi);
    }

    const int switched = samplesFor (0.5, rate) / blockSize * blockSize;
    const int oneMs = samplesFor (0.001, rate);
    // Before the switch the +6 dB is taken back; a millisecond after it, nothing is.
    EXPECT_NEAR (decibels (rms (withAutoGain.getReadPointer (0) + switched - 4800, 4800)
                           / rms (without.getReadPointer (0) + switched - 4800, 4800)),
                 -6.0, 0.3);
    // The millisecond is 48 samples. After it the outputs must agree sample by sample, which a
    // comparison of levels would not show.
    for (int i = switched + oneMs; i < input.getNumSamples(); ++i)
        ASSERT_NEAR (withAutoGain.getSample (0, i), without.getSample (0, i), 1e-4f) << "sample " << i;

    // While off, nothing is asked of the model, whatever changes.
    const int before = requests();
    // An equaliser gain, a module switch, the module order and different hits would each be a
    // reason to ask if Auto Gain were on.
    setBroadGain (processor, "out", 3.0f);
    setParameter (processor, "satOn", 1.0f);
    processor.setModuleOrder ({ 3, 2, 1, 0 });
    run (clicks (0.5, 0.1, 0.9f));
    EXPECT_EQ (requests(), before);
}

TEST_F (AutoGainProcessor, WatchesParametersAndTheModuleOrderButNotTheOutputControls)
{
    struct Case
    {
        const char* name;
        std::function<void (QuorvelProcessor&)> change;
        bool asks;
    } cases[] = {
        { "input gain", [] (QuorvelProcessor& p) { setParameter (p, "inGain", 3.0f); }, true },
        { "intensity", [] (QuorvelProcessor& p) { setParameter (p, "intensity", 50.0f); }, true },
        { "a band frequency", [] (QuorvelProcessor& p) { setParameter (p, "outP4Freq", 300.0f); }, true },
        { "a module switch", [] (QuorvelProcessor& p) { setParameter (p, "crushOn", 1.0f); }, true },
        { "the module order", [] (QuorvelProcessor& p) { p.setModuleOrder ({ 1, 0, 2, 3 }); }, true },
        { "output gain", [] (QuorvelProcessor& p) { setParameter (p, "outGain", -3.0f); }, false },
        { "Link, Delta and Bypass", [] (QuorvelProcessor& p)
          {
              setParameter (p, "ioLink", 1.0f);
              setParameter (p, "delta", 1.0f);
              setParameter (p, "bypass", 1.0f);
          },
          false },
    };

    prepare();
    // This block uses up the request that Auto Gain makes when it first runs, so the first case
    // does not count it.
    run (makeSilence (2, blockSize));
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The cases share one processor and their changes add up, so each takes its own starting
        // count.
        const int before = requests();
        c.change (processor);
        // Four blocks show that a change asks once, not again in every block that follows.
        run (makeSilence (2, 4 * blockSize));
        EXPECT_EQ (requests(), before + (c.asks ? 1 : 0));
    }
}

TEST (AutoGain, HitsThatDriftLittleSendNoRequest)
{
    // The factors are 10^(1.4/20) = 1.1749 and 10^(2/20) = 1.2589 for the level, and 0.14 / 0.125
    // = 1.12 and 0.15 / 0.125 = 1.2 for the spacing. They bracket the limits: between 1.4 and 2
    // dB, and between 12 and 20 %.
    struct Case
    {
        const char* name;
        float level;
        double spacing;
        bool asks;
    } cases[] = {
        { "the same hits", 0.5f, 0.125, false },
        { "1.4 dB louder and 12 % further apart", 0.5f * 1.1749f, 0.14, false },
        { "2 dB louder", 0.5f * 1.2589f, 0.125, true },
        { "20 % further apart", 0.5f, 0.15, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Rig rig;
        rig.prepare();
        // The analysis starts at 0.5 and 0.125 s, the figures the model was last asked about.
        rig.run (clicks (2.0, 0.125, 0.5f));
        const int before = rig.requests();
        // Four seconds give the hit analysis time to move to the new figures. The number of
        // requests on the way is left open, so one or more will pass.
        rig.run (clicks (4.0, c.spacing, c.level));
        if (c.asks)
            EXPECT_GT (rig.requests(), before);
        else
            EXPECT_EQ (rig.requests(), before);
    }
}

TEST_F (AutoGainProcessor, InRealTimeTheModelAnswersOnItsThreadAndTheGainFollows)
{
    prepare();
    run (hits (0.5));

    setBroadGain (processor, "out", 6.0f);
    const int before = requests();
    const int measurements = model().getMeasurementCount();
    run (makeSilence (2, blockSize));
    EXPECT_EQ (requests(), before + 1);

    // The test runs audio faster than real time, so without this wait the silence below could be
    // over before the model has answered, and the hits would be measured in the middle of the
    // glide.
    ASSERT_TRUE (waitFor ([this] { return answered(); }));
    // The thread may still have been busy with an earlier request when the count was read, so more
    // than one new measurement is accepted.
    EXPECT_GT (model().getMeasurementCount(), measurements);
    run (makeSilence (2, samplesFor (0.1, rate)));
    const auto input = hits (1.0, 70);
    EXPECT_NEAR (levelChangeDb (input, run (input)), 0.0, 0.3);
}

TEST (AutoGain, LimitsHoldForExtremeSettings)
{
    // Three bands of 18 dB add up to 54 dB. The cut would need +54 dB but gets 12, which leaves
    // -42 dB; the boost would need -54 dB but gets -24, which leaves +30 dB.
    struct Case
    {
        const char* name;
        float bandGain;
        int bands;
        double expectedDb;
    } cases[] = {
        // The model answers at most +24 dB; the applied gain stops at +12 dB.
        { "-54 dB in the output equaliser", -18.0f, 3, -54.0 + 12.0 },
        { "+54 dB in the output equaliser", 18.0f, 3, 54.0 - 24.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Rig rig;
        auto& p = rig.processor;
        for (int b = 0; b < c.bands; ++b)
        {
            setParameter (p, quorvel::makeBandParamId ("out", b, "On"), 1.0f);
            setParameter (p, quorvel::makeBandParamId ("out", b, "Type"), highShelf);
            setParameter (p, quorvel::makeBandParamId ("out", b, "Freq"), 20.0f);
            setParameter (p, quorvel::makeBandParamId ("out", b, "Gain"), c.bandGain);
        }
        rig.prepare (rate, true);
        // A steady tone: decaying hits hold a little energy below the band the shelves move.
        auto input = makeSilence (2, samplesFor (4.0, rate));
        addSine (input, rate, 1000.0, 0.5f);
        EXPECT_NEAR (rig.levelChangeDb (input, rig.run (input)), c.expectedDb, 0.5);
    }
}

TEST_F (AutoGainProcessor, AKnobMovedEveryBlockKeepsAskingAndTheModelAnswersTheLatest)
{
    prepare();
    run (makeSilence (2, blockSize));
    const int before = requests();
    const int measurements = model().getMeasurementCount();

    for (int k = 0; k < 50; ++k)
    {
        // The gain rises from 0.1 to 5.0 dB in steps of 0.1, so every block sees a new value and
        // has to ask.
        setParameter (processor, "outP2Gain", 0.1f * (float) (k + 1));
        run (makeSilence (2, blockSize));
    }
    EXPECT_EQ (requests(), before + 50);

    // Waits for the newest ticket only; the 49 before it need no measurement of their own.
    ASSERT_TRUE (waitFor ([this] { return answered(); }));
    // At its own pace the model skips what a later request covers.
    EXPECT_LT (model().getMeasurementCount() - measurements, 25);
}

TEST_F (AutoGainProcessor, PreparingAgainAtANewRateKeepsTheModelAnswering)
{
    prepare (44100.0);
    run (hits (0.3));
    // Prepares a second time with nothing stopped in between, so a request may still be in
    // progress when the rate changes.
    prepare (96000.0);
    EXPECT_TRUE (model().isRunning());

    setBroadGain (processor, "out", 6.0f);
    run (makeSilence (2, blockSize));
    ASSERT_TRUE (waitFor ([this] { return answered(); }));
    // The gain is the same as at the other rates, since a broad 6 dB shelf needs the same
    // correction at each of them.
    EXPECT_NEAR (model().getGain(), 0.5012f, 0.01f);
}

//==============================================================================
// Under ThreadSanitizer in the CI: the audio thread, the model thread and a thread that automates.
TEST_F (AutoGainProcessor, AutomationReorderingAndRateChangesWhileTheModelRunsEndWithAFreshAnswer)
{
    for (const char* id : { "satOn", "crushOn", "trOn" })
        setParameter (processor, id, 1.0f);

    const auto input = hits (0.5);
    std::atomic<bool> stop { false };
    auto audioThread = [&]
    {
        // The thread has its own block and MIDI buffer, so the processor is what it shares with
        // the automating thread, besides the stop flag and the read-only input.
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer events;
        // Out of every 160 blocks the first 120 run in real time and the last 40 offline, so
        // measurements on the model's thread and in the audio call alternate.
        for (int k = 0; ! stop.load(); ++k)
        {
            // The input has 24000 samples, so start stays below 23488 and a whole block always
            // fits behind it.
            const int start = (k * blockSize) % (input.getNumSamples() - blockSize);
            for (int c = 0; c < 2; ++c)
                block.copyFrom (c, 0, input, c, start, blockSize);
            // A host switches to an offline bounce from its own processing calls.
            processor.setNonRealtime ((k / 40) % 4 == 3);
            processor.processBlock (block, events);
        }
        // Back to real time whatever k was at the stop, so the checks at the end are answered by
        // the model's thread.
        processor.setNonRealtime (false);
    };

    juce::Random random (11);
    for (const double sampleRate : { 48000.0, 96000.0, 44100.0 })
    {
        SCOPED_TRACE (sampleRate);
        // Prepare runs only while no audio thread exists: the one of the previous round has been
        // joined.
        prepare (sampleRate);
        // Must be cleared before the thread starts, or from the second round on it would leave at
        // once.
        stop = false;
        std::thread audio (audioThread);

        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (400);
        while (std::chrono::steady_clock::now() < end)
        {
            setParameter (processor, "satDrive", 36.0f * random.nextFloat());
            setParameter (processor, "outP2Gain", 36.0f * random.nextFloat() - 18.0f);
            setParameter (processor, "trAttack", 200.0f * random.nextFloat() - 100.0f);
            if (random.nextInt (8) == 0)
                setParameter (processor, "autoGain", random.nextBool() ? 1.0f : 0.0f);
            quorvel::ModuleOrder order { 0, 1, 2, 3 };
            // Swapping two entries, possibly the same one, keeps each module in the order exactly
            // once.
            std::swap (order[(size_t) random.nextInt (4)], order[(size_t) random.nextInt (4)]);
            processor.setModuleOrder (order);
            std::this_thread::sleep_for (std::chrono::microseconds (500));
        }

        stop = true;
        // Joined before the next prepare and before the final settings, so processBlock never runs
        // on two threads at once.
        audio.join();
    }

    // The last settings: every module off and the output 6 dB up. Their answer must come and be used.
    for (const char* id : { "satOn", "crushOn", "trOn" })
        setParameter (processor, id, 0.0f);
    // The random value of this band would add to the 6 dB and change the expected gain. Drive and
    // attack may keep theirs, as their modules are off.
    setParameter (processor, "outP2Gain", 0.0f);
    setParameter (processor, "autoGain", 1.0f);
    setBroadGain (processor, "out", 6.0f);
    run (makeSilence (2, blockSize));
    ASSERT_TRUE (waitFor ([this] { return answered(); }));
    EXPECT_NEAR (model().getGain(), 0.5012f, 0.01f);
    // Applied at once, but through the correction the random settings left: that adapts over
    // seconds of hits and stays within 12 dB.
    run (makeSilence (2, samplesFor (0.1, rate)));
    const auto last = hits (0.5, 30);
    const double change = levelChangeDb (last, run (last));
    EXPECT_TRUE (std::isfinite (change));
    // The bound is the 12 dB limit of the correction plus half a dB of tolerance.
    EXPECT_LT (std::abs (change), 12.5);
}
