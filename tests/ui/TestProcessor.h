#pragma once

#include "ParameterHost.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace quorvel::ui::test
{

/** What the host saw of the parameters, in order: gesture begins and ends and value changes. */
class HostLog : public juce::AudioProcessorListener
{
public:
    enum Kind { begin, value, end };

    struct Event
    {
        Kind kind;
        int index;
        float normalised;
    };

    /** The events, as "begin", "value", "end" words joined by spaces (values without their number). */
    juce::String sequence() const;
    /** The value events only. */
    std::vector<float> values() const;
    void clear() { events.clear(); }

    std::vector<Event> events;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float v) override { events.push_back ({ value, index, v }); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { events.push_back ({ begin, index, 0.0f }); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { events.push_back ({ end, index, 0.0f }); }
};

/** A processor that stands for the plug-in in the tests: a parameter tree with a few parameters of each
    kind and a log of what the host sees.
    - "gain": -24..+24 dB, default 0, text "+3.5 dB" style;
    - "amount": 0..100 %, default 50, text "50 %", step 0.1;
    - "balance": -1..+1, default 0, text "Left 0.40" / "Both" / "Right 0.40";
    - "power": on/off, default on; "mode": a choice of "Tube" and "Tape". */
class TestProcessor : public quorvel::test::ParameterHost
{
public:
    TestProcessor();
    ~TestProcessor() override;

    juce::AudioProcessorValueTreeState& tree() { return parameters; }
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *parameters.getParameter (id); }
    /** The parameter's value in its own units. */
    float value (const juce::String& id);
    /** Sets the parameter to a value in its own units, as the host would (outside any gesture), and clears the log. */
    void setValue (const juce::String& id, float v);

    HostLog log;
};

/** The host's side of a parameter context menu: counts the times it was shown. */
class FakeHostContext : public juce::AudioProcessorEditorHostContext
{
public:
    /** Offers a menu of the given items for every parameter (none: no menu at all). */
    explicit FakeHostContext (juce::StringArray items) : items (std::move (items)) {}

    std::unique_ptr<juce::HostProvidedContextMenu> getContextMenuForParameter (const juce::AudioProcessorParameter*) const override;

    juce::StringArray items;
    mutable int shown = 0;
    mutable juce::String shownFor;
};

/** An editor window on the test processor holding one content component; a host context may be set
    with setHostContext. */
class TestEditor : public juce::AudioProcessorEditor
{
public:
    TestEditor (TestProcessor& processor, juce::Component& content, int w, int h);
};

} // namespace quorvel::ui::test
