/*
 * Checks how the processor saves its state and takes it back along two paths. The host path wraps
 * XML in a binary blob (getStateInformation, setStateInformation), while the preset path uses
 * plain text (getStateXml, loadStateXml). Each test gets a new processor, sets values through the
 * parameter tree, feeds in text built by the helpers below, and reads back raw values, tree
 * properties or the saved text. The paths must differ over bypass, delta, uiScale and the letter
 * case of the root, so several tests send one text through both.
 */
#include "TemporaryHome.h"

#include "engine/state/DefaultPreset.h"
#include "engine/state/PresetFolder.h"
#include "engine/QuorvelProcessor.h"
#include "engine/state/StateText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Builds the blob a host would hand over: four marker bytes, a little-endian length, the UTF-8
// text and a closing zero. The length counts bytes, not characters, and leaves out the zero, so a
// 10-byte text gives 4 + 4 + 10 + 1 = 19 bytes.
juce::MemoryBlock blobOf (const juce::String& text)
{
    juce::MemoryOutputStream out;
    out.write ("VC2!", 4);
    out.writeInt ((int) text.getNumBytesAsUTF8());
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte (0);
    return out.getMemoryBlock();
}

// Adds eqQScale, satTone and noiseLength to each text; the earlier-format text in the upgrade test
// has none of the three. Empty rootAttributes only leave an extra space in the tag.
juce::String stateText (const juce::String& root, const juce::String& rootAttributes, const juce::String& children)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<" + root + " " + rootAttributes + " eqQScale=\"2\">" + children
           + "<PARAM id=\"satTone\" value=\"0\"/><PARAM id=\"noiseLength\" value=\"0\"/></" + root + ">\r\n";
}

juce::String param (const juce::String& id, const juce::String& value)
{
    return "<PARAM id=\"" + id + "\" value=\"" + value + "\"/>";
}

// Counts the host notifications that non-parameter state changed.
struct HostDisplayCounter : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.nonParameterStateChanged)
            ++count;
    }
    int count = 0;
};

// Records every value a parameter takes.
struct ValueRecorder : juce::AudioProcessorParameter::Listener
{
    // The value arrives normalised to 0..1, so an on/off parameter reports 0 or 1.
    void parameterValueChanged (int, float value) override { values.push_back (value); }
    void parameterGestureChanged (int, bool) override {}
    std::vector<float> values;
};

struct ProcessorState : ::testing::Test
{
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp and GoogleTest then leaves out the test body, so no test
        // reaches p() while processor is still null.
        if (! TemporaryHome::supported() && quorvel::getDefaultPresetFile().existsAsFile())
            GTEST_SKIP() << "this user's Default preset would set the starting state";
        processor = std::make_unique<QuorvelProcessor>();
    }

    QuorvelProcessor& p() { return *processor; }

    // Takes the value in the parameter's own units: setValueNotifyingHost wants 0..1, and
    // convertTo0to1 does the mapping. A null target means the fixture's processor. The id must
    // exist, as the looked-up pointer is used directly.
    void set (const char* id, float value, QuorvelProcessor* target = nullptr)
    {
        auto* parameter = (target != nullptr ? target : processor.get())->getParameterTree().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // Reads back in the parameter's own units, not 0..1, so results compare directly with what set
    // was given.
    float value (const char* id, QuorvelProcessor* target = nullptr)
    {
        return (target != nullptr ? target : processor.get())->getParameterTree().getRawParameterValue (id)->load();
    }

    // An absent property reads as an empty string here, so tests that need absence ask hasProperty
    // instead.
    juce::String property (const char* name) { return p().getParameterTree().state.getProperty (name).toString(); }

    void setStateText (const juce::String& text)
    {
        const auto blob = blobOf (text);
        p().setStateInformation (blob.getData(), (int) blob.getSize());
    }

    // Declared before processor, so it is built first and destroyed last and outlives the
    // processor.
    TemporaryHome home;
    std::unique_ptr<QuorvelProcessor> processor;
};
} // namespace

