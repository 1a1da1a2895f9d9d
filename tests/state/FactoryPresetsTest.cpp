/*
 * Checks the presets embedded in the binary at three levels: lookup by resource name, the form of
 * their text, and the state a processor has after loading them. The tables of expected file names
 * and settings are matched to getFactoryPresets by index, so a preset that is added or moved needs
 * the same change in both. The last test loads each preset into two processors, once as it is and
 * once without its obsolete children, and compares the results.
 */
#include "TemporaryHome.h"

#include "engine/state/DefaultPreset.h"
#include "engine/state/FactoryPresets.h"
#include "engine/QuorvelProcessor.h"
#include "engine/state/StateText.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

namespace
{
// The name hash of the named-resource lookup: h = 31 h + c over the name's bytes taken as signed.
juce::uint32 resourceHash (const char* name)
{
    // For "ab" h becomes 97, then 31 * 97 + 98 = 3105. Unsigned arithmetic wraps on longer names,
    // which is well defined.
    juce::uint32 h = 0;
    for (; *name != 0; ++name)
        h = 31u * h + (juce::uint32) (juce::int32) (signed char) *name;
    return h;
}
} // namespace

TEST (FactoryPresets, NamedLookupFindsTheSixPresetsAndNothingElse)
{
    const auto presets = quorvel::getFactoryPresets();
    // Fatal on purpose, because the loop below indexes the six file names by the number of
    // presets.
    ASSERT_EQ (presets.size(), 6u);

    const char* fileNames[] = { "Clap - Grit.quorvelpreset",          "Hi hat - Clean color.quorvelpreset",
                                "Hi hat - Soft.quorvelpreset",        "Open hat - Softened.quorvelpreset",
                                "Perc - Different feeling.quorvelpreset", "Shaker - Darken.quorvelpreset" };
    for (size_t i = 0; i < presets.size(); ++i)
    {
        SCOPED_TRACE (presets[i].resourceName);
        EXPECT_STREQ (presets[i].fileName, fileNames[i]);
        // Starts at a value no lookup reports, so a call that leaves the size unwritten is
        // noticed.
        int size = -1;
        EXPECT_EQ (BinaryData::getNamedResource (quorvel::factoryPresetNames[i], size), presets[i].data);
        EXPECT_GT (size, 1000);
        // Comparing with the earlier names only covers each pair once, 15 pairs for six presets.
        // Two names with the same hash could not be told apart by hash alone.
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE (resourceHash (quorvel::factoryPresetNames[i]), resourceHash (quorvel::factoryPresetNames[j]));
    }

    // The list includes a preset's file name, because the lookup goes by resource name and must
    // not accept the other one.
    for (const char* other : { "ArchivoRegular_ttf", "ArchivoSemiExpandedMedium_ttf", "ArchivoExpandedMedium_ttf",
                               "cassette_flac", "old_cassette_flac", "", "Clap - Grit.quorvelpreset" })
    {
        SCOPED_TRACE (other);
        int size = -1;
        EXPECT_EQ (BinaryData::getNamedResource (other, size), nullptr);
        EXPECT_EQ (size, 0);
        EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename (other), nullptr);
    }

    int size = -1;
    // A null name is treated like an unknown one: null data and size 0.
    EXPECT_EQ (BinaryData::getNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);
}

TEST (FactoryPresets, EachIsPresetTextFromDeclarationToClosingTag)
{
    for (const auto& preset : quorvel::getFactoryPresets())
    {
        SCOPED_TRACE (preset.fileName);
        // The size is passed along, so the conversion does not depend on a terminating zero in the
        // data.
        const juce::String text = juce::String::fromUTF8 (preset.data, preset.size);
        EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Quorvel "));
        EXPECT_TRUE (text.endsWith ("</Quorvel>\r\n"));
        // Once the CR LF pairs are removed, any CR or LF left over stood alone: "a\r\nb\n" would
        // leave "ab\n".
        EXPECT_FALSE (text.replace ("\r\n", "").containsAnyOf ("\r\n")) << "every line ends in CR LF";

        const auto tree = quorvel::parseStateTree (text);
        // The name stored inside a preset must match its file name without the extension.
        EXPECT_EQ (tree.getProperty ("presetName").toString() + ".quorvelpreset", preset.fileName);
        EXPECT_EQ ((int) tree.getProperty ("eqQScale"), 2);
        EXPECT_FALSE (tree.hasProperty ("uiScale"));
        // The 3 stands for the obsolete children that the loading test removes by id.
        EXPECT_EQ (tree.getNumChildren(), 99 + 3);
    }
}

