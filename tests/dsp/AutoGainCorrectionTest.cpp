/*
 * Feeds noise hits through a plain gain standing in for the processing chain and checks how
 * AutoGain makes up for it. The first test checks the learned correction and the resulting level,
 * the second how the applied gain moves when switched off or reset, and the third that block
 * length and the choice of one or two analysis passes leave every compared result bit for bit the
 * same. In all three, the model target set before prepare is where the applied gain starts.
 */
#include "engine/dsp/AutoGain.h"

#include "dsp/TestSignals.h"

#include <gtest/gtest.h>

using quorvel::AutoGain;
using namespace quorvel::test;

namespace
{
constexpr double rate = 48000.0;

// Decaying noise hits, eight a second.
juce::AudioBuffer<float> hitTrain (double seconds)
{
    auto signal = makeSilence (2, samplesFor (seconds, rate));
    // Three seconds hold 24 hits, the last starting at 2.875 s.
    for (int k = 0; k * 0.125 < seconds; ++k)
        addNoiseBurst (signal, rate, samplesFor (k * 0.125, rate), 0.1, 0.02, 0.5f, k + 1);
    return signal;
}

// The record between a chain that only scales and the output, as the processor runs it.
juce::AudioBuffer<float> run (AutoGain& gain, juce::AudioBuffer<float> signal, float chainGain)
{
    const juce::ScopedNoDenormals noDenormals;
    processInBlocks (signal, 512,
                     [&] (juce::AudioBuffer<float>& block)
                     {
                         // The input has to be analysed first, because the chain gain overwrites
                         // the block in place.
                         gain.analyseInput (block);
                         block.applyGain (chainGain);
                         gain.process (block);
                     });
    return signal;
}
} // namespace