TEST_F (ProcessorState, HostBlobRoundTripsEverythingInTheFrameworksBinaryForm)
{
    set ("inGain", -6.5f);
    set ("noiseType", 2.0f);
    set ("crushOn", 1.0f);
    set ("outP3Freq", 2500.0f);
    p().setModuleOrder ({ 2, 0, 3, 1 });
    p().getParameterTree().state.setProperty ("selectedModule", 4, nullptr);
    p().getParameterTree().state.setProperty ("uiScale", 125, nullptr);
    p().setPresetName ("Kick");

    juce::MemoryBlock blob;
    // The block starts with content of its own, so the marker check below also shows that saving
    // replaces the block instead of appending to it.
    blob.append ("old content", 11);
    p().getStateInformation (blob);

    // Nine bytes are the frame alone: marker, length and closing zero. Stopping here keeps the
    // reads and the size - 9 sums below within the block.
    ASSERT_GT (blob.getSize(), 9u);
    const auto* bytes = static_cast<const char*> (blob.getData());
    EXPECT_EQ (juce::String (bytes, 4), "VC2!");
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) blob.getSize() - 9);
    EXPECT_EQ (bytes[blob.getSize() - 1], 0);
    const auto text = juce::String::fromUTF8 (bytes + 8, (int) blob.getSize() - 9);
    // The host form is a single line with one space after the declaration, where the preset form
    // has two CRLF pairs.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Quorvel "));
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    EXPECT_TRUE (text.contains ("moduleOrder=\"2031\""));
    EXPECT_TRUE (text.contains ("eqQScale=\"2\""));

    QuorvelProcessor restored;
    restored.setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_FLOAT_EQ (value ("inGain", &restored), -6.5f);
    EXPECT_EQ (value ("noiseType", &restored), 2.0f);
    EXPECT_EQ (value ("crushOn", &restored), 1.0f);
    // The frequency went through 0..1 and back in floats, so it is compared with a tolerance.
    EXPECT_NEAR (value ("outP3Freq", &restored), 2500.0f, 0.01f);
    EXPECT_EQ (restored.getModuleOrder(), (quorvel::ModuleOrder { 2, 0, 3, 1 }));
    EXPECT_EQ (restored.getSelectedModule(), 4);
    EXPECT_EQ ((int) restored.getParameterTree().state.getProperty ("uiScale"), 125);
    EXPECT_EQ (restored.getParameterTree().state.getProperty ("presetName").toString(), "Kick");
}

TEST_F (ProcessorState, PresetTextRoundTripsAndIsStable)
{
    set ("satDrive", 20.68f);
    set ("trAttack", -13.3f);
    p().setModuleOrder ({ 2, 0, 3, 1 });

    const auto text = p().getStateXml();
    // Saving twice must give the same text, so a save may not change what it saves.
    EXPECT_EQ (p().getStateXml(), text);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Quorvel moduleOrder=\"2031\""));
    EXPECT_TRUE (text.endsWith ("</Quorvel>\r\n"));
    // A fixed count: a change in the number of children saved in the tree means changing this
    // number too.
    EXPECT_EQ (p().getStateTree().getNumChildren(), 99);

    QuorvelProcessor other;
    ASSERT_TRUE (other.loadStateXml (text));
    // Compared with what the first processor holds, not with the literals, so any rounding done by
    // set does not matter.
    EXPECT_FLOAT_EQ (value ("satDrive", &other), value ("satDrive"));
    EXPECT_FLOAT_EQ (value ("trAttack", &other), value ("trAttack"));
    EXPECT_EQ (other.getModuleOrder(), (quorvel::ModuleOrder { 2, 0, 3, 1 }));
    // Save, load and save again must end at the same text, which covers every saved value and not
    // just the two read above.
    EXPECT_EQ (other.getStateXml(), text);
}