TEST (FactoryPresets, EachLoadsWithItsOrderSelectionAndSettings)
{
    // Must exist before the first processor, whose construction reads the Default preset.
    const TemporaryHome home;
    // Where HOME cannot be redirected the test still runs, unless the user has a Default that
    // would change the starting state.
    if (! TemporaryHome::supported() && quorvel::getDefaultPresetFile().existsAsFile())
        GTEST_SKIP() << "this user's Default preset would set the starting state";

    struct Setting
    {
        const char* id;
        float value;
    };
    struct Case
    {
        const char* name;
        quorvel::ModuleOrder order;
        int selected;
        // Each case samples some of the settings; the name must equal the preset's stored
        // presetName.
        std::vector<Setting> settings;
    } cases[] = {
        { "Clap - Grit", { 0, 1, 2, 3 }, 5,
          { { "autoGain", 0 }, { "noiseType", 3 }, { "noiseLevel", -14.31f }, { "satDrive", 20.68f },
            { "crushFilter", 38.6f }, { "outP1Freq", 353.375f }, { "outP1Q", 0.934f }, { "intensity", 100 } } },
        { "Hi hat - Clean color", { 0, 2, 3, 1 }, 1,
          { { "noiseTone", 6.96f }, { "satOn", 0 }, { "satDrive", 14.27f }, { "trAttack", -13.3f }, { "outP1Freq", 1941.122f } } },
        { "Hi hat - Soft", { 0, 1, 2, 3 }, 1,
          { { "autoGain", 1 }, { "noiseLevel", -11.12f }, { "crushOn", 1 }, { "inP1Type", 0 }, { "inP1Freq", 254.012f } } },
        { "Open hat - Softened", { 0, 1, 2, 3 }, 0,
          { { "satType", 1 }, { "satTone", 7.9f }, { "noiseLength", -3.4f }, { "outP2Type", 5 }, { "outP2Freq", 19184.207f } } },
        { "Perc - Different feeling", { 0, 1, 2, 3 }, 5,
          { { "noiseAttack", 0.781f }, { "satCharacter", 53.3f }, { "trAttack", 0 }, { "outP2Freq", 970.568f } } },
        { "Shaker - Darken", { 0, 1, 2, 3 }, 5,
          { { "noiseLevel", -29.9f }, { "satOn", 0 }, { "trRelease", -26.8f }, { "outP2Q", 0.827f } } },
    };

    const auto presets = quorvel::getFactoryPresets();
    // Guards the indexing of cases in the loop.
    ASSERT_EQ (presets.size(), std::size (cases));
    for (size_t i = 0; i < presets.size(); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.name);
        QuorvelProcessor processor;
        // No case expects this reversed order, so a matching order can only have come from the
        // loaded preset.
        processor.setModuleOrder ({ 3, 2, 1, 0 });
        ASSERT_TRUE (processor.loadStateXml (juce::String::fromUTF8 (presets[i].data, presets[i].size)));

        EXPECT_EQ (processor.getModuleOrder(), c.order);
        EXPECT_EQ (processor.getSelectedModule(), c.selected);
        EXPECT_EQ (processor.getParameterTree().state.getProperty ("presetName").toString(), c.name);
        // The tolerance is relative above 1 and absolute below: 19184.207 may be off by about
        // 19.2, and 0.934 by 0.001.
        for (const auto& s : c.settings)
            EXPECT_NEAR (processor.getParameterTree().getRawParameterValue (s.id)->load(), s.value,
                         1e-3f * std::max (1.0f, std::abs (s.value)))
                << s.id;

        // The three children of earlier versions change nothing: the same text without them loads alike.
        auto withoutObsolete = quorvel::parseStateTree (juce::String::fromUTF8 (presets[i].data, presets[i].size));
        // Each child must be present before it is removed, otherwise the comparison would prove
        // nothing about it.
        for (const char* obsolete : { "noiseRelease", "oversampling", "trSustain" })
        {
            const auto child = withoutObsolete.getChildWithProperty ("id", obsolete);
            ASSERT_TRUE (child.isValid()) << obsolete;
            withoutObsolete.removeChild (child, nullptr);
        }
        QuorvelProcessor reference;
        ASSERT_TRUE (reference.loadStateXml (quorvel::formatStateText (withoutObsolete)));
        // Both instances list their parameters in the same order, so the index pairs them. The
        // normalised values must match exactly, as the two texts differ only in the removed
        // children.
        for (int p = 0; p < processor.getParameters().size(); ++p)
            EXPECT_EQ (processor.getParameters()[p]->getValue(), reference.getParameters()[p]->getValue());
    }
}
