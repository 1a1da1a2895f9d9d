/*
 * Builds the parameters of the test processor, turns its event log into words and numbers, and
 * plays a host that offers a context menu for a parameter. The log listens to the processor from
 * construction to destruction, so gestures and value changes are stored in the order they are
 * reported. Tests set a starting value, which leaves the log empty, then act and compare the
 * sequence. A fake menu reports back into the host context that made it, so the context must
 * outlive the menu.
 */
#include "TestProcessor.h"

namespace quorvel::ui::test
{
namespace
{
juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
{
    using namespace juce;
    AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<AudioParameterFloat> (
        ParameterID { "gain", 1 }, "Gain", NormalisableRange<float> (-24.0f, 24.0f, 0.01f), 0.0f,
        AudioParameterFloatAttributes().withStringFromValueFunction ([] (float v, int) {
            // Negative values bring their own minus, so 3.5 reads "+3.5 dB", -3.5 reads "-3.5 dB"
            // and zero has no sign.
            return (v > 0.0f ? "+" : "") + String (v, 1) + " dB";
        })));
    layout.add (std::make_unique<AudioParameterFloat> (
        ParameterID { "amount", 1 }, "Amount", NormalisableRange<float> (0.0f, 100.0f, 0.1f), 50.0f,
        AudioParameterFloatAttributes().withStringFromValueFunction ([] (float v, int) { return String (roundToInt (v)) + " %"; })));
    layout.add (std::make_unique<AudioParameterFloat> (
        ParameterID { "balance", 1 }, "Balance", NormalisableRange<float> (-1.0f, 1.0f), 0.0f,
        AudioParameterFloatAttributes().withStringFromValueFunction ([] (float v, int) {
            // Values this close to the centre would otherwise read as a side with a zero amount:
            // -0.004 gives "Both", not "Left 0.00".
            if (std::abs (v) < 0.005f)
                return String ("Both");
            return String (v < 0.0f ? "Left " : "Right ") + String (std::abs (v), 2);
        })));
    layout.add (std::make_unique<AudioParameterBool> (ParameterID { "power", 1 }, "Power", true));
    layout.add (std::make_unique<AudioParameterChoice> (ParameterID { "mode", 1 }, "Mode", StringArray { "Tube", "Tape" }, 0));
    return layout;
}

struct FakeMenu : juce::HostProvidedContextMenu
{
    FakeMenu (const FakeHostContext& c, juce::String id) : context (c), parameterId (std::move (id)) {}

    juce::PopupMenu getEquivalentPopupMenu() const override
    {
        juce::PopupMenu menu;
        for (int i = 0; i < context.items.size(); ++i)
        {
            // Item ids are the index plus one, because JUCE reports 0 for a menu dismissed without
            // a choice. A separator uses up its index: "A", "-", "B" gives ids 1 and 3.
            if (context.items[i] == "-")
                menu.addSeparator();
            else
                menu.addItem (i + 1, context.items[i]);
        }
        return menu;
    }

    void showNativeMenu (juce::Point<int>) const override
    {
        // The method is const, so it can count only because these fields of the context are
        // mutable.
        ++context.shown;
        context.shownFor = parameterId;
    }

    const FakeHostContext& context;
    juce::String parameterId;
};
} // namespace

juce::String HostLog::sequence() const
{
    juce::StringArray words;
    for (const auto& e : events)
        words.add (e.kind == begin ? "begin" : e.kind == end ? "end" : "value");
    return words.joinIntoString (" ");
}

std::vector<float> HostLog::values() const
{
    std::vector<float> v;
    for (const auto& e : events)
        if (e.kind == value)
            v.push_back (e.normalised);
    return v;
}

TestProcessor::TestProcessor() : ParameterHost (makeLayout())
{
    addListener (&log);
}

// The log is a member and is destroyed before the base class, so it has to be unregistered while
// both still exist.
TestProcessor::~TestProcessor() { removeListener (&log); }

float TestProcessor::value (const juce::String& id)
{
    auto& p = parameter (id);
    return p.convertFrom0to1 (p.getValue());
}

void TestProcessor::setValue (const juce::String& id, float v)
{
    // The order matters: clearing last removes the events that the change itself may have logged.
    set (id, v);
    log.clear();
}

std::unique_ptr<juce::HostProvidedContextMenu> FakeHostContext::getContextMenuForParameter (const juce::AudioProcessorParameter* p) const
{
    if (items.isEmpty())
        return nullptr;
    const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (p);
    return std::make_unique<FakeMenu> (*this, ranged != nullptr ? ranged->getParameterID() : juce::String());
}

TestEditor::TestEditor (TestProcessor& p, juce::Component& content, int w, int h) : juce::AudioProcessorEditor (p)
{
    // The editor does not own the content; the caller keeps it alive.
    addAndMakeVisible (content);
    setSize (w, h);
}

} // namespace quorvel::ui::test
