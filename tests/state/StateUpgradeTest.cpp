/*
 * Checks how upgradeState brings older state trees to the current form: Q values are rescaled,
 * missing satTone and noiseLength are added, an out-of-range noiseTone is reset and the earlier
 * root name is replaced. Trees are built by makeTree and results are read by id through valueOf,
 * so most checks do not depend on child order. The eqQScale property tells whether the Q values
 * were already converted. The argument itself must stay unmodified, and a tree with nothing to
 * upgrade must come back as the same shared object.
 */
#include "engine/state/StateUpgrade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace
{
using Params = std::vector<std::pair<const char*, double>>;

// Builds a root with one PARAM child per pair, in the given order. With current set, the root also
// carries eqQScale, so its Q values count as already converted.
juce::ValueTree makeTree (const char* type, const Params& params, bool current = false)
{
    juce::ValueTree tree (type);
    if (current)
        tree.setProperty ("eqQScale", 2, nullptr);
    for (const auto& [id, value] : params)
    {
        juce::ValueTree param ("PARAM");
        param.setProperty ("id", id, nullptr);
        param.setProperty ("value", value, nullptr);
        tree.appendChild (param, nullptr);
    }
    return tree;
}

// An empty result means that no child has the id, which keeps a missing parameter apart from one
// whose value is 0.
std::optional<double> valueOf (const juce::ValueTree& tree, const char* id)
{
    const auto child = tree.getChildWithProperty ("id", id);
    if (! child.isValid())
        return std::nullopt;
    return (double) child.getProperty ("value");
}

// A state already holding every parameter the upgrade adds.
const Params currentParams { { "satTone", 1.5 }, { "noiseLength", 20.0 }, { "noiseTone", 3.0 } };
} // namespace