TEST_F (ProcessorState, HostRootInAnyLetterCaseIsKeptUnderTheExactName)
{
    struct Case
    {
        const char* root;
        bool accepted;
        float expectedQ; // inP1Q, written as 1.0
    } cases[] = {
        { "quorvel", true, 1.0f },
        { "QUORVEL", true, 1.0f },
        { "formWright", true, 1.4142135f }, // the earlier name: upgraded, Q scale included
        { "Quorvel2", false, 0.5f },
        { "PARAM", false, 0.5f },
    };

    // Each row starts from Init with a Q of 0.5. A refused blob leaves 0.5, an accepted one gives
    // 1.0, and an upgraded one gives 1.0 times the square root of 2, so the three outcomes cannot
    // be confused.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.root);
        p().resetToInit();
        set ("inP1Q", 0.5f);

        // An earlier root's state has no eqQScale.
        juce::String text = "<" + juce::String (c.root) + " moduleOrder=\"3210\""
                            + (juce::String (c.root).equalsIgnoreCase ("Formwright") ? "" : " eqQScale=\"2\"") + ">"
                            + param ("inP1Q", "1.0") + "</" + c.root + ">";
        setStateText (text);

        EXPECT_NEAR (value ("inP1Q"), c.expectedQ, 1e-5f);
        // The preset path refuses a root in the wrong case, so an accepted state must be saved
        // under the exact name or it could not be loaded as a preset.
        if (c.accepted)
        {
            const auto saved = p().getStateXml();
            EXPECT_TRUE (saved.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Quorvel "));
            EXPECT_TRUE (quorvel::isPresetXml (saved));
            QuorvelProcessor other;
            EXPECT_TRUE (other.loadStateXml (saved));
            EXPECT_EQ (other.getModuleOrder(), (quorvel::ModuleOrder { 3, 2, 1, 0 }));
        }
    }
}

TEST_F (ProcessorState, MalformedHostBlobsLeaveTheStateUnchanged)
{
    set ("inGain", 3.0f);
    p().setModuleOrder ({ 1, 0, 3, 2 });
    const auto before = p().getStateXml();

    // Taken from a processor at its starting state, so applying it by mistake would show: the one
    // under test has another gain and module order.
    juce::MemoryBlock good;
    {
        QuorvelProcessor other;
        other.getStateInformation (good);
    }

    // The fixed seed makes each run try the same 2000 blobs, 500 for each mode, so a failing index
    // can be reproduced.
    juce::Random random (7);
    for (int i = 0; i < 2000; ++i)
    {
        juce::MemoryBlock blob (good);
        // With a good blob of S bytes, truncation keeps 0 to S - 2 bytes and so cuts into the text
        // as well as the closing zero. The last mode picks indices 8 to S - 2, which are text
        // bytes only, so the header and the closing zero stay intact.
        const int mode = i % 4;
        if (mode == 0) // truncated
            blob.setSize ((size_t) random.nextInt ((int) good.getSize() - 1));
        else if (mode == 1) // random bytes after a valid header
            for (size_t b = 8; b < blob.getSize(); ++b)
                blob[b] = (char) random.nextInt (256);
        else if (mode == 2) // random bytes throughout
            for (size_t b = 0; b < blob.getSize(); ++b)
                blob[b] = (char) random.nextInt (256);
        else // a few bytes of the text flipped
            for (int k = 0; k < 4; ++k)
                blob[(size_t) (8 + random.nextInt ((int) good.getSize() - 9))] = (char) random.nextInt (256);

        p().setStateInformation (blob.getData(), (int) blob.getSize());
        const auto now = p().getStateXml();
        if (now != before)
        {
            // A flipped byte may leave a valid state: then it must have been applied in full and sane.
            EXPECT_EQ (mode, 3) << i;
            EXPECT_TRUE (quorvel::isValidModuleOrder (p().getModuleOrder()));
            for (auto* parameter : p().getParameters())
                EXPECT_TRUE (std::isfinite (parameter->getValue()) && parameter->getValue() >= 0.0f
                             && parameter->getValue() <= 1.0f);
            // Puts the starting state back so that the next round again compares with before. It
            // goes through the host path because a preset load would leave a changed bypass or
            // delta as it is.
            setStateText (quorvel::parseStateXml (before)->toString (juce::XmlElement::TextFormat().singleLine()));
        }
    }

    // A null pointer with length zero must count as no state, not as a request to reset.
    p().setStateInformation (nullptr, 0);
    EXPECT_EQ (p().getStateXml(), before);
}

TEST_F (ProcessorState, DeeplyNestedOrHugeXmlIsIgnoredOnBothPaths)
{
    set ("inGain", 3.0f);
    const auto before = p().getStateXml();

    // The first text nests 100000 elements. The second is flat and well formed, at 20000 x 30 =
    // 600000 characters plus the root, and would set inGain to 1, so the 3 set above shows whether
    // it was applied.
    const juce::String deep = "<Quorvel eqQScale=\"2\">" + juce::String::repeatedString ("<PARAM>", 100000);
    const juce::String wide = "<Quorvel eqQScale=\"2\">" + juce::String::repeatedString (param ("inGain", "1"), 20000)
                              + "</Quorvel>";

    for (const auto* text : { &deep, &wide })
    {
        setStateText (*text);
        EXPECT_FALSE (p().loadStateXml (*text));
        EXPECT_EQ (p().getStateXml(), before);
    }
}

