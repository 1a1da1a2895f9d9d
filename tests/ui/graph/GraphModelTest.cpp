#include "TestProcessor.h"
#include "UiTestSupport.h"

#include "engine/ParameterIds.h"
#include "engine/QuorvelProcessor.h"
#include "ui/graph/GraphModel.h"

#include <gtest/gtest.h>

namespace quorvel::ui
{
namespace
{
namespace ids = quorvel::parameterIds;

constexpr int bell = 2, highCut = 5;

/** One side's bands of a real processor, set as the host would. */
struct Side
{
    Side (QuorvelProcessor& p, const char* side) : processor (p), prefix (side), model (p.getParameterTree(), side)
    {
        for (int b = 0; b < 5; ++b)
            set (b, ids::bandOn, 0.0f);
    }

    void set (int band, const char* suffix, float value)
    {
        auto* p = processor.getParameterTree().getParameter (makeBandParamId (prefix, band, suffix));
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    void addBell (int band, float hz, float db, bool bypassed = false)
    {
        set (band, ids::bandType, (float) bell);
        set (band, ids::bandFrequency, hz);
        set (band, ids::bandGain, db);
        set (band, ids::bandBypass, bypassed ? 1.0f : 0.0f);
        set (band, ids::bandOn, 1.0f);
    }

    QuorvelProcessor& processor;
    const char* prefix;
    GraphModel model;
};

BandSet bandsOf (std::initializer_list<int> bands)
{
    BandSet s;
    for (int b : bands)
        s.set ((size_t) b);
    return s;
}

TEST (GraphModel, TheSelectionKeepsOnlyBandsThatAreOn)
{
    QuorvelProcessor processor;
    Side in (processor, "in");
    in.addBell (0, 100.0f, 3.0f);
    in.addBell (2, 1000.0f, -3.0f);
    in.addBell (4, 8000.0f, 6.0f);
    in.model.noticeParameterChanges();

    // Shift-click from band 0 to band 4 takes the active bands between them, not the empty slots.
    in.model.select (0, false);
    in.model.extendSelectionTo (4);
    EXPECT_EQ (in.model.selection(), bandsOf ({ 0, 2, 4 }));
    EXPECT_EQ (in.model.singleSelectedBand(), -1);

    // Nothing moved: the selection stays as it is.
    EXPECT_FALSE (in.model.noticeParameterChanges());
    EXPECT_EQ (in.model.selection(), bandsOf ({ 0, 2, 4 }));

    // The host switches a selected band off: the selection drops it.
    in.set (2, ids::bandOn, 0.0f);
    EXPECT_TRUE (in.model.noticeParameterChanges());
    EXPECT_EQ (in.model.selection(), bandsOf ({ 0, 4 }));

    // Removing one band deselects that band alone, and leaves it neither on nor bypassed.
    in.set (4, ids::bandBypass, 1.0f);
    in.model.removeBand (4);
    EXPECT_EQ (in.model.selection(), bandsOf ({ 0 }));
    EXPECT_FALSE (in.model.isBandOn (4));
    EXPECT_FALSE (in.model.isBandBypassed (4));
    EXPECT_EQ (in.model.singleSelectedBand(), 0);

    // A single selected band that is off counts as no single band.
    in.model.select (1, false);
    EXPECT_EQ (in.model.singleSelectedBand(), -1);
}

TEST (GraphModel, APastedBandLandsInTheOtherSidesFirstFreeSlotAloneSelected)
{
    bandClipboard().reset();
    QuorvelProcessor processor;
    Side in (processor, "in"), out (processor, "out");
    in.addBell (3, 2500.0f, -4.5f, true);
    out.addBell (0, 80.0f, 2.0f);
    out.addBell (2, 300.0f, 1.0f);
    out.model.select (2, false);

    EXPECT_EQ (out.model.pasteBand(), -1) << "an empty clipboard pastes nothing";
    EXPECT_EQ (out.model.selection(), bandsOf ({ 2 }));

    in.model.copyBand (3);
    ASSERT_EQ (out.model.pasteBand(), 1);
    const auto pasted = out.model.bandValues (1);
    EXPECT_EQ (pasted.type, bell);
    EXPECT_NEAR (pasted.frequency, 2500.0f, 1.0f);
    EXPECT_NEAR (pasted.gainDb, -4.5f, 0.01f);
    EXPECT_TRUE (out.model.isBandBypassed (1)) << "the bypass travels with the band";
    EXPECT_EQ (out.model.selection(), bandsOf ({ 1 }));

    // With all five on, neither a paste nor an add touches a band or the selection.
    out.addBell (3, 5000.0f, 0.0f);
    out.addBell (4, 9000.0f, 0.0f);
    const auto before = out.model.bandValues (4);
    EXPECT_EQ (out.model.pasteBand(), -1);
    EXPECT_EQ (out.model.addBand ({ highCut, 12000.0f, 0.0f, 0.7f, 2 }), -1);
    EXPECT_EQ (out.model.selection(), bandsOf ({ 1 }));
    EXPECT_EQ (out.model.bandValues (4).frequency, before.frequency);
    EXPECT_EQ (out.model.bandValues (4).type, bell);
}

TEST (GraphModel, AMoveWritesOnlyTheSelectedBandsAndOnlyInsideTheirGestures)
{
    QuorvelProcessor processor;
    Side in (processor, "in");
    in.addBell (0, 100.0f, 0.0f);
    in.addBell (1, 1000.0f, 0.0f);
    test::HostLog log;
    processor.addListener (&log);

    in.model.select (1, false);
    in.model.beginMove();
    in.model.moveSelection (1.0f, 0.0f, true);
    in.model.endMove();
    in.model.endMove(); // a second end closes nothing more
    processor.removeListener (&log);

    EXPECT_NEAR (in.model.bandValues (1).frequency, 2000.0f, 2.0f);
    EXPECT_NEAR (in.model.bandValues (0).frequency, 100.0f, 0.01f);
    // Freq, Gain and Q open, the frequency written, the three closed.
    EXPECT_EQ (log.sequence(), "begin begin begin value end end end");
}

} // namespace
} // namespace quorvel::ui
