/*
 * Checks the rack's geometry as plain numbers, without building a component: the parts of a
 * column, the tiles and slots, the drag order, the gaps between drawn columns, the course of a
 * slide and the scale of the EQ curve. The slots from layoutRack feed the drag tests, so a change
 * to the tile or slot widths shifts their expected values too.
 */
#include "ui/rack/ColumnLayout.h"
#include "ui/rack/RackLayout.h"
#include "ui/rack/RackMotion.h"
#include "ui/rack/EqEndPlot.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvel::ui
{
namespace
{
using R = juce::Rectangle<int>;

// The body is the column less 8 px at each side, 36 above and 12 below: 156 - 48 = 108. Sliders
// are 26 px high and centred in their rows, rounding down: rows of 27 give an offset of 0, rows of
// 30 one of 2. Three sliders get rows of 32 instead of 36, so their block starts at 36 + 6 = 42
// and the first slider at 45.
TEST (ColumnLayout, PlacesPillBodyKnobsAndSliderRows)
{
    struct Case
    {
        const char* name;
        int w, h, n;
        bool allKnobs;
        R pill, body;
        std::vector<R> controls;
    } cases[] = {
        { "noise: one knob, four sliders in 27 px rows", 192, 156, 5, false, { 5, 0, 182, 30 }, { 8, 36, 176, 108 },
          { { 8, 36, 80, 108 }, { 100, 36, 80, 26 }, { 100, 63, 80, 26 }, { 100, 90, 80, 26 }, { 100, 117, 80, 26 } } },
        { "saturation: three sliders in a centred 96 px block", 192, 156, 4, false, { 5, 0, 182, 30 }, { 8, 36, 176, 108 },
          { { 8, 36, 80, 108 }, { 100, 45, 80, 26 }, { 100, 77, 80, 26 }, { 100, 109, 80, 26 } } },
        { "transient: two knobs side by side", 192, 156, 2, true, { 5, 0, 182, 30 }, { 8, 36, 176, 108 },
          { { 8, 36, 88, 108 }, { 96, 36, 88, 108 } } },
        { "three knobs share 184 px, the last pixel empty", 200, 156, 3, true, { 5, 0, 190, 30 }, { 8, 36, 184, 108 },
          { { 8, 36, 61, 108 }, { 69, 36, 61, 108 }, { 130, 36, 61, 108 } } },
        { "body of 120 px: rows of 30, sliders 2 px below their row tops", 192, 168, 5, false, { 5, 0, 182, 30 },
          { 8, 36, 176, 120 },
          { { 8, 36, 80, 120 }, { 100, 38, 80, 26 }, { 100, 68, 80, 26 }, { 100, 98, 80, 26 }, { 100, 128, 80, 26 } } },
        { "a lone knob takes the whole body", 192, 156, 1, false, { 5, 0, 182, 30 }, { 8, 36, 176, 108 },
          { { 8, 36, 176, 108 } } },
        { "all knobs with no controls lays out nothing", 192, 156, 0, true, { 5, 0, 182, 30 }, { 8, 36, 176, 108 }, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto layout = layoutColumn (c.w, c.h, c.n, c.allKnobs);
        EXPECT_EQ (layout.pill, c.pill);
        EXPECT_EQ (layout.body, c.body);
        EXPECT_EQ (layout.controls, c.controls);
    }

    // Widths that would turn negative end at 0: 6 - 10 for the pill and 6 - 16 for the body.
    const auto tiny = layoutColumn (6, 20, 2, false);
    EXPECT_EQ (tiny.pill, R (5, 0, 0, 20));
    EXPECT_EQ (tiny.body, R (8, 24, 0, 0));
    for (const auto& r : tiny.controls)
        EXPECT_EQ (r.getWidth(), 0) << "a column too narrow for its controls gives them no width";
}

// Each end tile takes 104 px and the slots share the rest: (976 - 208) / 4 = 192. At 979 px the
// division leaves 3, so the last slot gets 195; at 150 px the right tile is cut to the 46 px left
// over.
TEST (RackLayout, TilesAtTheEndsAndFourSlotsBetween)
{
    struct Case
    {
        const char* name;
        int w;
        R left, right;
        std::array<int, 4> x, widths;
    } cases[] = {
        { "the editor at 100 %", 976, { 0, 0, 104, 156 }, { 872, 0, 104, 156 }, { 104, 296, 488, 680 }, { 192, 192, 192, 192 } },
        { "500 px: slots of 73", 500, { 0, 0, 104, 156 }, { 396, 0, 104, 156 }, { 104, 177, 250, 323 }, { 73, 73, 73, 73 } },
        { "150 px: no room for slots", 150, { 0, 0, 104, 156 }, { 104, 0, 46, 156 }, { 104, 104, 104, 104 }, { 0, 0, 0, 0 } },
        { "979 px: the last slot takes the rest", 979, { 0, 0, 104, 156 }, { 875, 0, 104, 156 }, { 104, 296, 488, 680 }, { 192, 192, 192, 195 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto layout = layoutRack (c.w, 156);
        EXPECT_EQ (layout.leftTile, c.left);
        EXPECT_EQ (layout.rightTile, c.right);
        for (size_t k = 0; k < 4; ++k)
        {
            EXPECT_EQ (layout.slots[k].getX(), c.x[k]) << "slot " << k;
            EXPECT_EQ (layout.slots[k].getWidth(), c.widths[k]) << "slot " << k;
            EXPECT_EQ (layout.slots[k].getHeight(), 156);
        }
    }
}

// The target is the last slot whose left edge, 104, 296, 488 or 680, the centre has reached, so
// 295.9 stays at place 0 and 296 counts as place 1. The module is then taken out and put in at
// that place: 2 moved to place 1 makes 0, 2, 1, 3.
TEST (RackLayout, OnlyTheDraggedCentreDecidesThePreviewOrder)
{
    const auto slots = layoutRack (976, 156).slots;
    struct Case
    {
        const char* name;
        int module;
        float centre;
        ModuleOrder expected;
    } cases[] = {
        { "noise at home", 0, 200.0f, { 0, 1, 2, 3 } },
        { "noise's centre just short of the second slot", 0, 295.9f, { 0, 1, 2, 3 } },
        { "noise's centre on the second slot's edge", 0, 296.0f, { 1, 0, 2, 3 } },
        { "noise's centre past the third slot's edge", 0, 489.0f, { 1, 2, 0, 3 } },
        { "noise at the far right", 0, 784.0f, { 1, 2, 3, 0 } },
        { "transient dragged to the front", 3, 150.0f, { 3, 0, 1, 2 } },
        { "crusher into the second place", 2, 390.0f, { 0, 2, 1, 3 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (previewOrder (defaultModuleOrder, c.module, dragTargetPosition (slots, c.centre)), c.expected);
    }

    // Modules are given by number, not place: 1 sits last here, and moving it to the front leaves
    // 2, 0, 3 in their order.
    EXPECT_EQ (previewOrder ({ 2, 0, 3, 1 }, 1, 0), (ModuleOrder { 1, 2, 0, 3 }));
}

// The left edge may run from the first slot's 104 to 872 - 192 = 680, where the column's right
// side meets the last slot's end.
TEST (RackLayout, DraggedColumnStaysInsideTheSlots)
{
    const auto slots = layoutRack (976, 156).slots;
    EXPECT_EQ (clampDragX (slots, 40.0f, 192), 104.0f);
    EXPECT_EQ (clampDragX (slots, 300.5f, 192), 300.5f);
    EXPECT_EQ (clampDragX (slots, 900.0f, 192), 680.0f);
}

TEST (RackLayout, HolesAreTheGapsBetweenTheDrawnColumns)
{
    // The noise column lifted 50 px right of its slot, the saturation column halfway into its place.
    const std::array<Span, 4> spans { { { 154, 346 }, { 200, 392 }, { 488, 680 }, { 680, 872 } } };
    // The first two spans overlap and count as one from 154 to 392, so there is no hole between
    // them.
    const auto holes = rackHoles (spans, 104.0f, 872.0f);
    ASSERT_EQ (holes.size(), 2u);
    EXPECT_EQ (holes[0].start, 104.0f);
    EXPECT_EQ (holes[0].end, 154.0f);
    EXPECT_EQ (holes[1].start, 392.0f);
    EXPECT_EQ (holes[1].end, 488.0f);

    const std::array<Span, 4> home { { { 104, 296 }, { 296, 488 }, { 488, 680 }, { 680.5f, 872 } } };
    EXPECT_TRUE (rackHoles (home, 104.0f, 872.0f).empty()) << "gaps under 1 px are no holes";
}

// Halfway, at 140 ms, the slide has covered 1 - 0.5^3 = 0.875 of its way, 100 + 168 = 268, and the
// lift is the remaining 0.125. Times below 0 or above 280 hold the end values.
TEST (RackMotion, SlidesEaseOutOver280MsAndTheLiftSinksWithThem)
{
    struct Case
    {
        double ms;
        float x, lift;
    } cases[] = {
        { -5.0, 100.0f, 1.0f },
        { 0.0, 100.0f, 1.0f },
        { 140.0, 100.0f + 192.0f * 0.875f, 0.125f },
        { 280.0, 292.0f, 0.0f },
        { 1000.0, 292.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.ms);
        EXPECT_NEAR (rackSlideX (100.0f, 292.0f, c.ms), c.x, 1e-3f);
        EXPECT_NEAR (rackLiftAmount (c.ms), c.lift, 1e-6f);
    }
    EXPECT_EQ (rackSlideX (100.0f, 292.0f, 280.0), 292.0f) << "a slide ends exactly on its slot";
}

// Half the height is (150 - 72) / 2 = 39, and the zero line lies that far below y 56, at 95.
// Frequencies run from 20 Hz to 20 kHz on a log scale, so index 48 of 96 gives 20 * sqrt (1000) =
// 632.456.
TEST (EqEndPlot, GeometryAndTanhScale)
{
    const auto p = eqEndPlot (120, 150);
    EXPECT_EQ (p.halfHeight, 39.0f);
    EXPECT_EQ (p.zeroY, 95.0f);
    EXPECT_EQ (p.width, 96.0f);
    EXPECT_EQ (p.points, 96);
    EXPECT_NEAR (p.frequencyAt (0), 20.0f, 1e-3f);
    EXPECT_NEAR (p.frequencyAt (48), 632.456f, 0.01f);
    EXPECT_NEAR (p.frequencyAt (96), 20000.0f, 0.5f);

    // A gain moves the curve by tanh (dB / 12) of the half height: 12 dB gives tanh (1) = 0.7616.
    // This also keeps extreme gains within the plot, from y 56 to 134.
    EXPECT_NEAR (p.yFor (12.0f), 95.0f - 0.7616f * 39.0f, 0.01f);
    EXPECT_NEAR (p.yFor (-24.0f), 95.0f + 0.9640f * 39.0f, 0.01f);
    EXPECT_GE (p.yFor (200.0f), 95.0f - 39.0f);
    EXPECT_LE (p.yFor (-200.0f), 95.0f + 39.0f);

    // The curve lies flat until the tile is more than 72 px high.
    for (const int h : { 0, 40, 60, 72 })
        EXPECT_EQ (eqEndPlot (104, h).halfHeight, 0.0f) << h;
    EXPECT_EQ (eqEndPlot (104, 156).halfHeight, 42.0f);
    // The curve is 24 px narrower than the tile, as in 120 - 24 = 96, so a 20 px tile leaves it no
    // points.
    EXPECT_EQ (eqEndPlot (20, 156).points, 0) << "no room for a curve";
}

} // namespace
} // namespace quorvel::ui