TEST_F (ProcessorState, MissingOrMalformedModuleOrderGivesTheDefaultOrder)
{
    struct Case
    {
        const char* name;
        juce::String attribute;
    } cases[] = {
        { "repeated digit", "moduleOrder=\"0013\"" }, { "five digits", "moduleOrder=\"01234\"" },
        { "a letter", "moduleOrder=\"01a3\"" },       { "empty", "moduleOrder=\"\"" },
        { "missing", "" },                            { "a digit beyond 3", "moduleOrder=\"0124\"" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto text = stateText ("Quorvel", c.attribute, param ("inGain", "1"));

        // Starts from an order that is not the default, so the check proves that a bad or missing
        // attribute resets the order. A parameter missing from the text keeps its value instead.
        p().setModuleOrder ({ 3, 2, 1, 0 });
        ASSERT_TRUE (p().loadStateXml (text));
        EXPECT_EQ (p().getModuleOrder(), quorvel::defaultModuleOrder);

        p().setModuleOrder ({ 3, 2, 1, 0 });
        setStateText (text);
        EXPECT_EQ (p().getModuleOrder(), quorvel::defaultModuleOrder);
        // A bad order does not reject the whole state: the parameters beside it are still applied.
        EXPECT_EQ (value ("inGain"), 1.0f);
    }
}

TEST_F (ProcessorState, InvalidModuleOrderChangesNothingAndTellsTheHostNothing)
{
    HostDisplayCounter counter;
    p().addListener (&counter);

    // The first order repeats a module and the second has an index beyond 3. Each must be refused
    // before the tree, the live order or the host sees it.
    p().setModuleOrder ({ 0, 0, 1, 2 });
    p().setModuleOrder ({ 0, 1, 2, 4 });
    EXPECT_EQ (counter.count, 0);
    EXPECT_EQ (property ("moduleOrder"), "0123");
    EXPECT_EQ (p().getModuleOrder(), quorvel::defaultModuleOrder);

    p().setModuleOrder ({ 2, 0, 3, 1 });
    EXPECT_EQ (counter.count, 1);
    EXPECT_EQ (property ("moduleOrder"), "2031");
    // The packed form gives each slot four bits with the first slot lowest: 2 + (0 << 4) + (3 <<
    // 8) + (1 << 12) = 0x1302.
    EXPECT_EQ (quorvel::packOrder (p().getModuleOrder()), 0x1302u);

    // The counter is a local and dies before the fixture's processor, so it has to be unregistered
    // first.
    p().removeListener (&counter);
}

TEST_F (ProcessorState, HostRestoreSetsBypassDeltaAndSizeWhilePresetsKeepThem)
{
    // One text with bypass and delta on and size 200 goes through both paths, so any difference in
    // the outcome comes from the path alone.
    const auto saved = stateText ("Quorvel", "moduleOrder=\"0123\" uiScale=\"200\"",
                                  param ("bypass", "1") + param ("delta", "1") + param ("inGain", "-3"));

    p().getParameterTree().state.setProperty ("uiScale", 150, nullptr);
    HostDisplayCounter counter;
    p().addListener (&counter);

    ASSERT_TRUE (p().loadStateXml (saved));
    EXPECT_EQ (value ("bypass"), 0.0f);
    EXPECT_EQ (value ("delta"), 0.0f);
    EXPECT_EQ (value ("inGain"), -3.0f);
    EXPECT_EQ ((int) p().getParameterTree().state.getProperty ("uiScale"), 150);
    // Loading a preset tells the host exactly once, however many values it changes.
    EXPECT_EQ (counter.count, 1);

    setStateText (saved);
    EXPECT_EQ (value ("bypass"), 1.0f);
    EXPECT_EQ (value ("delta"), 1.0f);
    EXPECT_EQ ((int) p().getParameterTree().state.getProperty ("uiScale"), 200);
    EXPECT_EQ (counter.count, 1) << "a host restore does not notify the host";

    // And a preset saved with both off leaves them on now.
    ASSERT_TRUE (p().loadStateXml (stateText ("Quorvel", "", param ("bypass", "0") + param ("delta", "0"))));
    EXPECT_EQ (value ("bypass"), 1.0f);
    EXPECT_EQ (value ("delta"), 1.0f);

    p().removeListener (&counter);
}

TEST_F (ProcessorState, LoadingAPresetNeverFlipsBypassOrDeltaForAMoment)
{
    ValueRecorder bypassValues, deltaValues;
    // The end value alone would not show a switch that goes on and straight back off, which would
    // be audible. The listeners catch each step in between.
    p().getParameterTree().getParameter ("bypass")->addListener (&bypassValues);
    p().getParameterTree().getParameter ("delta")->addListener (&deltaValues);

    ASSERT_TRUE (p().loadStateXml (stateText ("Quorvel", "", param ("bypass", "1") + param ("delta", "1"))));
    // Both parameters start at 0, so any 1 in the list comes from the preset. An empty list,
    // meaning no notification at all, passes as well.
    for (const float v : bypassValues.values)
        EXPECT_EQ (v, 0.0f);
    for (const float v : deltaValues.values)
        EXPECT_EQ (v, 0.0f);

    p().getParameterTree().getParameter ("bypass")->removeListener (&bypassValues);
    p().getParameterTree().getParameter ("delta")->removeListener (&deltaValues);
}

TEST_F (ProcessorState, PresetWithoutSizeLeavesNoSizeWhenTheEditorSetNone)
{
    // The size in the preset must be dropped, and the property must stay absent instead of turning
    // up with a default value.
    ASSERT_TRUE (p().loadStateXml (stateText ("Quorvel", "uiScale=\"90\"", {})));
    EXPECT_FALSE (p().getParameterTree().state.hasProperty ("uiScale"));
}

// Two rules meet in this table. Text that is not finite as a float gives the default: 1e40 is
// above the float limit of about 3.4e38, so inGain becomes 0, not 24. A finite value out of range
// goes to the nearer end, so 100 becomes 24 and -100 becomes -24.
TEST_F (ProcessorState, ValuesThatAreNotFiniteFallBackToTheDefaultAndOthersAreClamped)
{
    struct Case
    {
        const char* id;
        const char* text;
        float expected;
    } cases[] = {
        { "inGain", "nan", 0.0f },          { "inGain", "inf", 0.0f },         { "inGain", "-inf", 0.0f },
        { "inGain", "1e40", 0.0f },         { "inGain", "1e999", 0.0f },       { "intensity", "nan", 100.0f },
        { "inGain", "100", 24.0f },         { "inGain", "-100", -24.0f },      { "noiseType", "7", 3.0f },
        { "outP2Freq", "1e6", 20000.0f },   { "outP2Freq", "-5", 20.0f },      { "noiseLevel", "-1000", -80.0f },
        { "satType", "nan", 0.0f },         { "inP4Q", "0", 0.1f },
    };

    for (const bool throughHost : { false, true })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.id) + " " + c.text + (throughHost ? " (host)" : " (preset)"));
            p().getParameterTree().getParameter (c.id)->setValueNotifyingHost (0.77f); // none of the expected values
            const auto text = stateText ("Quorvel", {}, param (c.id, c.text));
            if (throughHost)
                setStateText (text);
            else
                ASSERT_TRUE (p().loadStateXml (text));

            // The tolerance is relative for large values and absolute for small ones: 2 for 20000,
            // but 0.0001 for 0.1.
            EXPECT_NEAR (value (c.id), c.expected, 1e-4f * std::max (1.0f, std::abs (c.expected)));
        }
    }
}

