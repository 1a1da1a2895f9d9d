#include "engine/ParameterBinder.h"

#include "engine/EqBandParameters.h"
#include "engine/ParameterLayout.h"
#include "engine/SettingsFields.h"

#include "ParameterHost.h"

#include <gtest/gtest.h>

#include <set>

using namespace quorvel;

namespace
{
std::vector<juce::String> fieldIds()
{
    std::vector<juce::String> ids;
    EngineSettings settings;
    forEachParameterField (settings, [&] (const FieldId& id, auto&) { ids.push_back (id.toString()); });
    return ids;
}
} // namespace

TEST (ParameterBinder, EveryParameterFillsExactlyOneField)
{
    const auto ids = fieldIds();
    EXPECT_EQ ((int) ids.size(), numParameters);
    // A set drops duplicates, so equal sizes mean that no id names two fields. The loop below then
    // looks for each host parameter among them.
    EXPECT_EQ (std::set<juce::String> (ids.begin(), ids.end()).size(), ids.size());

    test::ParameterHost host;
    for (auto* parameter : host.getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (parameter)->getParameterID();
        EXPECT_NE (std::find (ids.begin(), ids.end(), id), ids.end()) << id;
    }
}

// The settings' own defaults are what a fresh tree holds, so that DSP set up without a tree starts
// where the plug-in does.
TEST (ParameterBinder, AFreshTreeReadsAsTheDefaultSettings)
{
    test::ParameterHost host;
    ParameterBinder binder (host.parameters);
    EngineSettings read;
    binder.read (read);

    EngineSettings defaults;
    std::vector<float> expected;
    forEachParameterField (defaults, [&] (const FieldId&, auto& field) { expected.push_back (field); });
    size_t i = 0;
    forEachParameterField (read, [&] (const FieldId& id, auto& field) {
        EXPECT_EQ (field, expected[i++]) << id.toString();
    });
}

TEST (ParameterBinder, EachFieldHoldsItsOwnParametersValue)
{
    test::ParameterHost host;
    ParameterBinder binder (host.parameters);

    // Every parameter moved to its top: each field must read its own one, not a neighbour's.
    for (auto* parameter : host.getParameters())
        parameter->setValueNotifyingHost (1.0f);

    EngineSettings read;
    binder.read (read);
    forEachParameterField (read, [&] (const FieldId& id, auto& field) {
        const auto name = id.toString();
        EXPECT_EQ (field, host.parameters.getParameterRange (name).end) << name;
    });

    EXPECT_EQ (read.sound.chain.saturation.drive, 36.0f);
    EXPECT_EQ (read.sound.outputEq.bands[4].slope, 8.0f);
    EXPECT_EQ (read.sound.inputEq.bands[2].frequency, 20000.0f);
}

// The editor's graph and tiles read a band through EqBandParameters: the same raw values, field by
// field, that the binder hands the engine.
TEST (ParameterBinder, EqBandParametersReadEveryBandAsTheBinderDoes)
{
    test::ParameterHost host;
    ParameterBinder binder (host.parameters);

    // A distinct raw value in every band parameter, out of range too, so that no field can pass
    // for another.
    float next = 1.5f;
    for (const auto* side : { parameterIds::inputSide, parameterIds::outputSide })
        for (int b = 0; b < numEqBands; ++b)
            for (const auto* suffix : bandSuffixes)
                host.parameters.getRawParameterValue (makeBandParamId (side, b, suffix))->store (next += 7.25f);

    EngineSettings read;
    binder.read (read);
    for (const auto* side : { parameterIds::inputSide, parameterIds::outputSide })
    {
        const auto& stage = juce::String (side) == parameterIds::inputSide ? read.sound.inputEq : read.sound.outputEq;
        for (int b = 0; b < numEqBands; ++b)
        {
            SCOPED_TRACE (makeBandParamId (side, b, ""));
            const auto c = EqBandParameters (host.parameters, side, b).read();
            const auto& e = stage.bands[(size_t) b];
            EXPECT_EQ (c.on, e.on);
            EXPECT_EQ (c.bypass, e.bypass);
            EXPECT_EQ (c.type, e.type);
            EXPECT_EQ (c.frequency, e.frequency);
            EXPECT_EQ (c.gain, e.gain);
            EXPECT_EQ (c.q, e.q);
            EXPECT_EQ (c.slope, e.slope);
        }
    }
}
