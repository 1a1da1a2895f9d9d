#include "engine/dsp/IntegerDelay.h"

#include <gtest/gtest.h>

TEST (IntegerDelay, DelaysEachChannelByWholeSamplesAcrossBlocks)
{
    for (const int delay : { 0, 1, 97, 1024 })
    {
        SCOPED_TRACE (delay);
        quorvel::IntegerDelay line;
        line.prepare (2, 1024);
        line.setDelay (delay);

        std::vector<float> left (3000), right (3000);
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
    line.reset();
    float next[4] = { 9, 9, 9, 9 };
    line.process (0, next, 4);
    for (const float v : next)
        EXPECT_EQ (v, 0.0f);
}
