/*
 * Puts out-of-range values into one band and checks that the equaliser, the graph and the tile all
 * work with the same clamped band. The raw values pass through the ParameterBinder into
 * EngineSettings and on to an EqStage, whose band is compared with literal numbers. The graph is
 * then held to the engine's settings, and both graph and tile to its response.
 */
#include "UiTestSupport.h"

#include "engine/ParameterBinder.h"
#include "engine/ParameterLayout.h"
#include "engine/QuorvelProcessor.h"
#include "engine/dsp/EqStage.h"
#include "ui/look/Palette.h"
#include "ui/graph/BandResponse.h"
#include "ui/rack/EqEnd.h"
#include "ui/graph/FilterGraph.h"

#include <gtest/gtest.h>

namespace quorvel::ui
{
namespace
{
namespace ids = quorvel::parameterIds;

// Raw band values outside what the parameters give, written where the engine reads them: the EQ graph,
// the EQ tile and the equaliser itself must all see the same band, with the equaliser's clamps.
TEST (EqBandAgreement, TheGraphTheTileAndTheEngineSeeTheSameClampedBand)
{
    struct Case
    {
        const char* name;
        float type, frequency, gain, q, slope;
        // What the engine should make of the raw values: type, frequency, gain, Q and slope.
        EqBandSettings seen;
    };
    // Type is held to 0 to 5 and slope to 0 to 8, while the frequency ends at 0.45 * 48000 = 21600
    // Hz. Gain 40 and Q 50 come through unchanged, so no reader may clamp them on its own.
    const Case cases[] = {
        { "type past High Cut, slope past 96 dB/oct", 7.0f, 1000.0f, 0.0f, 0.7f, 12.0f, { 5, 1000.0f, 0.0f, 0.7f, 8 } },
        { "type below Low Cut, slope below 6 dB/oct", -2.0f, 200.0f, 0.0f, 0.7f, -3.0f, { 0, 200.0f, 0.0f, 0.7f, 0 } },
        { "frequency below 10 Hz", 0.0f, 3.0f, 0.0f, 1.0f, 4.0f, { 0, 10.0f, 0.0f, 1.0f, 4 } },
        { "frequency past 45 % of 48 kHz", 2.0f, 30000.0f, 9.0f, 2.0f, 1.0f, { 2, 21600.0f, 9.0f, 2.0f, 1 } },
        { "gain and Q past their ranges", 2.0f, 1000.0f, 40.0f, 50.0f, 1.0f, { 2, 1000.0f, 40.0f, 50.0f, 1 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        QuorvelProcessor processor;
        auto& tree = processor.getParameterTree();
        auto* on = tree.getParameter (makeBandParamId (ids::inputSide, 1, ids::bandOn));
        on->setValueNotifyingHost (1.0f);
        const std::pair<const char*, float> raw[] = { { ids::bandType, c.type }, { ids::bandFrequency, c.frequency },
                                                      { ids::bandGain, c.gain }, { ids::bandQ, c.q },
                                                      { ids::bandSlope, c.slope } };
        // setValueNotifyingHost() takes a normalised value from 0 to 1 and cannot express these
        // numbers, so they are stored straight into the atomics.
        for (const auto& [suffix, value] : raw)
            tree.getRawParameterValue (makeBandParamId (ids::inputSide, 1, suffix))->store (value);

        ParameterBinder binder (tree);
        EngineSettings settings;
        binder.read (settings);
        EqStage stage;
        stage.setSettings (settings.sound.inputEq);
        // The sample rate sets the upper frequency limit, so the stage must run at the rate the
        // displayed responses are calculated for.
        stage.prepare ({ BandResponse::sampleRate, 64, 2 });
        const auto& engine = stage.getBand (1).settings;
        EXPECT_EQ (engine.type, c.seen.type);
        EXPECT_FLOAT_EQ (engine.frequency, c.seen.frequency);
        EXPECT_EQ (engine.gainDb, c.seen.gainDb);
        EXPECT_FLOAT_EQ (engine.q, c.seen.q);
        EXPECT_EQ (engine.slope, c.seen.slope);

        // Direct stores notify no listener; the graph and the tile are built after them and so
        // start from the new values.
        FilterGraph graph (tree, ids::inputSide, palette().accentGrey, processor.getEqTap());
        const auto shown = graph.bandValues (1);
        EXPECT_EQ (shown.type, engine.type);
        EXPECT_EQ (shown.frequency, engine.frequency);
        EXPECT_EQ (shown.gainDb, engine.gainDb);
        EXPECT_EQ (shown.q, engine.q);
        EXPECT_EQ (shown.slope, engine.slope);

        EqEnd tile (tree, ids::inputSide, 4, "EQ In");
        // 12 Hz lies close to the lower limit of 10 Hz, where a cut left at 3 Hz would give a
        // clearly different level.
        for (const float hz : { 12.0f, 100.0f, 1000.0f, 15000.0f })
        {
            SCOPED_TRACE (hz);
            const float db = bandResponseDb (engine, BandResponse::sampleRate, hz);
            EXPECT_NEAR (graph.responseAt (hz), db, 1e-3f);
            EXPECT_NEAR (tile.responseAt (hz), db, 1e-3f);
        }
    }
}

} // namespace
} // namespace quorvel::ui
