/*
 * Paints grids, legend rows and chips into off-screen images, then checks the pixels and the
 * rectangles that the drawing functions return or store. Images start out black, so a pixel of
 * another colour counts as drawn. Sizes are picked so that positions can be worked out by hand,
 * and expected grid labels are painted separately and compared pixel for pixel. Most tests run
 * once per theme and take their expected colours from the palette of that theme; the click test
 * paints nothing and runs once.
 */
#include "UiTestSupport.h"

#include "ui/look/Fonts.h"
#include "ui/look/LookAndFeel.h"
#include "ui/scopes/PlotDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace quorvel::ui
{
namespace
{
const auto black = juce::Colours::black;

// Sets the level axis alone; the frequency limits keep their defaults, which the level grid tests
// do not depend on.
ViewRange levels (float bottom, float top)
{
    ViewRange v;
    v.bottomDb = bottom;
    v.topDb = top;
    return v;
}

/** Rows (or columns) along a line through the image where anything was drawn. */
std::vector<int> inkedRows (const juce::Image& image, int x)
{
    // The comparison is exact, so even the faintest blended pixel counts as ink.
    std::vector<int> rows;
    for (int y = 0; y < image.getHeight(); ++y)
        if (image.getPixelAt (x, y) != black)
            rows.push_back (y);
    return rows;
}

std::vector<int> inkedColumns (const juce::Image& image, int y)
{
    std::vector<int> columns;
    for (int x = 0; x < image.getWidth(); ++x)
        if (image.getPixelAt (x, y) != black)
            columns.push_back (x);
    return columns;
}

/** The labels a grid should draw, painted on their own in the grid's label font and colour. */
juce::Image labelsAlone (int w, int h, const std::vector<std::pair<juce::String, juce::Rectangle<float>>>& labels,
                         juce::Justification j)
{
    // The last argument of drawText turns ellipses off, so a label too wide for its box would not
    // be shortened to dots.
    return test::paintImage (w, h, black, [&] (juce::Graphics& g) {
        g.setFont (makeFont (9.5f, 0, 0.0f));
        g.setColour (palette().fieldTextFaint);
        for (const auto& [text, box] : labels)
            g.drawText (text, box, j, false);
    });
}

// The theme scope is a member, so it is set up before the test body and lasts until after it.
// Painting and expectations therefore read the same palette().
struct PlotDrawing : ::testing::TestWithParam<int>
{
    test::ThemeScope theme { GetParam() };
};

TEST_P (PlotDrawing, LevelGridOfNinetyDecibelsStepsByTwelve)
{
    // 180 px for -90..0 dB: level L lies at y = -2 L; 0 dB sits on the top edge and is skipped.
    const auto image = test::paintImage (300, 180, black, [] (juce::Graphics& g) {
        drawDecibelGrid (g, { 0, 0, 300, 180 }, levels (-90.0f, 0.0f), false);
    });
    // Column 200 is well clear of the labels, so the rows found there are grid lines and nothing
    // else.
    EXPECT_EQ (inkedRows (image, 200), (std::vector<int> { 24, 48, 72, 96, 120, 144, 168 }));
    // Lines start right of the 24 px label column, at x = 28.
    EXPECT_EQ (image.getPixelAt (27, 48), black);
    EXPECT_NE (image.getPixelAt (28, 48), black);
    // The line colour is a blend with the background, so one channel step is allowed for rounding.
    EXPECT_LE (test::channelDistance (image.getPixelAt (200, 24), black.interpolatedWith (palette().fieldText, palette().gridAlpha)), 1);

    std::vector<std::pair<juce::String, juce::Rectangle<float>>> labels;
    // Each 12 px label box is centred on its line: -12 dB lies at y = 24, so its box runs from 18
    // to 30.
    for (int level = -84; level <= -12; level += 12)
        labels.push_back ({ juce::String (level), { 0.0f, -2.0f * (float) level - 6.0f, 24.0f, 12.0f } });
    const auto expected = labelsAlone (300, 180, labels, juce::Justification::centredRight);
    // The compared strip ends at x = 28, where the lines begin, because the expected image holds
    // labels without lines.
    EXPECT_TRUE (test::samePixels (image, expected, { 0, 0, 28, 180 }));
}

TEST_P (PlotDrawing, SignedLevelGridBrightensTheZeroLine)
{
    // -18..+18 dB over 180 px: L at y = 5 (18 - L); the end levels lie on the edges.
    const auto image = test::paintImage (300, 180, black, [] (juce::Graphics& g) {
        drawDecibelGrid (g, { 0, 0, 300, 180 }, levels (-18.0f, 18.0f), true);
    });
    EXPECT_EQ (inkedRows (image, 200), (std::vector<int> { 30, 60, 90, 120, 150 }));
    // Zero lies at y = 5 * 18 = 90 and is blended with a fixed 0.12, while the line at 60 (+6 dB)
    // keeps the palette's normal grid alpha.
    EXPECT_LE (test::channelDistance (image.getPixelAt (200, 90), black.interpolatedWith (palette().fieldText, 0.12f)), 1);
    EXPECT_LE (test::channelDistance (image.getPixelAt (200, 60), black.interpolatedWith (palette().fieldText, palette().gridAlpha)), 1);

    std::vector<std::pair<juce::String, juce::Rectangle<float>>> labels;
    // In signed mode levels above zero carry a plus sign, and zero has none.
    for (const auto& [text, level] : { std::pair { "+12", 12 }, { "+6", 6 }, { "0", 0 }, { "-6", -6 }, { "-12", -12 } })
        labels.push_back ({ text, { 0.0f, 5.0f * (18.0f - (float) level) - 6.0f, 24.0f, 12.0f } });
    const auto expected = labelsAlone (300, 180, labels, juce::Justification::centredRight);
    EXPECT_TRUE (test::samePixels (image, expected, { 0, 0, 28, 180 }));
}

TEST_P (PlotDrawing, LevelStepFollowsTheSpan)
{
    // Levels on the edges are not drawn, so the count covers the steps strictly inside. From -4 to
    // 4 in steps of 1 that leaves -3 to 3, seven lines; from -60 to 0 in steps of 12 it leaves
    // four.
    struct Case
    {
        float bottom, top;
        size_t lines;
    } cases[] = {
        { -4.0f, 4.0f, 7 },    // 1 dB steps: -3 .. +3
        { -8.0f, 8.0f, 7 },    // 2 dB steps: -6 .. +6
        { -20.0f, 20.0f, 7 },  // 6 dB steps: -18 .. +18
        { -60.0f, 0.0f, 4 },   // 12 dB steps: -48 .. -12
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.bottom) + ".." + juce::String (c.top));
        const auto image = test::paintImage (300, 400, black, [&] (juce::Graphics& g) {
            drawDecibelGrid (g, { 0, 0, 300, 400 }, levels (c.bottom, c.top), false);
        });
        // At 400 px high the lines of all four cases fall on whole pixels (12 dB of 60 is 80 px),
        // so one inked row stands for one line.
        EXPECT_EQ (inkedRows (image, 200).size(), c.lines);
    }
}

