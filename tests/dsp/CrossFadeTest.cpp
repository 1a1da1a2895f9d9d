/*
 * Checks the three ways of applying a linear cross-fade between two buffers, using constant
 * signals so that the expected samples can be worked out by hand. A fade is reset with its length
 * and starting state, given a target, and then advanced by the call that applies it.
 */
#include "engine/dsp/CrossFade.h"

#include <gtest/gtest.h>

#include <functional>

using quorvel::CrossFade;

namespace
{
juce::AudioBuffer<float> constant (float value, int length = 6)
{
    juce::AudioBuffer<float> buffer (2, length);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), value, length);
    return buffer;
}
} // namespace

// A four-sample fade switched on at once, with the signal at 1 and the other at 3: r runs 0.25, 0.5,
// 0.75, 1 and then rests on.
TEST (CrossFade, EachWayOfApplyingItMixesLinearlyAndRestsAtItsEnd)
{
    struct Case
    {
        const char* name;
        // With the signal at 1, the other at 3 and r = 0.25, the first samples are 1 + 0.25 x 2 =
        // 1.5 to the other, 3 - 0.25 x 2 = 2.5 in the signal, and 1 - 0.25 x 3 = 0.25 when
        // subtracting.
        std::function<void (CrossFade&, juce::AudioBuffer<float>&, const juce::AudioBuffer<float>&)> apply;
        float expected[6];
    } cases[] = {
        { "to the other", [] (auto& f, auto& s, const auto& o) { f.fadeToOther (s, o, 2, 0, s.getNumSamples()); },
          { 1.5f, 2.0f, 2.5f, 3.0f, 3.0f, 3.0f } },
        { "in the signal", [] (auto& f, auto& s, const auto& o) { f.fadeInSignal (s, o, 2, 0, s.getNumSamples()); },
          { 2.5f, 2.0f, 1.5f, 1.0f, 1.0f, 1.0f } },
        { "subtracting the other", [] (auto& f, auto& s, const auto& o) { f.subtractOther (s, o, 2, 0, s.getNumSamples()); },
          { 0.25f, -0.5f, -1.25f, -2.0f, -2.0f, -2.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CrossFade fade;
        fade.reset (4, false);
        EXPECT_TRUE (fade.isOff());
        fade.setTarget (true);
        EXPECT_TRUE (fade.isMoving());

        auto signal = constant (1.0f);
        c.apply (fade, signal, constant (3.0f));
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 6; ++i)
                EXPECT_FLOAT_EQ (signal.getSample (ch, i), c.expected[i]) << "channel " << ch << " sample " << i;
        EXPECT_TRUE (fade.isOn());

        // At rest the ends need no ramp: on is the expected end value at once.
        auto again = constant (1.0f);
        // The same fade object is used again, now resting at on, so a ramp that restarted would
        // show here.
        c.apply (fade, again, constant (3.0f));
        EXPECT_EQ (again.getSample (1, 0), c.expected[5]);
    }
}

TEST (CrossFade, OffLeavesTheSignalAloneExceptWhereOffMeansTheOther)
{
    CrossFade fade;
    fade.reset (4, false);
    auto a = constant (1.0f), b = constant (1.0f), c = constant (1.0f);
    fade.fadeToOther (a, constant (3.0f), 2, 0, 6);
    fade.subtractOther (b, constant (3.0f), 2, 0, 6);
    // At off, fading in the signal means the other is still heard, hence 3. One fade can serve the
    // three calls because it rests and does not advance.
    fade.fadeInSignal (c, constant (3.0f), 2, 0, 6);
    EXPECT_EQ (a.getSample (0, 5), 1.0f);
    EXPECT_EQ (b.getSample (0, 5), 1.0f);
    EXPECT_EQ (c.getSample (0, 5), 3.0f);
}