TEST_F (ProcessorState, UnknownIdsAreIgnoredAndMissingParametersKeepTheirValue)
{
    // outGain is not in the text below, so it must keep its 5: loading merges into the current
    // state and does not reset it first.
    set ("outGain", 5.0f);
    ASSERT_TRUE (p().loadStateXml (stateText ("Quorvel", {}, param ("noiseRelease", "29.684") + param ("inGain", "2"))));
    EXPECT_EQ (value ("inGain"), 2.0f);
    EXPECT_EQ (value ("outGain"), 5.0f);
}

TEST_F (ProcessorState, EarlierSlotsAndADefaultSourceNeverReachTheLiveState)
{
    // Only the direct PARAM child may set inGain. The 8 sits inside a nested slot, and the 9 is on
    // an element that has id and value attributes but is not a PARAM, so either number would show
    // a wrong match.
    const auto text = stateText ("Quorvel", "defaultSource=\"/tmp/elsewhere.quorvelpreset\"",
                                 param ("inGain", "1") + "<ABSlots><A>" + param ("inGain", "8") + "</A></ABSlots>"
                                     + "<ABSlots id=\"inGain\" value=\"9\"/>");

    for (const bool throughHost : { false, true })
    {
        SCOPED_TRACE (throughHost ? "host" : "preset");
        if (throughHost)
            setStateText (text);
        else
            ASSERT_TRUE (p().loadStateXml (text));

        EXPECT_EQ (value ("inGain"), 1.0f);
        EXPECT_FALSE (p().getParameterTree().state.hasProperty ("defaultSource"));
        EXPECT_FALSE (p().getParameterTree().state.getChildWithName ("ABSlots").isValid());
        EXPECT_FALSE (p().getStateXml().contains ("ABSlots"));
    }
}

