/*
 * Checks the graph's drawing shortcuts against plain, full drawing: which part of a frame is
 * repainted, which columns a moving trace dirties, and whether a stored backdrop matches one
 * painted afresh. The damage test paints a trace before and after a change into two images and
 * demands that each differing pixel falls inside the reported area. The layer tests send the same
 * paint function down two routes, straight into an image and through DeviceLayer, then compare
 * pixels and count how often the layer really painted. Scales such as 1.1 and 1.65 recur because
 * device pixels then straddle the integer grid on which areas are given.
 */
#include "UiTestSupport.h"

#include "ui/graph/DeviceLayer.h"
#include "ui/graph/GraphRepaint.h"
#include "ui/graph/ColumnTraceDamage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvel::ui
{
namespace
{
TEST (FrameRepaint, TheWholeGraphWhenAnythingBesidesTheSpectraChangedThePlotForTheSpectraAloneElseNothing)
{
    // The fields follow the argument order of frameRepaint. With all three set the answer is
    // whole, so the plot-only repaint must not win when the overlay changed as well.
    struct Case { bool overlay, animating, spectra; FrameRepaint expected; } cases[] = {
        { false, false, false, FrameRepaint::none },  { false, false, true, FrameRepaint::plot },
        { true, false, false, FrameRepaint::whole },  { false, true, false, FrameRepaint::whole },
        { true, true, true, FrameRepaint::whole } };
    for (const auto& c : cases)
        EXPECT_EQ (frameRepaint (c.overlay, c.animating, c.spectra), c.expected) << c.overlay << c.animating << c.spectra;

    // At 960 by 302 the plot is (6, 32, 948, 246), as the geometry tests expect. The area wanted
    // here is that plot grown by 4 on each side: 6 - 4 = 2, 32 - 4 = 28, 948 + 8 = 956, 246 + 8 =
    // 254.
    const GraphGeometry geo (960.0f, 302.0f, ViewRange {});
    EXPECT_EQ (spectraRepaintArea (geo), juce::Rectangle<int> (2, 28, 956, 254));
}

/** A trace as the graph draws its spectra: the area under it filled, and a 1 px mitred line through it. */
juce::Image drawTraces (const std::vector<float>& ys, float scale)
{
    constexpr int w = 140, h = 90;
    // Rounding up keeps the last partly covered row: 90 * 1.65 = 148.5 needs 149 rows.
    return test::paintImage ((int) std::ceil (w * scale), (int) std::ceil (h * scale), juce::Colours::black, [&] (juce::Graphics& g)
    {
        g.addTransform (juce::AffineTransform::scale (scale));
        juce::Path area, line;
        area.startNewSubPath (6.0f, 80.0f);
        for (size_t i = 0; i < ys.size(); ++i)
        {
            area.lineTo (6.0f + (float) i, ys[i]);
            if (i == 0)
                line.startNewSubPath (6.0f, ys[i]);
            else
                line.lineTo (6.0f + (float) i, ys[i]);
        }
        // With 121 points the area drops to the base at x = 6 + 121 - 1 = 126 and closes at x = 6.
        // Its sides are therefore upright edges at the first and last columns, so a change of
        // ys[0] moves the whole left side and not just the line.
        area.lineTo (6.0f + (float) ys.size() - 1.0f, 80.0f);
        area.closeSubPath();
        g.setColour (juce::Colours::white.withAlpha (0.3f));
        g.fillPath (area);
        g.setColour (juce::Colours::white);
        g.strokePath (line, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    });
}

TEST (ColumnTraceDamage, CoversEveryPixelThatMovingATraceChanges)
{
    // The traces span x 6 to 126 with their base at y = 80, so this limit leaves room around them
    // for the stroke's width and its mitres.
    const juce::Rectangle<int> limit (2, 6, 136, 78);
    std::vector<float> flat (121, 50.0f), spike = flat, jitter = flat, jump = flat, edge = flat;
    spike[60] = 12.0f;                       // a sharp peak: the mitre reaches past the point
    // Neighbouring points differ by 0.4 or 0.8, less than a pixel, so the changes show mainly as
    // antialiasing.
    for (size_t i = 0; i < jitter.size(); ++i)
        jitter[i] += 0.4f * (float) (i % 3);
    for (size_t i = 70; i < jump.size(); ++i)
        jump[i] = 20.0f;
    edge[0] = 10.0f;                         // the first column, where the area closes

    struct Case { const char* name; const std::vector<float>& before; const std::vector<float>& after; } cases[] = {
        { "a spike rises", flat, spike }, { "and falls", spike, flat }, { "jitter", flat, jitter },
        { "a step", flat, jump }, { "the first column", flat, edge } };
    for (const float scale : { 1.0f, 1.1f, 1.65f })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + " at " + juce::String (scale));
            juce::RectangleList<int> damage;
            addColumnTraceDamage (damage, c.before, c.after, 6.0f, limit);
            const auto a = drawTraces (c.before, scale), b = drawTraces (c.after, scale);
            int outside = 0;
            // Each device pixel is mapped back to graph units and widened to whole units before
            // the lookup. At scale 1.65 pixel x = 100 covers 60.6 to 61.2, so it becomes columns
            // 60 and 61, and damage in either of them counts as covering it.
            for (int y = 0; y < a.getHeight(); ++y)
                for (int x = 0; x < a.getWidth(); ++x)
                    if (a.getPixelAt (x, y) != b.getPixelAt (x, y)
                        && ! damage.intersects (juce::Rectangle<float> ((float) x, (float) y, 1.0f, 1.0f)
                                                    .transformedBy (juce::AffineTransform::scale (1.0f / scale))
                                                    .getSmallestIntegerContainer()))
                        ++outside;
            EXPECT_EQ (outside, 0);
            // Damage equal to the whole limit would pass the pixel check trivially. The bounding
            // box must therefore stay smaller than 136 * 78 = 10608.
            EXPECT_LT (damage.getBounds().getWidth() * damage.getBounds().getHeight(), limit.getWidth() * limit.getHeight());
        }
}

TEST (ColumnTraceDamage, AStillTraceNeedsNothingAndANewOneEverything)
{
    const juce::Rectangle<int> limit (2, 6, 136, 78);
    const std::vector<float> trace (121, 40.0f);
    juce::RectangleList<int> still, fresh, gone;
    addColumnTraceDamage (still, trace, trace, 6.0f, limit);
    // An empty vector stands for no trace on that side of the change. There is nothing to compare
    // column by column, so the whole limit is expected, not just the columns the trace occupies.
    addColumnTraceDamage (fresh, {}, trace, 6.0f, limit);
    addColumnTraceDamage (gone, trace, {}, 6.0f, limit);
    EXPECT_TRUE (still.isEmpty());
    EXPECT_EQ (fresh.getBounds(), limit);
    EXPECT_EQ (gone.getBounds(), limit);
}

/** Text, a hairline and a soft fill: what a backdrop holds, and what blurs when a picture is shifted
    by part of a pixel. */
void paintBackdropLike (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff202226));
    g.setColour (juce::Colours::white.withAlpha (0.2f));
    g.drawHorizontalLine (20, 4.0f, 196.0f);
    // From 30.3 to 31.0 this covers 0.7 of one pixel column at scale 1, so resampling a stored
    // picture would visibly change its strength.
    g.fillRect (juce::Rectangle<float> (30.3f, 10.0f, 0.7f, 60.0f));
    g.setColour (juce::Colours::white.withAlpha (0.8f));
    g.setFont (11.0f);
    g.drawText ("+12 dB 1.5k", juce::Rectangle<float> (40.0f, 30.0f, 100.0f, 14.0f), juce::Justification::centredLeft, false);
}

