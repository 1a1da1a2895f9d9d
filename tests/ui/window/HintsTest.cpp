/*
 * Checks which hint text belongs to a parameter id and to a component. The id lookup also reads
 * the parameter tree, because one hint depends on another parameter's current value. The component
 * lookup climbs from the given component through its parents until something decides the hint,
 * then uses the same id lookup. The fixture therefore supplies a live processor, while the
 * components are bare ones that are never shown.
 */
#include "TemporaryHome.h"

#include "engine/QuorvelProcessor.h"
#include "ui/look/ComponentProperties.h"
#include "ui/window/HintTable.h"
#include "ui/window/HintWatcher.h"

#include <gtest/gtest.h>

namespace quorvel::ui
{
namespace
{
struct HintFixture : ::testing::Test
{
    juce::AudioProcessorValueTreeState& tree() { return processor.getParameterTree(); }

    void setSatType (float v)
    {
        // Takes the value in the parameter's own units; the notifying setter expects 0 to 1, hence
        // the conversion.
        auto* p = tree().getParameter ("satType");
        p->setValueNotifyingHost (p->convertTo0to1 (v));
    }

    // Declared before the processor so that it is constructed first and destroyed last, covering
    // the processor's whole lifetime.
    const TemporaryHome home;
    QuorvelProcessor processor;
};

TEST_F (HintFixture, ExactRowsComeBeforeTheBandSuffixRules)
{
    // Band ids get their text from the ending, whatever the side or band number: inP2Q, outP3Gain
    // and inP1Freq each match a rule for Q, Gain or Freq.
    struct Case { const char* id; const char* hint; } cases[] = {
        { "inGain", "Input: level going into Quorvel." },
        { "outGain", "Output: level coming out of Quorvel." },
        { "intensity", "Intensity: scales the main control of every module at once, down to none at 0 %." },
        { "crushBalance", "Rate / Bits: from aliasing (rate) to grit and grain (bits); both in the middle." },
        { "inP2Q", "Width of the selected band; on a cut, its resonance." },
        { "outP3Gain", "Gain of the selected band." },
        { "inP1Freq", "Frequency of the selected band." },
        { "noiseOn", "" },
        { "bypass", "" },
        { "", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        EXPECT_EQ (hintFor (c.id, tree()), juce::String (c.hint));
    }
}

TEST_F (HintFixture, CharacterHintFollowsTheSaturationType)
{
    // The id stays the same in both checks; only satType changes, so the text has to be looked up
    // from the tree on each call.
    setSatType (0.0f);
    EXPECT_EQ (hintFor ("satCharacter", tree()), "Character: more even harmonics, for a warmer, rounder tone.");
    setSatType (1.0f);
    EXPECT_EQ (hintFor ("satCharacter", tree()),
               "Character: from new tape (clean, firm) to old tape (warmer, softer, loud hits lose their edge).");
}

struct TipComponent : juce::Component, juce::SettableTooltipClient {};

TEST_F (HintFixture, ComponentHintWalksUpToTheFirstParameterOrTooltip)
{
    juce::Component root;
    TipComponent tipped, link;
    juce::Component knob, knobPart, unknownParam, plain;
    root.addChildComponent (tipped);
    root.addChildComponent (link);
    root.addChildComponent (knob);
    knob.addChildComponent (knobPart);
    // Both children sit under a component with a tooltip, but only plain inherits it:
    // unknownParam's own hintParam ends the climb, even though that id has no hint.
    tipped.addChildComponent (unknownParam);
    tipped.addChildComponent (plain);
    tipped.setTooltip ("Bypass: turns all processing off.");
    link.setTooltip ("Get the update");
    knob.getProperties().set (property::hintParam, "noiseLevel");
    unknownParam.getProperties().set (property::hintParam, "noParameter");

    struct Case { const char* name; const juce::Component* c; const char* hint; } cases[] = {
        { "parameter", &knob, "Level: how loud the added noise is." },
        { "child of a parameter control", &knobPart, "Level: how loud the added noise is." },
        { "tooltip", &tipped, "Bypass: turns all processing off." },
        { "plain child of a tooltip", &plain, "Bypass: turns all processing off." },
        { "parameter without a row stops the walk", &unknownParam, "" },
        { "root", &root, "" },
        { "update link", &link, "" },
        { "nothing", nullptr, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The link is passed separately and yields no hint despite its tooltip; a null component
        // is accepted too.
        EXPECT_EQ (hintForComponent (c.c, &root, &link, tree()), juce::String (c.hint));
    }
}

} // namespace
} // namespace quorvel::ui
