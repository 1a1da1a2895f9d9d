/*
 * Drives a whole processor the way a host does: parameters are set, the rate and block size
 * announced, then buffers handed to processBlock, which overwrites them in place. The tests
 * therefore keep an untouched copy or a second processor's output to compare with. Some
 * comparisons are exact to the bit, so these switch Auto Gain off, whose gain is measured on
 * another thread and may arrive in any block. The meters carry state from block to block until
 * they are taken, which the metering tests rely on.
 */
#include "engine/QuorvelProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Takes the value in the parameter's own units, such as decibels, and normalises it, since
// setValueNotifyingHost expects 0 to 1. The id must exist: the pointer is used unchecked.
void setParameter (QuorvelProcessor& processor, const char* id, float value)
{
    auto* p = processor.getParameterTree().getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

// Each channel starts one radian after the one before, so swapped or merged channels give
// different samples: at sample 0, channel 0 holds 0 and channel 1 about 0.42 with the default
// amplitude.
juce::AudioBuffer<float> sine (int channels, int length, float amplitude = 0.5f)
{
    juce::AudioBuffer<float> buffer (channels, length);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < length; ++i)
            buffer.setSample (c, i, amplitude * std::sin (0.05f * (float) i + (float) c));
    return buffer;
}

// GoogleTest builds a new fixture for each test, so parameters and meter readings never carry over
// from one to the next.
struct Processor : ::testing::Test
{
    QuorvelProcessor processor;
    juce::MidiBuffer midi;

    void prepare (double rate, int block)
    {
        // prepareToPlay does not store the rate and block size in the base class, so they are set
        // first, as a host wrapper does.
        processor.setRateAndBufferSizeDetails (rate, block);
        processor.prepareToPlay (rate, block);
        processor.reset();
    }
};
} // namespace

TEST_F (Processor, AnswersTheHostsFixedQuestions)
{
    EXPECT_EQ (processor.getName(), "Quorvel");
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_TRUE (processor.getProgramName (0).isEmpty());
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    // Asserted rather than expected, as the next line dereferences the pointer.
    ASSERT_NE (processor.getBypassParameter(), nullptr);
    EXPECT_EQ (processor.getBypassParameter()->getName (64), "Bypass");
}

TEST_F (Processor, StartsWithTheDefaultOrderAndSelection)
{
    EXPECT_EQ (processor.getParameterTree().state.getProperty ("moduleOrder").toString(), "0123");
    // The first module in the order sits in the lowest four bits, so "0123" packs to hex digits
    // that read backwards.
    EXPECT_EQ (quorvel::packOrder (processor.getModuleOrder()), 0x3210u);

    struct Case
    {
        juce::var stored;
        // A missing property selects 0, and stored numbers are clamped to 0 to 5: 9 becomes 5, -3
        // becomes 0, and 4 stays.
        int selected;
    } cases[] = { { juce::var(), 0 }, { 9, 5 }, { -3, 0 }, { 4, 4 } };
    for (const auto& c : cases)
    {
        if (c.stored.isVoid())
            processor.getParameterTree().state.removeProperty ("selectedModule", nullptr);
        else
            processor.getParameterTree().state.setProperty ("selectedModule", c.stored, nullptr);
        EXPECT_EQ (processor.getSelectedModule(), c.selected) << c.stored.toString();
    }
}

TEST_F (Processor, SlicesBlocksLargerThanPromised)
{
    setParameter (processor, "autoGain", 0.0f);
    setParameter (processor, "inGain", 6.0f);
    prepare (48000.0, 64);

    auto reference = sine (2, 4096);
    auto big = reference;
    processor.processBlock (big, midi);

    QuorvelProcessor second;
    setParameter (second, "autoGain", 0.0f);
    setParameter (second, "inGain", 6.0f);
    second.setRateAndBufferSizeDetails (48000.0, 64);
    second.prepareToPlay (48000.0, 64);
    second.reset();
    for (int start = 0; start < 4096; start += 64)
    {
        // Refers to the reference's own memory without copying, so after the loop the reference
        // holds the output of 64 separate blocks of 64 samples.
        juce::AudioBuffer<float> block (reference.getArrayOfWritePointers(), 2, start, 64);
        second.processBlock (block, midi);
    }

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 4096; ++i)
            ASSERT_EQ (big.getSample (c, i), reference.getSample (c, i)) << c << " " << i;
}