TEST (DeviceLayer, DrawsThePixelsThatPaintingDirectlyWouldAtAnyScaleAndPositionWithinAPixel)
{
    struct Case { float scale, dx, dy; } cases[] = { { 1.0f, 0.0f, 0.0f }, { 1.1f, 3.3f, 7.7f }, { 1.65f, 1.65f, 5.5f }, { 1.5f, 0.5f, 0.25f } };
    for (const bool rgbTarget : { false, true })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.scale) + (rgbTarget ? " RGB" : " ARGB"));
            const auto t = juce::AffineTransform::scale (c.scale).translated (c.dx, c.dy);
            const auto format = rgbTarget ? juce::Image::RGB : juce::Image::ARGB;
            // Both images start cleared, because the comparison runs over their full bounds,
            // including what lies outside the clip.
            juce::Image direct (format, 400, 200, true), cached (format, 400, 200, true);
            {
                juce::Graphics g (direct);
                g.addTransform (t);
                // The backdrop begins with fillAll, which fills the clip region. Without this clip
                // the direct image would be covered entirely and could not match a layer of 200 by
                // 80.
                g.reduceClipRegion (0, 0, 200, 80);
                paintBackdropLike (g);
            }
            // The layer outlives both frames, so the second one can reuse the picture stored by
            // the first.
            DeviceLayer layer;
            for (int frame = 0; frame < 2; ++frame)
            {
                juce::Graphics g (cached);
                g.addTransform (t);
                g.reduceClipRegion (0, 0, 200, 80);
                ASSERT_TRUE (layer.draw (g, { 0.0f, 0.0f, 200.0f, 80.0f }, { 1.0f }, true, paintBackdropLike));
            }
            EXPECT_EQ (layer.paintCount(), 1) << "the second frame copies the picture";
            EXPECT_TRUE (test::samePixels (direct, cached, direct.getBounds()));
        }
}

TEST (DeviceLayer, PaintsAgainForANewKeyScaleOrPositionWithinAPixelButNotForAWholePixelShift)
{
    // One layer serves all the cases, so their order matters and paints is a running total. Moving
    // by (3, -2) keeps it at 1, half a pixel makes it 2, the new scale 3 and the new key 4.
    DeviceLayer layer;
    juce::Image target (juce::Image::ARGB, 300, 150, true);
    const auto drawWith = [&] (juce::AffineTransform t, float key)
    {
        juce::Graphics g (target);
        g.addTransform (t);
        return layer.draw (g, { 0.0f, 0.0f, 200.0f, 80.0f }, { key }, true, paintBackdropLike);
    };
    struct Case { const char* name; juce::AffineTransform t; float key; int paints; } cases[] = {
        { "first", juce::AffineTransform::scale (1.1f), 1.0f, 1 },
        { "same", juce::AffineTransform::scale (1.1f), 1.0f, 1 },
        { "whole pixel shift", juce::AffineTransform::scale (1.1f).translated (3.0f, -2.0f), 1.0f, 1 },
        { "part of a pixel", juce::AffineTransform::scale (1.1f).translated (0.5f, 0.0f), 1.0f, 2 },
        { "scale", juce::AffineTransform::scale (1.5f), 1.0f, 3 },
        { "key", juce::AffineTransform::scale (1.5f), 2.0f, 4 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_TRUE (drawWith (c.t, c.key));
        EXPECT_EQ (layer.paintCount(), c.paints);
    }
    // The key is that of the last case, so the rotation alone is what makes draw refuse.
    EXPECT_FALSE (drawWith (juce::AffineTransform::rotation (0.3f), 2.0f)) << "a turned context is painted directly";
}
} // namespace
} // namespace quorvel::ui
