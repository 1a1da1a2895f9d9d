/*
 * Pins down what a host and saved state can see of the plug-in's parameters: ids, order, names,
 * ranges, defaults and how switches hold values. Each test gets its own processor from the Layout
 * fixture, so values written by one test don't reach another. Most tests walk a table of cases and
 * look each parameter up by its id, while the order tests go by position in the processor's list.
 */
#include "engine/ParameterLayout.h"
#include "engine/QuorvelProcessor.h"

#include <gtest/gtest.h>

namespace
{
// Spells the ids out in host order instead of building them with the engine's helpers, so a
// changed helper can't change the expectation with it. The sum is 7 global ids, two EQ sides of 1
// + 5 * 7 = 36, and 20 for the modules: 99.
juce::StringArray expectedIds()
{
    juce::StringArray ids { "inGain", "outGain", "intensity", "autoGain", "bypass", "delta", "ioLink" };
    for (const char* side : { "in", "out" })
    {
        ids.add (juce::String (side) + "EqOn");
        for (int band = 1; band <= 5; ++band)
            for (const char* suffix : { "On", "Byp", "Type", "Freq", "Gain", "Q", "Slope" })
                ids.add (juce::String (side) + "P" + juce::String (band) + suffix);
    }
    ids.addArray ({ "noiseOn", "noiseType", "noiseLevel", "noiseTone", "noiseAttack", "noiseLength", "noiseWidth",
                    "satOn", "satType", "satDrive", "satCharacter", "satMix", "satTone", "crushOn", "crushAmount",
                    "crushBalance", "crushFilter", "trOn", "trAttack", "trRelease" });
    return ids;
}

struct Layout : ::testing::Test
{
    QuorvelProcessor processor;

    // Returns a reference so that cases can use the parameter directly. An unknown id throws,
    // which GoogleTest reports as a failure of that test instead of a null dereference.
    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        auto* p = processor.getParameterTree().getParameter (id);
        if (p == nullptr)
            throw std::runtime_error (("no parameter " + id).toStdString());
        return *p;
    }
};
} // namespace

TEST_F (Layout, NinetyNineUniqueIdsInHostOrderWithVersionHintOne)
{
    const auto ids = expectedIds();
    ASSERT_EQ (ids.size(), quorvel::numParameters);

    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), 99);
    // Position is compared as well as id, so adding, removing or moving a parameter anywhere in
    // the list fails here.
    for (int i = 0; i < parameters.size(); ++i)
    {
        // The processor's list holds a base type without an id, hence the cast.
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[i]);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->getParameterID(), ids[i]) << "position " << i;
        EXPECT_EQ (withId->getVersionHint(), 1);
        EXPECT_TRUE (withId->getLabel().isEmpty());
    }
}

TEST_F (Layout, BandPositionsFollowTheFormula)
{
    const auto& parameters = processor.getParameters();
    const auto idAt = [&] (int index)
    { return dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[index])->getParameterID(); };

    EXPECT_EQ (idAt (7), "inEqOn");
    EXPECT_EQ (idAt (43), "outEqOn");
    EXPECT_EQ (idAt (79), "noiseOn");
    EXPECT_EQ (idAt (98), "trRelease");
    for (int n = 1; n <= 5; ++n)
        for (int k = 0; k < 7; ++k)
        {
            // Each side's switch is followed by its bands, seven parameters apiece. In band 3,
            // Freq has k = 3, so it sits at 8 + 14 + 3 = 25 on the input side and 36 places later,
            // at 61, on the output side.
            EXPECT_EQ (idAt (8 + 7 * (n - 1) + k), quorvel::makeBandParamId ("in", n - 1, quorvel::bandSuffixes[k]));
            EXPECT_EQ (idAt (44 + 7 * (n - 1) + k), quorvel::makeBandParamId ("out", n - 1, quorvel::bandSuffixes[k]));
        }
}

TEST_F (Layout, IdHelpersAndDisplayNames)
{
    // The helper takes a band index from 0, while the id counts from 1, so index 4 gives P5.
    EXPECT_EQ (quorvel::makeBandParamId ("out", 4, "Slope"), "outP5Slope");
    EXPECT_EQ (quorvel::makeBandParamId ("in", 2, "Freq"), "inP3Freq");
    EXPECT_EQ (quorvel::eqOnParamId ("in"), "inEqOn");

    struct Case
    {
        const char* id;
        const char* name;
    } cases[] = {
        { "inP3Freq", "In EQ 3 Frequency" }, { "outP1Byp", "Out EQ 1 Bypass" }, { "inEqOn", "In EQ On" },
        { "outEqOn", "Out EQ On" },          { "noiseLength", "Noise Release" }, { "ioLink", "Link In/Out" },
        { "crushBalance", "Crusher Rate/Bits" },
    };
    // The length limit of 256 is far above these names, so none is cut short. The id and the shown
    // name may differ, as noiseLength and Noise Release do.
    for (const auto& c : cases)
        EXPECT_EQ (parameter (c.id).getName (256), c.name) << c.id;
}