TEST_F (Processor, InputMeterReadsAfterTheInputGainAndKeepsItsPeak)
{
    setParameter (processor, "inGain", 6.0f);
    prepare (48000.0, 512);

    auto block = sine (2, 512, 0.5f);
    processor.processBlock (block, midi);
    // 6 dB is a factor of 10^(6/20) = 1.9953, so the peak reads about 0.998 instead of the 0.5
    // that went in.
    EXPECT_NEAR (processor.getInputMeter().take(), 0.5f * 1.9953f, 0.01f);

    // Fresh blocks each time: a processed block holds the delayed end of the one before.
    auto quiet = sine (2, 512, 0.1f);
    processor.processBlock (quiet, midi);
    auto loud = sine (2, 512, 0.2f);
    processor.processBlock (loud, midi);
    auto quietAgain = sine (2, 512, 0.1f);
    processor.processBlock (quietAgain, midi);
    // The middle block's peak, about 0.399, outlasts the quieter block after it. Peeking leaves it
    // in place; taking it returns the same value and resets the meter to zero.
    EXPECT_NEAR (processor.getInputMeter().peek(), 0.2f * 1.9953f, 0.005f);
    EXPECT_NEAR (processor.getInputMeter().take(), 0.2f * 1.9953f, 0.005f);
    EXPECT_EQ (processor.getInputMeter().peek(), 0.0f);
}

TEST_F (Processor, FirstBlocksAfterPrepareFadeInWithoutAReset)
{
    prepare (48000.0, 512);
    QuorvelProcessor fresh;
    fresh.setRateAndBufferSizeDetails (48000.0, 512);
    fresh.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> ones (2, 512);
    ones.clear();
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (ones.getWritePointer (c), 0.5f, 512);
    // A constant level never crosses zero by itself, unlike a sine, so a first sample near zero
    // must be the processor's doing.
    fresh.processBlock (ones, midi);
    EXPECT_LT (std::abs (ones.getSample (0, 0)), 0.01f);
    EXPECT_GT (ones.getSample (0, 511), 0.0f);
}

TEST_F (Processor, ZeroSampleBlocksAreHarmless)
{
    prepare (44100.0, 256);
    juce::AudioBuffer<float> empty (2, 0);
    processor.processBlock (empty, midi);
    EXPECT_EQ (processor.getOutputMeter().peek(), 0.0f);
}

TEST_F (Processor, BypassFadesToTheDelayedInputWhateverBlocksCameBeforeIt)
{
    // At rest the processed path is the input delayed by the latency, so the fade to the dry path,
    // which the delay fills while nobody listens, must leave it exactly as it is: any sample missing
    // from the dry path's history would show in the first blocks of the fade.
    for (const auto& pattern : { std::vector<int> { 512 }, std::vector<int> { 1, 7, 300, 13, 64, 2, 511 } })
    {
        SCOPED_TRACE ("blocks of " + juce::String (pattern.front()) + " first");
        QuorvelProcessor p;
        setParameter (p, "autoGain", 0.0f);
        p.setRateAndBufferSizeDetails (48000.0, 512);
        p.prepareToPlay (48000.0, 512);
        const int latency = p.getLatencySamples();
        ASSERT_GT (latency, 0);

        const auto input = sine (2, 8192);
        auto output = input;
        constexpr int switchAt = 4000;
        for (int start = 0, k = 0; start < output.getNumSamples(); ++k)
        {
            if (start == switchAt)
                setParameter (p, "bypass", 1.0f);
            const int wanted = start < switchAt ? pattern[(size_t) k % pattern.size()] : 512;
            // Cuts a block short at the switch or at the end, so that start lands exactly on 4000
            // and the bypass is set there. With blocks of 512, seven reach 3584 and the eighth is
            // cut to 416.
            const int length = std::min ({ wanted, output.getNumSamples() - start, start < switchAt ? switchAt - start : wanted });
            juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, start, length);
            p.processBlock (block, midi);
            start += length;
        }

        // Starts late enough to skip the fade-in after preparing, and to keep i - latency from
        // going negative, yet covers 2000 samples before the switch as well as all those after it.
        for (int c = 0; c < 2; ++c)
            for (int i = 2000; i < output.getNumSamples(); ++i)
                ASSERT_EQ (output.getSample (c, i), input.getSample (c, i - latency)) << "channel " << c << " sample " << i;
    }
}

TEST_F (Processor, InputMeterFindsThePeakWhereverItFallsInTheBlock)
{
    // The scan takes many samples at once and the rest one by one: a negative peak at either end,
    // in the middle, of either channel, in blocks of many lengths.
    prepare (48000.0, 512);
    // The lengths lie on both sides of 16, and some leave a remainder. For a length of 1 the three
    // positions coincide.
    for (const int length : { 1, 3, 15, 16, 17, 37, 511, 512 })
        for (const int channel : { 0, 1 })
            for (const int at : { 0, length / 2, length - 1 })
            {
                SCOPED_TRACE (juce::String (length) + " samples, peak in channel " + juce::String (channel) + " at "
                              + juce::String (at));
                auto block = sine (2, length, 0.1f);
                block.setSample (channel, at, -0.9f);
                // Empties the meter, so that the reading below comes from this block alone.
                processor.getInputMeter().take();
                processor.processBlock (block, midi);
                // The peak went in as -0.9, so the meter must take magnitudes; the exact match
                // also needs the default input gain to be exactly 1.
                EXPECT_EQ (processor.getInputMeter().take(), 0.9f);
            }
}