TEST_P (PlotDrawing, FrequencyGridTakesTheRoundMarksFirstAndKeepsThem44PixelsApart)
{
    // At 400 px wide, 50 Hz lies at x = 53 and 100 Hz at 93. These are 40 px apart, under the 44
    // px limit, so 100 Hz is dropped. 150 Hz at 117 is 64 px from 50 Hz and stays.
    struct Case
    {
        int width;
        std::vector<float> marks; // worked out by hand from the 44 px rule
    } cases[] = {
        { 400, { 50, 150, 500, 1500, 5000, 15000 } },
        { 1000, { 30, 50, 100, 150, 300, 500, 1000, 1500, 3000, 5000, 10000, 15000 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        const auto image = test::paintImage (c.width, 200, black, [&] (juce::Graphics& g) {
            drawFrequencyGrid (g, { 0.0f, 0.0f, (float) c.width, 200.0f }, ViewRange {});
        });

        std::vector<int> expected;
        // The default range is taken as 20 Hz to 20 kHz, a ratio of 1000, on a logarithmic axis:
        // 1500 Hz on 400 px gives 400 * ln 75 / ln 1000 = 250.
        for (const float f : c.marks)
            expected.push_back (juce::roundToInt ((float) c.width * std::log (f / 20.0f) / std::log (1000.0f)));
        const auto columns = inkedColumns (image, 50);
        // Comparing whole lists also catches extra lines. Row 50 is above the label band, so text
        // adds no columns.
        EXPECT_EQ (columns, expected);

        // Lines end 14 px above the bottom, where the labels are.
        EXPECT_EQ (inkedRows (image, expected.front()).front(), 0);
        EXPECT_NE (image.getPixelAt (expected.front(), 185), black);
        EXPECT_EQ (image.getPixelAt (expected.front(), 186), black);
    }
}

TEST_P (PlotDrawing, FrequencyLinesOfTheDecadesAreBrighter)
{
    const auto image = test::paintImage (1000, 200, black, [] (juce::Graphics& g) {
        drawFrequencyGrid (g, { 0.0f, 0.0f, 1000.0f, 200.0f }, ViewRange {});
    });
    const auto x = [] (float f) { return juce::roundToInt (1000.0f * std::log (f / 20.0f) / std::log (1000.0f)); };
    EXPECT_LE (test::channelDistance (image.getPixelAt (x (1000.0f), 50), black.interpolatedWith (palette().fieldText, palette().gridAlpha)), 1);
    // 500 Hz is not a power of ten, so its line has 0.6 of the alpha that the 1000 Hz line gets.
    EXPECT_LE (test::channelDistance (image.getPixelAt (x (500.0f), 50), black.interpolatedWith (palette().fieldText, 0.6f * palette().gridAlpha)), 1);

    const float x1500 = 1000.0f * std::log (1500.0f / 20.0f) / std::log (1000.0f);
    // The label box is centred on the unrounded mark position. At about x = 625 it spans 605 to
    // 645.
    const auto expected = labelsAlone (1000, 200, { { "1.5k", { x1500 - 20.0f, 190.0f, 40.0f, 12.0f } } }, juce::Justification::centred);
    // The area begins at row 186, just below the end of the grid line, so the line itself cannot
    // upset the comparison.
    EXPECT_TRUE (test::samePixels (image, expected, juce::Rectangle<float> (x1500 - 20.0f, 186.0f, 40.0f, 14.0f).getSmallestIntegerContainer()));
}

TEST_P (PlotDrawing, GridsWithoutASpanDrawNothing)
{
    // Equal limits make the logarithmic span ln 1 = 0, which would be a divisor of zero. A lower
    // limit of 0 Hz makes the ratio of the limits infinite.
    ViewRange flatFrequency;
    flatFrequency.freqLoHz = flatFrequency.freqHiHz = 1000.0f;
    ViewRange noFrequency;
    noFrequency.freqLoHz = 0.0f;

    // The frequency painters capture their ranges by reference, so both ranges are declared before
    // the table and outlive it. The two zero level spans differ in that -12 is a multiple of the
    // grid step and -5 is not, so a line right at the limit would show up in the first.
    struct Case
    {
        const char* name;
        std::function<void (juce::Graphics&)> paint;
    } cases[] = {
        { "level span of zero on a step", [] (juce::Graphics& g) { drawDecibelGrid (g, { 0, 0, 300, 180 }, levels (-12.0f, -12.0f), true); } },
        { "level span of zero between steps", [] (juce::Graphics& g) { drawDecibelGrid (g, { 0, 0, 300, 180 }, levels (-5.0f, -5.0f), false); } },
        { "upside-down level range", [] (juce::Graphics& g) { drawDecibelGrid (g, { 0, 0, 300, 180 }, levels (0.0f, -90.0f), false); } },
        { "endless level range", [] (juce::Graphics& g) { drawDecibelGrid (g, { 0, 0, 300, 180 }, levels (-INFINITY, 0.0f), false); } },
        { "frequency span of zero", [&] (juce::Graphics& g) { drawFrequencyGrid (g, { 0, 0, 300, 180 }, flatFrequency); } },
        { "frequency range from 0 Hz", [&] (juce::Graphics& g) { drawFrequencyGrid (g, { 0, 0, 300, 180 }, noFrequency); } },
        { "empty area", [] (juce::Graphics& g) {
              drawDecibelGrid (g, { 0, 0, 0, 0 }, levels (-90.0f, 0.0f), true);
              drawFrequencyGrid (g, { 0, 0, 0, 0 }, ViewRange {});
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto image = test::paintImage (300, 180, black, c.paint);
        EXPECT_TRUE (test::inkBounds (image, black, 0).isEmpty());
    }
}

TEST_P (PlotDrawing, LegendStoresWhereEachChipWasDrawnAndDimsChipsThatAreOff)
{
    // The component refers to the look and feel and does not copy it. It is therefore declared
    // before the component, and the link is cut at the end of the test.
    LookAndFeel lf;
    juce::Component owner;
    owner.setLookAndFeel (&lf);

    std::vector<LegendChip> chips { { "Input", palette().accentGreen, true, {} }, { "Output", palette().accentOrange, false, {} } };
    const auto image = test::paintImage (300, 24, black, [&] (juce::Graphics& g) {
        // Chip bounds are stored in the coordinates of the row, before this transform, so the
        // expected numbers below are not multiplied by four.
        g.addTransform (juce::AffineTransform::scale (4.0f));
        drawLegendRow (g, owner, { 0, 0, 300, 24 }, chips);
    });

    const auto font = makeFont (11.0f, 0, 0.0f);
    // A chip is as wide as its text plus 19 px, of which the swatch takes 12.
    const float w0 = font.getStringWidthFloat ("Input") + 19.0f;
    const float w1 = font.getStringWidthFloat ("Output") + 19.0f;
    // The first chip starts at x = 8, and its stored area reaches 3 px further on both sides: x =
    // 5 and a width of w0 + 6.
    EXPECT_EQ (chips[0].bounds, juce::Rectangle<float> (5.0f, 2.0f, w0 + 6.0f, 18.0f));
    // The second chip follows 16 px after the first, and the same 3 px margin is taken off its
    // left edge. Being off does not change its size.
    EXPECT_EQ (chips[1].bounds, juce::Rectangle<float> (8.0f + w0 + 16.0f - 3.0f, 2.0f, w1 + 6.0f, 18.0f));

    juce::ignoreUnused (image);
    owner.setLookAndFeel (nullptr);
}

TEST_P (PlotDrawing, LegendSwatchesAndLabelsShowOnAndOffChips)
{
    LookAndFeel lf;
    juce::Component owner;
    owner.setLookAndFeel (&lf);

    std::vector<LegendChip> chips { { "Input", palette().accentGreen, true, {} }, { "Output", palette().accentOrange, false, {} } };
    // At four times the size the 2 px swatch becomes 8 px high, and letter strokes are wide enough
    // to hold pixels in the full text colour.
    const auto image = test::paintImage (1200, 96, black, [&] (juce::Graphics& g) {
        g.addTransform (juce::AffineTransform::scale (4.0f));
        drawLegendRow (g, owner, { 0, 0, 300, 24 }, chips);
    });

    // Swatch 12 x 2 at the chip's x, centred in the text band 4..18: y 10..12.
    const auto swatch = [&] (const LegendChip& c) { return image.getPixelAt (juce::roundToInt ((c.bounds.getX() + 9.0f) * 4.0f), 11 * 4); };
    EXPECT_EQ (swatch (chips[0]), palette().accentGreen);
    // A chip that is off has its swatch blended at 0.3 over the background, while one that is on
    // shows the pure colour.
    EXPECT_LE (test::channelDistance (swatch (chips[1]), black.interpolatedWith (palette().accentOrange, 0.3f)), 1);

    // The swatch ends 15 px into the stored area, so trimming 21 px leaves the text alone.
    const auto labelArea = [&] (const LegendChip& c) { return (c.bounds.withTrimmedLeft (21.0f) * 4.0f).getSmallestIntegerContainer(); };
    EXPECT_GT (test::countNear (image, labelArea (chips[0]), palette().fieldTextMuted, 10), 0);
    EXPECT_GT (test::countNear (image, labelArea (chips[1]), palette().fieldTextFaint, 10), 0);
    // Finding the faint colour is not enough, as a label could hold both; this also rules out the
    // muted colour that marks a chip as on.
    EXPECT_EQ (test::countNear (image, labelArea (chips[1]), palette().fieldTextMuted, 4), 0);

    // The same chips are drawn again with the flag set on the owner's look and feel, which shows
    // that the row takes its greyscale state from there.
    lf.greyscale = true;
    const auto grey = test::paintImage (1200, 96, black, [&] (juce::Graphics& g) {
        g.addTransform (juce::AffineTransform::scale (4.0f));
        drawLegendRow (g, owner, { 0, 0, 300, 24 }, chips);
    });
    EXPECT_EQ (grey.getPixelAt (juce::roundToInt ((chips[0].bounds.getX() + 9.0f) * 4.0f), 44), toGreyscale (palette().accentGreen));

    owner.setLookAndFeel (nullptr);
}

TEST_P (PlotDrawing, NarrowLegendKeepsEveryChipInsideTheArea)
{
    juce::Component owner;
    std::vector<LegendChip> chips { { "Input", juce::Colours::red, true, {} }, { "Output", juce::Colours::blue, true, {} },
                                    { "Difference", juce::Colours::green, true, {} } };
    const auto image = test::paintImage (60, 24, black, [&] (juce::Graphics& g) { drawLegendRow (g, owner, { 0, 0, 60, 24 }, chips); });

    const auto ink = test::inkBounds (image, black, 0);
    // The chips keep 5 px clear on either side of the 60 px row, the same 5 px at which the first
    // chip's area starts when there is room.
    EXPECT_TRUE (juce::Rectangle<int> (5, 0, 50, 24).contains (ink));
    // The 6 px left are the two 3 px margins around a chip of no width.
    EXPECT_EQ (chips[2].bounds.getWidth(), 6.0f); // no room left: an empty chip
}

TEST (LegendChips, ClickTogglesTheChipUnderItRightAndBottomEdgesExcluded)
{
    // A covers x = 5 to 45 and B continues from 45 to 85, both from y = 2 to 20, so the two share
    // an edge.
    std::vector<LegendChip> chips { { "A", {}, true, { 5, 2, 40, 18 } }, { "B", {}, true, { 45, 2, 40, 18 } } };

    // The cases run in order on the same chips, so each expected state builds on the one before. A
    // goes off, then B; the two misses change nothing; the last click turns A on again.
    struct Case
    {
        const char* name;
        juce::Point<float> p;
        bool hit;
        bool aOn, bOn;
    } cases[] = {
        { "left edge of A", { 5.0f, 10.0f }, true, false, true },
        { "the shared edge belongs to B", { 45.0f, 10.0f }, true, false, false },
        { "right edge of B", { 85.0f, 10.0f }, false, false, false },
        { "bottom edge", { 20.0f, 20.0f }, false, false, false },
        { "top edge of A", { 20.0f, 2.0f }, true, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (toggleChipAt (chips, c.p), c.hit);
        EXPECT_EQ (chips[0].on, c.aOn);
        EXPECT_EQ (chips[1].on, c.bOn);
    }
}

TEST_P (PlotDrawing, ChipRowMeasuresItsPairsAndChevron)
{
    const auto caption = makeCaptionFont();
    const auto width = [&] (const char* s) { return caption.getStringWidthFloat (s); };

    // The text is split at "|" into label and value pairs and measured in capitals. A label and
    // its value are 6 px apart, pairs are 14 px apart, and the chevron adds 14 px. An empty label
    // takes its 6 px gap with it, so "|Peak" is just as wide as "PEAK".
    struct Case
    {
        const char* text;
        bool chevron;
        float expectedWidth;
    } cases[] = {
        { "View", true, width ("VIEW") + 14.0f },
        { "View", false, width ("VIEW") },
        { "Hold|2 s", false, width ("HOLD") + 6.0f + width ("2 S") },
        { "Hold|2 s|Mode|Peak", true, width ("HOLD") + 6.0f + width ("2 S") + 14.0f + width ("MODE") + 6.0f + width ("PEAK") + 14.0f },
        { "|Peak", false, width ("PEAK") },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        juce::Image image (juce::Image::ARGB, 300, 40, true);
        juce::Graphics g (image);
        // The returned rectangle starts at the point passed in, which lets a caller place the next
        // item or test for clicks from it.
        const auto r = drawChipRow (g, { 10.0f, 5.0f }, c.text, c.chevron);
        EXPECT_EQ (r.getPosition(), juce::Point<float> (10.0f, 5.0f));
        EXPECT_FLOAT_EQ (r.getHeight(), 18.0f);
        EXPECT_NEAR (r.getWidth(), c.expectedWidth, 1e-3);
    }
}

TEST_P (PlotDrawing, ChipRowDrawsLabelsFaintAndValuesMuted)
{
    const auto image = test::paintImage (1200, 100, black, [] (juce::Graphics& g) {
        g.addTransform (juce::AffineTransform::scale (4.0f));
        drawChipRow (g, { 0.0f, 0.0f }, "Hold|2 s", false);
    });
    const float labelWidth = makeCaptionFont().getStringWidthFloat ("HOLD");
    const auto label = juce::Rectangle<float> (0.0f, 0.0f, labelWidth, 18.0f) * 4.0f;
    // The value starts 6 px after the label, so the two areas do not overlap and their colours can
    // be counted apart.
    const auto value = juce::Rectangle<float> (labelWidth + 6.0f, 0.0f, 20.0f, 18.0f) * 4.0f;
    EXPECT_GT (test::countNear (image, label.getSmallestIntegerContainer(), palette().fieldTextFaint, 10), 0);
    EXPECT_EQ (test::countNear (image, label.getSmallestIntegerContainer(), palette().fieldTextMuted, 3), 0);
    EXPECT_GT (test::countNear (image, value.getSmallestIntegerContainer(), palette().fieldTextMuted, 10), 0);
}

TEST_P (PlotDrawing, ResetZoomChipSitsInTheLowerRightCorner)
{
    const juce::Rectangle<float> area (0.0f, 0.0f, 400.0f, 200.0f);
    // The 76 x 18 chip stands 8 px from the right edge and 20 px from the bottom: 400 - 8 - 76 =
    // 316 and 200 - 20 - 18 = 162.
    EXPECT_EQ (resetZoomChipBounds (area), juce::Rectangle<float> (316.0f, 162.0f, 76.0f, 18.0f));

    const auto image = test::paintImage (400, 200, black, [&] (juce::Graphics& g) { drawResetZoomChip (g, area); });
    // The ink must fill exactly the reported bounds, so the area for clicks and the drawn chip
    // cannot drift apart.
    EXPECT_EQ (test::inkBounds (image, black, 0), juce::Rectangle<int> (316, 162, 76, 18));
    EXPECT_EQ (image.getPixelAt (320, 164), palette().chipFill);
    // The whole caption fits inside the chip's outline, none of it cut short.
    const auto text = test::inkBounds (image, palette().chipFill, 60, { 317, 163, 74, 16 });
    EXPECT_GE (text.getX(), 317);
    EXPECT_LE (text.getRight(), 391);
    // A caption cut short would come out narrower than this.
    EXPECT_GT (text.getWidth(), 64);
    EXPECT_GT (test::countNear (image, { 320, 164, 68, 14 }, palette().fieldText, 60), 0);
}

// The parameterised tests run through this line alone. The theme name becomes part of the test
// name, where GoogleTest accepts letters, digits and underscores, so a theme name with a space
// would not work here.
INSTANTIATE_TEST_SUITE_P (BothThemes, PlotDrawing, ::testing::Values (0, 1),
                          [] (const auto& info) { return themeName (info.param).toStdString(); });

} // namespace
} // namespace quorvel::ui