TEST_F (Layout, RangesMapAsTheControlsExpect)
{
    struct Case
    {
        const char* id;
        float normalised;
        float value;
        float tolerance;
    } cases[] = {
        { "noiseLevel", 0.0f, -80.0f, 1e-4f },      { "noiseLevel", 0.5f, 0.0f, 1e-3f },
        { "noiseLevel", 1.0f, 18.0f, 1e-4f },       { "noiseLevel", 0.25f, -14.69f, 0.01f },
        { "noiseLevel", 0.28701f, -12.0f, 0.005f }, { "inP1Freq", 0.5f, 632.456f, 0.01f },
        { "inP1Freq", 0.56632f, 1000.0f, 0.05f },   { "outP5Q", 0.44341f, 1.0f, 1e-4f },
        { "noiseAttack", 0.37051f, 1.0f, 1e-4f },   { "inP1Freq", 0.0f, 20.0f, 1e-3f },
        { "inP1Freq", 1.0f, 20000.0f, 0.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " at " + juce::String (c.normalised));
        EXPECT_NEAR (parameter (c.id).convertFrom0to1 (c.normalised), c.value, c.tolerance);
    }

    // Frequencies, Q and attack never snap.
    EXPECT_NEAR (parameter ("inP2Freq").convertFrom0to1 (parameter ("inP2Freq").convertTo0to1 (1234.567f)), 1234.567f, 0.01f);
    // In JUCE's NormalisableRange an interval of 0 means a continuous range.
    EXPECT_EQ (parameter ("inP2Q").getNormalisableRange().interval, 0.0f);
    EXPECT_EQ (parameter ("noiseAttack").getNormalisableRange().interval, 0.0f);
}

// The logarithm of 0 is minus infinity and that of a negative number is NaN, so the input has to
// be limited first. The test asks for a finite result from 0 to 1 and leaves open which value a
// NaN maps to.
TEST_F (Layout, LogRangeClampsBeforeTheLogarithm)
{
    auto& frequency = parameter ("inP1Freq");
    for (const float v : { -5.0f, 0.0f, std::numeric_limits<float>::quiet_NaN(), 1.0e9f })
    {
        const float n = frequency.convertTo0to1 (v);
        EXPECT_TRUE (std::isfinite (n)) << v;
        EXPECT_GE (n, 0.0f);
        EXPECT_LE (n, 1.0f);
    }
}

TEST_F (Layout, Defaults)
{
    struct Case
    {
        const char* id;
        float value;
    } cases[] = {
        { "inGain", 0.0f },       { "intensity", 100.0f }, { "autoGain", 1.0f },  { "bypass", 0.0f },
        { "inEqOn", 1.0f },       { "outEqOn", 1.0f },     { "inP1On", 0.0f },    { "outP4Type", 2.0f },
        { "inP5Freq", 1000.0f },  { "outP2Gain", 0.0f },   { "inP3Q", 1.0f },     { "outP1Slope", 1.0f },
        { "noiseOn", 0.0f },      { "noiseLevel", -12.0f }, { "noiseAttack", 1.0f }, { "noiseWidth", 50.0f },
        { "satOn", 0.0f },        { "satDrive", 6.0f },    { "satCharacter", 30.0f }, { "satMix", 100.0f },
        { "crushOn", 0.0f },      { "crushAmount", 50.0f }, { "crushBalance", 50.0f }, { "trOn", 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        // The raw value is in the parameter's own unit, not normalised: 1000 is hertz, and for a
        // choice such as outP4Type, 2 is the index of the entry.
        EXPECT_NEAR (processor.getParameterTree().getRawParameterValue (c.id)->load(), c.value, 1e-3f);
    }
}

// The threshold is 0.5 and counts as on. The parameter's own value, the raw value in the tree and
// the text must all agree, so that neither the host nor the DSP sees something like 0.88.
TEST_F (Layout, SwitchesHoldOnlyOffOrOnWhateverTheHostWrites)
{
    struct Case
    {
        float written, held;
    } cases[] = { { 0.88f, 1.0f }, { 0.3f, 0.0f }, { 0.5f, 1.0f }, { 0.49f, 0.0f }, { 1.0f, 1.0f }, { 0.0f, 0.0f } };

    int switches = 0;
    for (auto* p : processor.getParameterTree().processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        // Choices and continuous parameters are passed over, and the count after the loop proves
        // that the switches were really visited.
        if (dynamic_cast<juce::AudioParameterBool*> (p) == nullptr || ranged == nullptr)
            continue;
        ++switches;
        SCOPED_TRACE (ranged->paramID);
        for (const auto& c : cases)
        {
            p->setValueNotifyingHost (c.written);
            EXPECT_EQ (p->getValue(), c.held) << c.written;
            EXPECT_EQ (processor.getParameterTree().getRawParameterValue (ranged->paramID)->load(), c.held) << c.written;
            EXPECT_EQ (p->getText (p->getValue(), 8), c.held > 0.5f ? "On" : "Off");
        }
    }
    // Four global switches, two for the EQs, On and Byp for ten bands, and four module switches: 4
    // + 2 + 20 + 4 = 30.
    EXPECT_EQ (switches, 30);

    // Choices keep the framework's own rounding to their nearest step.
    auto& type = parameter ("noiseType");
    // Steps are a third apart, so 0.4 * 3 = 1.2 rounds to index 1, which is 1/3 normalised.
    type.setValueNotifyingHost (0.4f);
    EXPECT_FLOAT_EQ (type.getValue(), 1.0f / 3.0f);
    EXPECT_EQ (processor.getParameterTree().getRawParameterValue ("noiseType")->load(), 1.0f);
}