TEST (AutoGainCorrection, LiveHitsCorrectWhatTheModelMisses)
{
    // Where there is sound, the chain, model and correction levels add up to outputDb, the output
    // level relative to the input. In the third case, -18 + 0 + 12 = -6: the limit leaves 6 dB
    // uncorrected. A model gain of 0.5012 is -6 dB, which already cancels the chain.
    struct Case
    {
        const char* name;
        juce::AudioBuffer<float> input;
        float chainDb, modelGain;
        double correctionDb, outputDb;
        bool answerCurrent = true;
    } cases[] = {
        { "the model misses 6 dB", hitTrain (3.0), 6.0f, 1.0f, -6.0, 0.0 },
        { "the model is right", hitTrain (3.0), 6.0f, 0.5012f, 0.0, 0.0 },
        { "the correction stops at +12 dB", hitTrain (3.0), -18.0f, 1.0f, 12.0, -6.0 },
        { "without hits it keeps its value", makeSilence (2, samplesFor (3.0, rate)), 6.0f, 1.0f, 0.0, 0.0 },
        { "hits heard while a newer answer is awaited leave it", hitTrain (3.0), 6.0f, 1.0f, 0.0, 6.0, false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AutoGain gain;
        gain.setEnabled (true);
        gain.setModelTarget (c.modelGain, true);
        gain.prepare (rate, 0);
        gain.setModelAnswerCurrent (c.answerCurrent);

        const auto output = run (gain, c.input, juce::Decibels::decibelsToGain (c.chainDb));
        EXPECT_NEAR (decibels (gain.getCorrection()), c.correctionDb, 0.1);

        // Only the last second is measured, after the 16 hits of the first two seconds have let
        // the correction settle.
        const int from = samplesFor (2.0, rate), length = samplesFor (1.0, rate);
        const double inputLevel = rms (c.input.getReadPointer (0) + from, length);
        // Silence has no level to divide by, so that case checks the correction alone.
        if (inputLevel > 0.0)
        {
            EXPECT_NEAR (decibels (rms (output.getReadPointer (0) + from, length) / inputLevel), c.outputDb, 0.2);
        }
    }
}

TEST (AutoGainCorrection, OffGlidesToUnityAndResetStartsFromTheTarget)
{
    AutoGain gain;
    gain.setModelTarget (0.25f, true);
    gain.setEnabled (true);
    gain.prepare (rate, 0);
    // No block has been processed yet: prepare itself puts the gain on the target, without a
    // glide.
    EXPECT_FLOAT_EQ (gain.getAppliedGain(), 0.25f);

    gain.setEnabled (false);
    auto block = makeSilence (2, samplesFor (0.001, rate));
    gain.process (block);
    // One millisecond of processing has to bring the gain close to unity; the reset below has to
    // land on it exactly.
    EXPECT_NEAR (gain.getAppliedGain(), 1.0f, 1e-4f);

    gain.reset();
    EXPECT_EQ (gain.getAppliedGain(), 1.0f);
    gain.setEnabled (true);
    gain.setModelTarget (8.0f, true); // beyond +12 dB: the applied gain is held there
    // With no block in between, only the reset can move the gain from 1 to the held target.
    gain.reset();
    EXPECT_FLOAT_EQ (gain.getAppliedGain(), AutoGain::highestGain);
}

TEST (AutoGainCorrection, BlockLengthChangesNothing)
{
    // Hits finish and are evaluated inside blocks and across the chunks a block is worked in, while
    // the model gain glides from 0.7 to 1.3; one sample at a time is the reference.
    const auto hits = hitTrain (1.5);
    for (const int channels : { 1, 2, 3 })
    {
        juce::AudioBuffer<float> signal (channels, hits.getNumSamples());
        // The hits are stereo, so a third channel repeats the first.
        for (int c = 0; c < channels; ++c)
            signal.copyFrom (c, 0, hits, c % 2, 0, hits.getNumSamples());

        // In one pass, the input is analysed after the chain along with the output; blocks longer
        // than the store take two.
        const auto render = [&] (int blockLength, bool onePass = false)
        {
            AutoGain gain;
            gain.setEnabled (true);
            gain.setModelTarget (0.7f, true);
            gain.prepare (rate, 64);
            gain.setMaximumBlockSize (300);
            // Set after prepare, so the gain glides from 0.7 during the render instead of starting
            // at 1.3.
            gain.setModelTarget (1.3f, true);
            auto output = signal;
            const juce::ScopedNoDenormals noDenormals;
            processInBlocks (output, blockLength,
                             [&] (juce::AudioBuffer<float>& block)
                             {
                                 juce::AudioBuffer<float> input;
                                 // One-pass analysis needs the input after the chain has
                                 // overwritten the block, hence the copy.
                                 input.makeCopyOf (block);
                                 if (! onePass)
                                     gain.analyseInput (block);
                                 block.applyGain (0.5f);
                                 if (onePass)
                                     gain.analyse (input, block);
                                 gain.process (block);
                             });
            // The gain is returned with the audio so that its final state can be compared too.
            return std::make_pair (gain, output);
        };

        const auto [reference, expected] = render (1);
        // Guards the comparisons below: had no hit been evaluated, the corrections would agree
        // without testing anything.
        EXPECT_NE (reference.getCorrection(), 1.0f);
        // The lengths fall below, on and above the maximum of 300. One sample in one pass differs
        // from the reference only in how it is analysed.
        for (const auto& [blockLength, onePass] : { std::pair { 7, false }, { 129, false }, { 300, false }, { 512, false },
                                                   { 1, true }, { 129, true }, { 300, true }, { 512, true } })
        {
            SCOPED_TRACE (juce::String (channels) + " channels, blocks of " + juce::String (blockLength)
                          + (onePass ? ", in one pass" : ""));
            const auto [gain, output] = render (blockLength, onePass);
            // Equality is exact, with no tolerance, so even a different order of summing that
            // changes the rounding would fail here.
            EXPECT_EQ (gain.getAnalysis().inputEnergy, reference.getAnalysis().inputEnergy);
            EXPECT_EQ (gain.getOutputEnergy(), reference.getOutputEnergy());
            EXPECT_EQ (gain.getCorrection(), reference.getCorrection());
            EXPECT_EQ (gain.getAppliedGain(), reference.getAppliedGain());
            EXPECT_EQ (gain.getHitLevel(), reference.getHitLevel());
            EXPECT_EQ (gain.getHitLength(), reference.getHitLength());
            EXPECT_EQ (gain.getAnalysis().lastHitStart, reference.getAnalysis().lastHitStart);
            // ASSERT ends the test at the first differing sample instead of reporting thousands.
            for (int c = 0; c < channels; ++c)
                for (int i = 0; i < output.getNumSamples(); ++i)
                    ASSERT_EQ (output.getSample (c, i), expected.getSample (c, i)) << "channel " << c << " sample " << i;
        }
    }
}
