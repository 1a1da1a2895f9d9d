/*
 * Checks IntegerDelay by feeding it a rising ramp and looking for the same values a whole number
 * of samples later. A line is prepared with its channel count and longest delay, then given a
 * delay, then fed block by block, and its history must carry over from one block to the next.
 */
#include "engine/dsp/IntegerDelay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST (IntegerDelay, DelaysEachChannelByWholeSamplesAcrossBlocks)
{
    // Covers no delay, the longest one prepared for, and with 1024 a delay longer than the
    // 700-sample blocks.
    for (const int delay : { 0, 1, 97, 1024 })
    {
        SCOPED_TRACE (delay);
        quorvel::IntegerDelay line;
        line.prepare (2, 1024);
        line.setDelay (delay);

        std::vector<float> left (3000), right (3000);
        // The ramp starts at 1, so a zero in the output can only be silence from before the input.
        // The right channel is the negated left, which would reveal samples crossing between
        // channels.
        for (size_t i = 0; i < left.size(); ++i)
            left[i] = (float) i + 1.0f, right[i] = -((float) i + 1.0f);
        const auto input = left;

        for (int start = 0; start < 3000; start += 700)
        {
            const int n = std::min (700, 3000 - start);
            line.process (0, left.data() + start, n);
            line.process (1, right.data() + start, n);
        }

        for (int i = 0; i < 3000; ++i)
        {
            // With a delay of 97, samples 0 to 96 are zero and sample 97 is the first input value,
            // 1.
            const float expected = i < delay ? 0.0f : input[(size_t) (i - delay)];
            ASSERT_EQ (left[(size_t) i], expected) << i;
            ASSERT_EQ (right[(size_t) i], -expected) << i;
        }
    }
}

TEST (IntegerDelay, ClampsTheDelayAndResetClearsTheHistory)
{
    quorvel::IntegerDelay line;
    line.prepare (1, 16);
    line.setDelay (100);
    EXPECT_EQ (line.getDelay(), 16);
    line.setDelay (-3);
    EXPECT_EQ (line.getDelay(), 0);

    line.setDelay (4);
    float block[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    line.process (0, block, 8);
    // The line still holds 5, 6, 7 and 8 at this point. Without the reset the next four samples
    // would bring them out.
    line.reset();
    float next[4] = { 9, 9, 9, 9 };
    line.process (0, next, 4);
    for (const float v : next)
        EXPECT_EQ (v, 0.0f);
}

// The three ways in turn, in blocks longer and shorter than the ring and the delay: each block that is
// read out is the input delayed, whichever way the blocks before it went in.
TEST (IntegerDelay, InPlaceCopyingAndPushingShareOneHistory)
{
    for (const int delay : { 0, 1, 5, 300 })
        for (const int blockLength : { 1, 7, 256, 700 })
        {
            SCOPED_TRACE (juce::String (delay) + " samples in blocks of " + juce::String (blockLength));
            quorvel::IntegerDelay line;
            line.prepare (1, 300);
            line.setDelay (delay);

            std::vector<float> input (2000), output (2000, -1.0f);
            for (size_t i = 0; i < input.size(); ++i)
                input[i] = (float) i + 1.0f;

            for (int start = 0, k = 0; start < 2000; start += blockLength, ++k)
            {
                const int n = std::min (blockLength, 2000 - start);
                // The blocks take turns: in place, from input to output, and pushed without
                // reading. With a delay of 5 and blocks of 7, the in-place block at sample 21
                // starts with inputs 16 to 20, which were only pushed.
                if (k % 3 == 0)
                {
                    std::copy (input.begin() + start, input.begin() + start + n, output.begin() + start);
                    line.process (0, output.data() + start, n);
                }
                else if (k % 3 == 1)
                    line.process (0, input.data() + start, output.data() + start, n);
                else
                    line.push (0, input.data() + start, n);
            }

            // Skips the pushed blocks, whose output was never written and still holds -1.
            for (int start = 0, k = 0; start < 2000; start += blockLength, ++k)
                for (int i = start; k % 3 != 2 && i < std::min (2000, start + blockLength); ++i)
                    ASSERT_EQ (output[(size_t) i], i < delay ? 0.0f : input[(size_t) (i - delay)]) << i;
        }
}