// Each row lists just the values that matter to it, and parameters left out of expected are not
// checked.
TEST (StateUpgrade, LegacyTreesAndTheirUpgradedForm)
{
    // Both ratios fit (1 + 3c) / (1 + c), with c = 0.3 here and c = 1 below, giving about -3.30
    // and -6.02 dB. A tape state without satCharacter is expected to match the 30 % result.
    const double tapeTone30 = -20.0 * std::log10 (1.9 / 1.3);
    const double tapeTone100 = -20.0 * std::log10 (4.0 / 2.0);

    struct Expected
    {
        const char* id;
        double value;
    };
    // For Q, 15 times the square root of two is about 21.2, hence the cap at 18. For the negative
    // character, c = -1/3 brings the numerator 1 + 3c to zero, so the tone would grow without
    // bound and is held at 12.
    struct Case
    {
        const char* name;
        juce::ValueTree tree;
        std::vector<Expected> expected;
    } cases[] = {
        { "Q scaled by the square root of two", makeTree ("Quorvel", { { "inP2Q", 1.0 }, { "inGain", 1.0 }, { "inP2Freq", 1.0 }, { "intensity", 1.0 } }),
          { { "inP2Q", 1.4142135623730951 }, { "inGain", 1.0 }, { "inP2Freq", 1.0 }, { "intensity", 1.0 } } },
        { "Q capped at 18", makeTree ("Quorvel", { { "outP5Q", 15.0 } }), { { "outP5Q", 18.0 } } },
        { "Q that is not a number becomes 18", makeTree ("Quorvel", { { "inP1Q", std::nan ("") } }), { { "inP1Q", 18.0 } } },
        { "tape without character", makeTree ("Quorvel", { { "satType", 1.0 } }), { { "satTone", tapeTone30 } } },
        { "tape at 100 % character", makeTree ("Quorvel", { { "satType", 1.0 }, { "satCharacter", 100.0 } }),
          { { "satTone", tapeTone100 } } },
        { "type 0.5 counts as tape", makeTree ("Quorvel", { { "satType", 0.5 } }), { { "satTone", tapeTone30 } } },
        { "type 0.49 counts as tube", makeTree ("Quorvel", { { "satType", 0.49 } }), { { "satTone", 0.0 } } },
        { "no type is tube", makeTree ("Quorvel", {}), { { "satTone", 0.0 }, { "noiseLength", 0.0 } } },
        { "a negative character never boosts beyond the tone range",
          makeTree ("Quorvel", { { "satType", 1.0 }, { "satCharacter", -100.0 / 3.0 } }), { { "satTone", 12.0 } } },
        { "noise tone 12 stays", makeTree ("Quorvel", { { "noiseTone", 12.0 } }), { { "noiseTone", 12.0 } } },
        { "noise tone -12 stays", makeTree ("Quorvel", { { "noiseTone", -12.0 } }), { { "noiseTone", -12.0 } } },
        { "noise tone 12.5 is reset", makeTree ("Quorvel", { { "noiseTone", 12.5 } }), { { "noiseTone", 0.0 } } },
        { "noise tone -40 is reset", makeTree ("Quorvel", { { "noiseTone", -40.0 } }), { { "noiseTone", 0.0 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Taken as text because a copied ValueTree shares its data with the original and would
        // change along with it.
        const auto before = c.tree.toXmlString();
        const auto upgraded = quorvel::upgradeState (c.tree);

        EXPECT_EQ (c.tree.toXmlString(), before) << "the argument was modified";
        EXPECT_EQ ((int) upgraded.getProperty ("eqQScale"), 2);
        // The cast above would also accept the string "2", so the stored type is checked
        // separately.
        EXPECT_TRUE (upgraded.getProperty ("eqQScale").isInt());
        for (const auto& e : c.expected)
        {
            SCOPED_TRACE (e.id);
            const auto value = valueOf (upgraded, e.id);
            // Must stop the test here, as the next line dereferences the optional.
            ASSERT_TRUE (value.has_value());
            EXPECT_NEAR (*value, e.value, 1e-12);
        }
    }
}

TEST (StateUpgrade, TapeToneAtThirtyPercentIsTheLevelTapeDriveUsedToLose)
{
    // Calls the single step directly, so no other part of the upgrade can influence the value.
    const auto upgraded = quorvel::migrateSaturationTone (makeTree ("Quorvel", { { "satType", 1.0 } }));
    // The number is written out, independent of the formula used in the table above, and the
    // tolerance matches its four decimals.
    EXPECT_NEAR (*valueOf (upgraded, "satTone"), -3.2962, 1e-4);
}

TEST (StateUpgrade, EarlierRootIsRenamedKeepingPropertiesAndChildOrder)
{
    juce::ValueTree legacy ("Formwright");
    legacy.setProperty ("moduleOrder", "3210", nullptr);
    legacy.setProperty ("presetName", "Old", nullptr);
    legacy.setProperty ("uiScale", 150, nullptr);
    // None of these ids is one that the upgrade knows, so all of them must pass through untouched.
    for (int i = 0; i < 102; ++i)
    {
        juce::ValueTree param ("PARAM");
        param.setProperty ("id", "p" + juce::String (i), nullptr);
        param.setProperty ("value", (double) i, nullptr);
        legacy.appendChild (param, nullptr);
    }

    const auto upgraded = quorvel::upgradeState (legacy);
    EXPECT_EQ (upgraded.getType().toString(), "Quorvel");
    EXPECT_EQ (upgraded.getProperty ("moduleOrder").toString(), "3210");
    EXPECT_EQ (upgraded.getProperty ("presetName").toString(), "Old");
    EXPECT_EQ ((int) upgraded.getProperty ("uiScale"), 150);

    // The 102 children in order, then satTone and noiseLength in the order they were added.
    ASSERT_EQ (upgraded.getNumChildren(), 104);
    for (int i = 0; i < 102; ++i)
        EXPECT_EQ (upgraded.getChild (i).getProperty ("id").toString(), "p" + juce::String (i));
    EXPECT_EQ (upgraded.getChild (102).getProperty ("id").toString(), "satTone");
    EXPECT_EQ (upgraded.getChild (103).getProperty ("id").toString(), "noiseLength");
    // The id is the first property of an added child, the same order as in the children built
    // above.
    EXPECT_EQ (upgraded.getChild (103).getPropertyName (0).toString(), "id");

    // The rename happens in the returned tree only.
    EXPECT_EQ (legacy.getType().toString(), "Formwright");
}

// Both trees are otherwise current, so the root name is the only thing left that could change. The
// first differs from the earlier name just in the case of one letter.
TEST (StateUpgrade, OnlyTheExactEarlierNameIsRenamed)
{
    EXPECT_EQ (quorvel::upgradeState (makeTree ("formwright", currentParams, true)).getType().toString(), "formwright");
    EXPECT_EQ (quorvel::upgradeState (makeTree ("Other", currentParams, true)).getType().toString(), "Other");
}

TEST (StateUpgrade, PresentQScaleOfAnyValueKeepsEveryQ)
{
    auto tree = makeTree ("Quorvel", { { "inP1Q", 2.0 }, { "outP3Q", 17.0 } });
    // Presence alone counts, even of text. If the values were scaled, 2 would become about 2.83
    // and 17 would end at the cap of 18.
    tree.setProperty ("eqQScale", "anything", nullptr);
    const auto upgraded = quorvel::upgradeState (tree);
    EXPECT_EQ (*valueOf (upgraded, "inP1Q"), 2.0);
    EXPECT_EQ (*valueOf (upgraded, "outP3Q"), 17.0);
}

TEST (StateUpgrade, PresentToneAndLengthAreKept)
{
    const auto upgraded = quorvel::upgradeState (
        makeTree ("Quorvel", { { "satType", 1.0 }, { "satTone", 4.0 }, { "noiseLength", -50.0 } }, true));
    EXPECT_EQ (*valueOf (upgraded, "satTone"), 4.0);
    // A length already present is kept as it stands, even a negative one.
    EXPECT_EQ (*valueOf (upgraded, "noiseLength"), -50.0);
    // Still three children, so no second satTone or noiseLength was appended.
    EXPECT_EQ (upgraded.getNumChildren(), 3);
}

TEST (StateUpgrade, CurrentTreeComesBackSharingItsData)
{
    const auto tree = makeTree ("Quorvel", currentParams, true);
    // ValueTree's == compares the shared object and not the contents, so an equal copy would fail
    // here.
    EXPECT_EQ (quorvel::upgradeState (tree), tree);
}

// The two single steps are called directly as well, since each must cope with an invalid tree by
// itself.
TEST (StateUpgrade, InvalidTreeComesBackInvalid)
{
    EXPECT_FALSE (quorvel::upgradeState ({}).isValid());
    EXPECT_FALSE (quorvel::migrateSaturationTone ({}).isValid());
    EXPECT_FALSE (quorvel::addMissingNoiseLength ({}).isValid());
}
