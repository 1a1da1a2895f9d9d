/*
 * Builds the whole set of parameters that the host shows and the parameter tree saves.
 * createParameterLayout adds them one by one through small helpers for continuous, on/off and
 * choice values, and addEqSide adds the same group once for each equaliser. The order of these
 * calls is the order the host gets. Float parameters take their texts from the attribute builders
 * in ParameterTexts, and addFloat puts bounds on whatever those texts parse to.
 */
#include "engine/ParameterLayout.h"

#include "engine/ParameterTexts.h"

#include <atomic>
#include <cmath>

namespace quorvel
{
namespace
{
    using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;
    namespace ids = parameterIds;

    // The attributes bring a display text but not always a parser, so a missing parser is replaced
    // by leadingNumber before the bounds are wrapped around it. Typing 300 for a gain of -24 to 24
    // dB therefore gives 24.
    void addFloat (Layout& layout, const juce::String& id, const juce::String& name,
                   juce::NormalisableRange<float> range, float defaultValue,
                   const juce::AudioParameterFloatAttributes& attributes)
    {
        std::function<float (const juce::String&)> parse = attributes.getValueFromStringFunction();
        if (! parse)
            parse = leadingNumber;

        // Typed or host-given text never gives a parameter a value outside its range or a non-finite one.
        const auto bounded = attributes.withValueFromStringFunction (
            boundedParser (std::move (parse), range.start, range.end, defaultValue));
        // The 1 is JUCE's version hint for the parameter; it is not part of the ID string under
        // which the state stores the value.
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, name, range,
                                                                 defaultValue, bounded));
    }

    /** An on/off parameter that holds and reports 0 or 1 only. The framework's keeps any in-between value
        a host sends and reports it back, while the state stores it rounded, so a restore could not bring
        back what the host read. Its value lives here, as the framework's is private: read it through
        getValue() (or the raw value), never the framework's get(), which sees only the default. */
    class Switch final : public juce::AudioParameterBool
    {
    public:
        // The base class gets the default as well, because getDefaultValue() is answered there;
        // the value held here must start from the same one.
        Switch (const juce::String& id, const juce::String& name, bool defaultValue)
            : juce::AudioParameterBool (juce::ParameterID { id, 1 }, name, defaultValue),
              value (defaultValue ? 1.0f : 0.0f)
        {
        }

    private:
        float getValue() const override { return value.load (std::memory_order_relaxed); }
        // The incoming value is cut at one half: 0.3 is held as 0, 0.5 as 1. Relaxed order is
        // enough because the value stands alone and no other data is published through it.
        void setValue (float newValue) override { value.store (newValue >= 0.5f ? 1.0f : 0.0f, std::memory_order_relaxed); }

        std::atomic<float> value;
    };

    void addBool (Layout& layout, const juce::String& id, const juce::String& name, bool defaultValue)
    {
        layout.add (std::make_unique<Switch> (id, name, defaultValue));
    }

    // The parameter's value is an index into choices, counted from 0, so reordering the names
    // changes what saved values mean.
    void addChoice (Layout& layout, const juce::String& id, const juce::String& name,
                    const juce::StringArray& choices, int defaultIndex)
    {
        layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, 1 }, name, choices,
                                                                  defaultIndex));
    }

    // An even scale whose values snap to whole steps counted from start.
    juce::NormalisableRange<float> linear (float start, float end, float step) { return { start, end, step }; }

    // Adds 36 parameters: the side's EQ switch, then seven for each of the five bands. For prefix
    // "in" and band 2 the frequency gets the ID "inP3Freq" and the host name "In EQ 3 Frequency",
    // so both count bands from 1.
    void addEqSide (Layout& layout, const char* prefix)
    {
        // Building a juce::String makes this compare characters; two equal prefixes need not be
        // the same pointer.
        const juce::String side = juce::String (prefix) == ids::inputSide ? "In " : "Out ";
        addBool (layout, eqOnParamId (prefix), side + "EQ On", true);

        for (int band = 0; band < numEqBands; ++band)
        {
            const auto name = [&] (const char* word) { return side + "EQ " + juce::String (band + 1) + " " + word; };
            const auto id = [&] (const char* suffix) { return makeBandParamId (prefix, band, suffix); };

            addBool (layout, id (ids::bandOn), name ("On"), false);
            addBool (layout, id (ids::bandBypass), name ("Bypass"), false);
            // Index 2 is "Bell"; for the slope further down, index 1 is "12 dB/oct".
            addChoice (layout, id (ids::bandType), name ("Type"), eqTypeNames(), 2);
            // On a logarithmic range the middle of the control is the geometric mean of the ends,
            // here about 632 Hz, so each octave gets the same travel.
            addFloat (layout, id (ids::bandFrequency), name ("Frequency"), logRange (20.0f, 20000.0f), 1000.0f, hertz());
            addFloat (layout, id (ids::bandGain), name ("Gain"), linear (-18.0f, 18.0f, 0.01f), 0.0f, decibels());
            addFloat (layout, id (ids::bandQ), name ("Q"), logRange (0.1f, 18.0f), 1.0f, twoDecimals());
            addChoice (layout, id (ids::bandSlope), name ("Slope"), eqSlopeNames(), 1);
        }
    }
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    Layout layout;

    addFloat (layout, ids::inGain, "Input Gain", linear (-24.0f, 24.0f, 0.01f), 0.0f, decibels());
    addFloat (layout, ids::outGain, "Output Gain", linear (-24.0f, 24.0f, 0.01f), 0.0f, decibels());
    addFloat (layout, ids::intensity, "Intensity", linear (0.0f, 100.0f, 0.1f), 100.0f, percent());
    addBool (layout, ids::autoGain, "Auto Gain", true);
    addBool (layout, ids::bypass, "Bypass", false);
    addBool (layout, ids::delta, "Delta", false);
    addBool (layout, ids::ioLink, "Link In/Out", false);

    addEqSide (layout, ids::inputSide);
    addEqSide (layout, ids::outputSide);

    // With this skew the centre of the control is 0 dB.
    const float noiseLevelSkew = std::log (0.5f) / std::log (80.0f / 98.0f);

    addBool (layout, ids::noiseOn, "Noise On", false);
    addChoice (layout, ids::noiseType, "Noise Type", { "White", "Pink", "Cassette", "Old Cassette" }, 0);
    // 0 dB lies 80/98, about 0.816, of the way up the range, and 0.816 raised to the skew of about
    // 3.42 is 0.5. The upper half of the control thus covers only 0 to 18 dB.
    addFloat (layout, ids::noiseLevel, "Noise Level", { -80.0f, 18.0f, 0.01f, noiseLevelSkew }, -12.0f, signedDecibels());
    addFloat (layout, ids::noiseTone, "Noise Tone", linear (-12.0f, 12.0f, 0.01f), 0.0f, signedDecibels());
    addFloat (layout, ids::noiseAttack, "Noise Attack", logRange (0.1f, 50.0f), 1.0f, milliseconds());
    // The host shows "Release" while the ID says length; saved states go by the ID, so only the
    // shown name may be reworded.
    addFloat (layout, ids::noiseLength, "Noise Release", linear (-100.0f, 100.0f, 0.1f), 0.0f, percent());
    addFloat (layout, ids::noiseWidth, "Noise Width", linear (0.0f, 100.0f, 0.1f), 50.0f, percent());

    addBool (layout, ids::satOn, "Saturation On", false);
    addChoice (layout, ids::satType, "Saturation Type", { "Tube", "Tape" }, 0);
    addFloat (layout, ids::satDrive, "Saturation Drive", linear (0.0f, 36.0f, 0.01f), 6.0f, decibels());
    addFloat (layout, ids::satCharacter, "Saturation Character", linear (0.0f, 100.0f, 0.1f), 30.0f, percent());
    addFloat (layout, ids::satMix, "Saturation Mix", linear (0.0f, 100.0f, 0.1f), 100.0f, percent());
    addFloat (layout, ids::satTone, "Saturation Tone", linear (-12.0f, 12.0f, 0.01f), 0.0f, signedDecibels());

    addBool (layout, ids::crushOn, "Crusher On", false);
    addFloat (layout, ids::crushAmount, "Crusher Amount", linear (0.0f, 100.0f, 0.1f), 50.0f, percent());
    // The default of 50 reads as "Both"; lower values read as "Rate" and higher ones as "Bits".
    addFloat (layout, ids::crushBalance, "Crusher Rate/Bits", linear (0.0f, 100.0f, 0.1f), 50.0f, crushBalanceText());
    addFloat (layout, ids::crushFilter, "Crusher Filter", linear (-100.0f, 100.0f, 0.1f), 0.0f, crushFilterText());

    addBool (layout, ids::trOn, "Transient On", false);
    addFloat (layout, ids::trAttack, "Transient Attack", linear (-100.0f, 100.0f, 0.1f), 0.0f, percent());
    addFloat (layout, ids::trRelease, "Transient Release", linear (-100.0f, 100.0f, 0.1f), 0.0f, percent());

    return layout;
}
} // namespace quorvel