TEST_F (ProcessorState, TextThatIsNotACurrentOrEarlierPresetIsRefused)
{
    set ("bypass", 1.0f);
    set ("inGain", 4.0f);
    const auto before = p().getStateXml();

    // The list covers empty text, text that is not XML, a root in the wrong case, an unrelated
    // root and an unclosed root. The wrong case is accepted on the host path but not here.
    for (const juce::String& text : { juce::String(), juce::String ("not xml"), stateText ("quorvel", {}, {}),
                                     stateText ("Other", {}, {}), juce::String ("<Quorvel><PARAM/>") })
    {
        SCOPED_TRACE (text);
        EXPECT_FALSE (p().loadStateXml (text));
        EXPECT_EQ (p().getStateXml(), before);
    }
}

TEST_F (ProcessorState, EarlierPresetTextIsUpgradedWhenLoaded)
{
    // Q 1.0 is rescaled to 1.41421, satTone is filled in although the text has none, and the
    // stored noiseTone of -40 loads as 0. The module order carries over as written.
    const juce::String legacy = "<Formwright moduleOrder=\"1032\">" + param ("inP1Q", "1.0") + param ("satType", "1")
                                + param ("noiseTone", "-40") + "</Formwright>";
    ASSERT_TRUE (p().loadStateXml (legacy));
    EXPECT_NEAR (value ("inP1Q"), 1.41421f, 1e-4f);
    EXPECT_NEAR (value ("satTone"), -3.30f, 0.01f);
    EXPECT_EQ (value ("noiseTone"), 0.0f);
    EXPECT_EQ (value ("noiseLength"), 0.0f);
    EXPECT_EQ (p().getModuleOrder(), (quorvel::ModuleOrder { 1, 0, 3, 2 }));
}

TEST_F (ProcessorState, ResetToInitKeepsBypassDeltaSizeAndSelection)
{
    set ("bypass", 1.0f);
    set ("delta", 1.0f);
    set ("intensity", 20.0f);
    set ("noiseOn", 1.0f);
    // Each value set here differs from its Init value, so the checks can tell what was reset
    // (intensity, noiseOn, order, preset name) from what was kept.
    p().setModuleOrder ({ 3, 2, 1, 0 });
    p().setPresetName ("Kick");
    p().getParameterTree().state.setProperty ("uiScale", 175, nullptr);
    p().getParameterTree().state.setProperty ("selectedModule", 2, nullptr);

    p().resetToInit();

    EXPECT_EQ (value ("bypass"), 1.0f);
    EXPECT_EQ (value ("delta"), 1.0f);
    EXPECT_EQ (value ("intensity"), 100.0f);
    EXPECT_EQ (value ("noiseOn"), 0.0f);
    EXPECT_EQ (p().getModuleOrder(), quorvel::defaultModuleOrder);
    EXPECT_EQ (property ("presetName"), "Init");
    EXPECT_EQ (property ("uiScale"), "175");
    EXPECT_EQ (p().getSelectedModule(), 2);
}
