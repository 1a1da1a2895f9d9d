/*
 * Checks SpectrumPicture by comparing images pixel by pixel. A static layer of background and
 * grids and a pair of synthetic traces are painted through SpectrumPicture, and the result is set
 * against the same content painted directly, by a fresh picture or at another offset. The
 * paintings go through scales and offsets that are not whole numbers, where a layer placed a
 * fraction of a pixel off would change the antialiasing. All but the comparison with filled and
 * stroked paths demand equality.
 */
#include "ui/scopes/SpectrumPicture.h"

#include "UiTestSupport.h"
#include "ui/look/Palette.h"
#include "ui/scopes/PlotDrawing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvel::ui
{
namespace
{
// The plot leaves 6 units free at the left and right and 12 above and below: 6 + 228 + 6 = 240 and
// 12 + 96 + 12 = 120.
constexpr int width = 240, height = 120;
const juce::Rectangle<float> plot (6.0f, 12.0f, 228.0f, 96.0f);

/** Background and grids with text and lines at fractions of a pixel, as the scope's static layer. */
void paintStatic (juce::Graphics& g)
{
    // The grids are drawn for -90 to 0 dB over 20 Hz to 20 kHz.
    const ViewRange view { -90.0f, 0.0f, 12.0f, -108.0f, 6.0f, 20.0f, 20000.0f, -90.0f, 0.0f };
    g.fillAll (palette().fieldBackground);
    drawDecibelGrid (g, plot, view, false);
    drawFrequencyGrid (g, plot, view);
}

/** Traces over the plot: input level y = inY (x), output y = outY (x). */
SpectrumTraces makeTraces (const std::function<float (int)>& inY, const std::function<float (int)>& outY)
{
    // The functions give y in the component's own units, growing downwards, so a smaller value is
    // a higher level. The plot's 228 units give 229 points per trace.
    SpectrumTraces t;
    t.left = plot.getX();
    t.bottom = plot.getBottom();
    t.showInput = true;
    t.areaColour = palette().fieldText.withAlpha ((juce::uint8) 0x17);
    t.lineColour = palette().accentOrange;
    // The gradient runs from y 42 to y 108; above 42 the fill keeps the first colour.
    t.addedFill = juce::ColourGradient::vertical (t.lineColour.withAlpha ((juce::uint8) 0x99), plot.getY() + 30.0f,
                                                  t.lineColour.withAlpha ((juce::uint8) 0x38), plot.getBottom());
    for (int i = 0; i <= (int) plot.getWidth(); ++i)
    {
        t.inputY.push_back (inY (i));
        t.outputY.push_back (outY (i));
    }
    return t;
}

juce::Image paintThrough (const juce::AffineTransform& t, const std::function<void (juce::Graphics&)>& paint)
{
    // The scale is read from the matrix diagonal, which holds for transforms without rotation or
    // shear, as in placements. The two extra pixels take in edges that fall on fractions. Images
    // to be compared should both be made here, so that their sizes match.
    juce::Image image (juce::Image::ARGB, (int) std::ceil (width * t.mat00 + 2), (int) std::ceil (height * t.mat11 + 2), true);
    juce::Graphics g (image);
    g.addTransform (t);
    // As a component is painted: inside its bounds only.
    g.reduceClipRegion (0, 0, width, height);
    paint (g);
    return image;
}

/** The largest difference of any channel between two images of one size, and how many pixels differ. */
std::pair<int, int> difference (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> within)
{
    // A pixel counts once however many channels differ, and its difference is that of the worst
    // channel: red off by 2 and blue off by 5 give 5 and one pixel. Alpha is compared too, so a
    // spot left unpainted is noticed.
    int largest = 0, count = 0;
    for (int y = within.getY(); y < within.getBottom(); ++y)
        for (int x = within.getX(); x < within.getRight(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            const int d = juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                      std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha()));
            largest = juce::jmax (largest, d);
            count += d > 0 ? 1 : 0;
        }
    return { largest, count };
}

// The offsets are applied after the scale, so they are in device pixels: 0.37 and 0.81 put the
// origin between pixels both ways.
const juce::AffineTransform placements[] = {
    juce::AffineTransform::scale (1.1f),
    juce::AffineTransform::scale (1.1f).translated (0.37f, 0.81f),
    juce::AffineTransform::scale (1.65f).translated (3.6f, 0.25f),
};

TEST (SpectrumPicture, TheCachedStaticLayerLandsPixelForPixelWhereItsPaintingWould)
{
    for (int theme : { 0, 1 })
        for (const auto& t : placements)
        {
            SCOPED_TRACE ("theme " + std::to_string (theme) + ", scale " + std::to_string (t.mat00) + ", offset "
                          + std::to_string (t.mat02) + ", " + std::to_string (t.mat12));
            // Set before either painting and alive until both are done, since paintStatic asks for
            // the palette each time it runs.
            const test::ThemeScope scope (theme);
            SpectrumPicture picture;
            // What the component paints after the picture keeps the component's transform.
            const auto paintOver = [] (juce::Graphics& g)
            {
                g.setColour (juce::Colours::orange);
                g.fillRect (juce::Rectangle<float> (10.3f, 4.6f, 50.0f, 3.2f));
            };
            const auto cached = paintThrough (t, [&] (juce::Graphics& g)
            {
                // With empty traces the picture adds nothing of its own, which leaves the static
                // layer alone to be compared.
                EXPECT_TRUE (picture.paint (g, { width, height }, { 1.0f }, paintStatic, {}));
                paintOver (g);
            });
            const auto direct = paintThrough (t, [&] (juce::Graphics& g)
            {
                paintStatic (g);
                paintOver (g);
            });
            // No tolerance here: the cached layer has to match the direct painting in each
            // channel.
            const auto [largest, count] = difference (cached, direct, cached.getBounds());
            EXPECT_EQ (count, 0) << "largest difference " << largest;
        }
}

TEST (SpectrumPicture, RepaintsOfOtherRegionsReuseTheStaticLayerAndLandAtTheirOwnOffset)
{
    // The window renders each repaint into an image of its region: the same scope comes with its
    // origin at other whole device pixels.
    const auto t = juce::AffineTransform::scale (1.1f).translated (331.1f, 40.7f);
    const auto traces = makeTraces ([] (int i) { return 60.0f + 30.0f * std::sin ((float) i * 0.05f); },
                                    [] (int i) { return 50.0f + 40.0f * std::sin ((float) i * 0.09f); });
    // Counts how often the picture asks for its static layer to be painted.
    int staticPaints = 0;
    const auto countedStatic = [&] (juce::Graphics& g) { ++staticPaints; paintStatic (g); };
    // The shifts put the scope's origin at about (0.1, 0.7) and then (31.1, 11.7). The fraction of
    // a pixel is the same, so the layer painted for the first repaint also fits the second.
    SpectrumPicture picture;
    std::vector<juce::Image> shots;
    for (const auto& shift : { juce::Point<float> (-331.0f, -40.0f), { -300.0f, -29.0f } })
    {
        juce::Image image (juce::Image::ARGB, 300, 180, true);
        juce::Graphics g (image);
        g.addTransform (t.translated (shift));
        g.reduceClipRegion (0, 0, width, height);
        picture.paint (g, { width, height }, { 1.0f }, countedStatic, traces);
        shots.push_back (image);
    }
    EXPECT_EQ (staticPaints, 1);
    // The second shift lies 31 pixels right and 11 down of the first. Cutting the second image
    // from there lines the two up, and 260 by 140 fits inside both images.
    const auto moved = shots[1].getClippedImage ({ 31, 11, 260, 140 });
    EXPECT_EQ (difference (shots[0].getClippedImage ({ 0, 0, 260, 140 }), moved, { 0, 0, 260, 140 }).second, 0);
}

TEST (SpectrumPicture, AFrameDrawnOverTheLastEqualsOneDrawnAfresh)
{
    const auto first = makeTraces ([] (int i) { return 60.0f + 30.0f * std::sin ((float) i * 0.05f); },
                                   [] (int i) { return 50.0f + 40.0f * std::sin ((float) i * 0.09f); });
    // Chosen to differ strongly from the first frame: the output jumps between y 14 and y 100
    // every 20 columns, so remains of the older curves would lie well away from the new ones.
    const auto second = makeTraces ([] (int i) { return 20.0f + 80.0f * std::abs (std::sin ((float) i * 0.03f)); },
                                    [] (int i) { return i % 40 < 20 ? 14.0f : 100.0f; });
    for (const auto& t : placements)
    {
        SCOPED_TRACE ("scale " + std::to_string (t.mat00));
        // The moving picture paints both frames, the fresh one just the second. Each painting gets
        // a new image, so a trace of the first frame could come only from what the moving picture
        // keeps.
        SpectrumPicture moving, fresh;
        juce::Image overdrawn;
        for (const auto* traces : { &first, &second })
            overdrawn = paintThrough (t, [&] (juce::Graphics& g) { moving.paint (g, { width, height }, { 1.0f }, paintStatic, *traces); });
        const auto afresh = paintThrough (t, [&] (juce::Graphics& g) { fresh.paint (g, { width, height }, { 1.0f }, paintStatic, second); });
        EXPECT_EQ (difference (overdrawn, afresh, afresh.getBounds()).second, 0);
    }
}

TEST (SpectrumPicture, FlatTracesMatchTheRenderersFilledAndStrokedPathsWithinAStepOfCoverage)
{
    // Flat levels at fractions of a pixel: at scale 1.1 the edges land at about 88.33 and 44.66,
    // so both methods must work out partial coverage in the edge rows.
    const auto traces = makeTraces ([] (int) { return 80.3f; }, [] (int) { return 40.6f; });
    for (const auto& t : placements)
    {
        SCOPED_TRACE ("scale " + std::to_string (t.mat00));
        SpectrumPicture picture;
        const auto ours = paintThrough (t, [&] (juce::Graphics& g) { picture.paint (g, { width, height }, { 1.0f }, paintStatic, traces); });
        const auto paths = paintThrough (t, [&] (juce::Graphics& g)
        {
            paintStatic (g);
            // The reference is layered in a fixed order: input area, then the gradient between the
            // curves, then the output line on top. The colours are translucent, so another order
            // would give other pixels.
            juce::Path area, added, line;
            area.startNewSubPath (traces.left, traces.bottom);
            for (size_t i = 0; i < traces.inputY.size(); ++i)
                area.lineTo (traces.left + (float) i, traces.inputY[i]);
            area.lineTo (traces.left + (float) traces.inputY.size() - 1.0f, traces.bottom);
            area.closeSubPath();
            g.setColour (traces.areaColour);
            g.fillPath (area);
            for (size_t i = 0; i < traces.outputY.size(); ++i)
            {
                const float x = traces.left + (float) i;
                i == 0 ? added.startNewSubPath (x, traces.outputY[i]) : added.lineTo (x, traces.outputY[i]);
                i == 0 ? line.startNewSubPath (x, traces.outputY[i]) : line.lineTo (x, traces.outputY[i]);
            }
            // Goes back along the input from right to left, which closes the outline around the
            // band between the two curves. The test in the condition comes before the decrement
            // takes effect in the body, so i runs from 228 down to 0 without the unsigned counter
            // wrapping.
            for (size_t i = traces.inputY.size(); i-- > 0;)
                added.lineTo (traces.left + (float) i, traces.inputY[i]);
            added.closeSubPath();
            g.setGradientFill (traces.addedFill);
            g.fillPath (added);
            g.setColour (traces.lineColour);
            g.strokePath (line, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        });
        // Away from the traces' ends, where round caps and closing edges differ in their antialiasing.
        const auto inner = plot.reduced (4.0f, 0.0f).transformedBy (t).getSmallestIntegerContainer()
                               .withTop (0).withBottom (ours.getHeight());
        // Four units are cut from each side, but the region takes the image's full height, so a
        // band or line at the wrong height is still caught. A difference of up to 3 in 255 is
        // allowed because the two methods round coverage differently.
        const auto [largest, count] = difference (ours, paths, inner);
        EXPECT_LE (largest, 3) << count << " pixels differ";
    }
}

} // namespace
} // namespace quorvel::ui
