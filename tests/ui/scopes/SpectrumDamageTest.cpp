/*
 * Compares the region that movedTraceDamage reports for two frames of traces with the pixels that
 * really differ once both frames are painted. The region may be larger than the change but must
 * not miss a pixel, since a missed one would keep showing the old frame. Further checks bound its
 * width when few points move, want it empty for equal traces and want it to cover the longer trace
 * when the lengths differ.
 */
#include "ui/scopes/SpectrumDamage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace quorvel::ui
{
namespace
{
/** Traces over area with the input at inY (i) and the output at outY (i). */
SpectrumTraces tracesOf (juce::Rectangle<float> area, const std::function<float (int)>& inY, const std::function<float (int)>& outY)
{
    // Point i stands at x = left + i and both ends count, so an area 300 wide gets 301 points per
    // trace.
    SpectrumTraces t;
    t.left = area.getX();
    t.bottom = area.getBottom();
    t.showInput = true;
    t.areaColour = juce::Colours::white.withAlpha ((juce::uint8) 0x17);
    t.lineColour = juce::Colours::orange;
    t.addedFill = juce::ColourGradient::vertical (juce::Colours::orange.withAlpha ((juce::uint8) 0x99), area.getY(),
                                                  juce::Colours::orange.withAlpha ((juce::uint8) 0x38), area.getBottom());
    for (int i = 0; i <= (int) area.getWidth(); ++i)
    {
        t.inputY.push_back (inY (i));
        t.outputY.push_back (outY (i));
    }
    return t;
}

TEST (SpectrumDamage, EveryPixelTwoFramesPaintDifferentlyLiesInsideTheMovedTracesDamage)
{
    const juce::Rectangle<float> area (6.0f, 32.0f, 300.0f, 200.0f);
    const auto before = tracesOf (area, [] (int i) { return 120.0f + 60.0f * std::sin ((float) i * 0.04f); },
                                  [] (int i) { return 100.0f + 50.0f * std::sin ((float) i * 0.07f); });
    // Only points 100 to 140 move, the output below the input in places.
    const auto after = tracesOf (area, [] (int i) { return 120.0f + 60.0f * std::sin ((float) i * 0.04f) + (i >= 100 && i <= 140 ? 25.0f : 0.0f); },
                                 [] (int i) { return 100.0f + 50.0f * std::sin ((float) i * 0.07f) + (i >= 100 && i <= 140 ? 70.0f : 0.0f); });

    const auto paint = [&] (const SpectrumTraces& t)
    {
        juce::Image image (juce::Image::ARGB, 320, 260, true);
        juce::Graphics g (image);
        g.reduceClipRegion (0, 0, 320, 260);
        // A new picture for each frame keeps the two images independent: nothing drawn for the
        // first can carry over into the second.
        SpectrumPicture picture;
        picture.paint (g, { 320, 260 }, {}, [] (juce::Graphics& sg) { sg.fillAll (juce::Colours::black); }, t);
        return image;
    };
    const auto a = paint (before), b = paint (after);
    // The moved points 100 to 140 stand at x 106 to 146. The region has to reach past them for
    // line width and antialiasing, yet stay under 120 of the 300 pixels.
    const auto damage = movedTraceDamage (before, after, 24, 3.0f);
    int changed = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
            {
                ++changed;
                ASSERT_TRUE (damage.containsPoint (juce::Point<int> (x, y))) << x << ", " << y;
            }
    // Without this, two equal images would pass the loop above with nothing tested.
    EXPECT_GT (changed, 0);
    // The strips where nothing moved are left alone.
    EXPECT_LT (damage.getBounds().getWidth(), 120);
    EXPECT_TRUE (movedTraceDamage (before, before, 24, 3.0f).isEmpty());
}

TEST (SpectrumDamage, TracesOfAnotherLengthDamageTheirWholeWidth)
{
    const juce::Rectangle<float> area (6.0f, 32.0f, 300.0f, 200.0f);
    const auto wide = tracesOf (area, [] (int) { return 100.0f; }, [] (int) { return 90.0f; });
    const auto narrow = tracesOf (area.withWidth (150.0f), [] (int) { return 100.0f; }, [] (int) { return 90.0f; });
    // The traces agree on the 151 points they share, so the length alone must cause the damage. It
    // has to span the wide trace from x 6 to 306 and reach down to the area's bottom at 32 + 200 =
    // 232.
    const auto damage = movedTraceDamage (wide, narrow, 24, 3.0f).getBounds();
    EXPECT_LE (damage.getX(), 6);
    EXPECT_GE (damage.getRight(), 306);
    EXPECT_GE (damage.getBottom(), 232);
}

} // namespace
} // namespace quorvel::ui
