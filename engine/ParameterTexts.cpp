/*
 * Turns float parameter values into display texts and typed texts back into values, and supplies
 * the logarithmic range. Each builder packs a display lambda into JUCE attributes, with a parsing
 * lambda where the leading number alone would not do. Display rounds, so reading a text back gives
 * the shown value, not the exact one: 1234 Hz shows as "1.2 kHz" and returns as 1200.
 */
#include "engine/ParameterTexts.h"

#include <cmath>

namespace quorvel
{
namespace
{
    float roundToOneDecimal (float v) { return std::round (v * 10.0f) / 10.0f; }

    // Halves go to the even neighbour (the default rounding mode).
    int nearestWhole (float v) { return (int) std::nearbyint (v); }

    juce::String fixed (double v, int decimals) { return juce::String (v, decimals); }

    // Drops all but digits and points, so "Rate 70" reads as 70. A minus sign is lost too, so the
    // caller has to set the sign.
    float digitsOnlyNumber (const juce::String& text)
    {
        return text.retainCharacters ("0123456789.").getFloatValue();
    }

    using ToText = std::function<juce::String (float, int)>;
    using FromText = std::function<float (const juce::String&)>;

    // The int that JUCE hands to toText is a maximum text length, which the lambdas here ignore.
    // Without fromText the attributes carry no parser.
    juce::AudioParameterFloatAttributes withText (ToText toText, FromText fromText = {})
    {
        auto attributes = juce::AudioParameterFloatAttributes().withStringFromValueFunction (std::move (toText));
        return fromText ? attributes.withValueFromStringFunction (std::move (fromText)) : attributes;
    }

    juce::String decibelText (float v, bool withSign)
    {
        const auto x = roundToOneDecimal (v);
        // x is already rounded to tenths, so below 0.05 it can only be zero. This keeps -0.04 from
        // showing as "-0.0 dB".
        if (std::abs (x) < 0.05f)
            return "0.0 dB";
        return (withSign && x > 0.0f ? "+" : "") + fixed (x, 1) + " dB";
    }
} // namespace

float leadingNumber (const juce::String& text) { return text.getFloatValue(); }

std::function<float (const juce::String&)> boundedParser (std::function<float (const juce::String&)> parse,
                                                          float start, float end, float fallback)
{
    return [parse = std::move (parse), start, end, fallback] (const juce::String& text)
    {
        const auto v = parse (text);
        // Has to come before jlimit: comparisons with NaN are false, so the limits would let it
        // through.
        if (std::isnan (v))
            return fallback;
        return juce::jlimit (start, end, v);
    };
}

juce::AudioParameterFloatAttributes decibels()
{
    return withText ([] (float v, int) { return decibelText (v, false); });
}

juce::AudioParameterFloatAttributes signedDecibels()
{
    return withText ([] (float v, int) { return decibelText (v, true); });
}

juce::AudioParameterFloatAttributes percent()
{
    return withText ([] (float v, int) { return juce::String (nearestWhole (v)) + " %"; });
}

juce::AudioParameterFloatAttributes hertz()
{
    return withText (
        [] (float v, int)
        {
            if (v < 1000.0f)
                return juce::String (nearestWhole (v)) + " Hz";
            return fixed (v / 1000.0f, 1) + " kHz";
        },
        [] (const juce::String& text)
        {
            // A k anywhere in the text scales the number: "1.5 kHz" gives 1500, "500 Hz" gives
            // 500.
            const auto n = leadingNumber (text);
            return text.containsIgnoreCase ("k") ? n * 1000.0f : n;
        });
}

juce::AudioParameterFloatAttributes twoDecimals()
{
    return withText ([] (float v, int) { return fixed (v, 2); });
}

juce::AudioParameterFloatAttributes milliseconds()
{
    return withText ([] (float v, int)
                     { return (v < 10.0f ? fixed (v, 1) : juce::String (nearestWhole (v))) + " ms"; });
}

// Below 50 the text counts the distance from the other end: 30 shows as "Rate 70", which reads
// back as 100 - 70 = 30. Above 50 it is the value itself, so 70 shows as "Bits 70".
juce::AudioParameterFloatAttributes crushBalanceText()
{
    return withText (
        [] (float v, int)
        {
            const auto r = nearestWhole (v);
            if (r == 50)
                return juce::String ("Both");
            return r < 50 ? "Rate " + juce::String (100 - r) : "Bits " + juce::String (r);
        },
        [] (const juce::String& text)
        {
            // Trimmed because the r of "Rate" is looked for only at the very start.
            const auto t = text.trim();
            if (t.containsIgnoreCase ("both"))
                return 50.0f;
            const auto n = digitsOnlyNumber (t);
            return t.startsWithIgnoreCase ("r") ? 100.0f - n : n;
        });
}

juce::AudioParameterFloatAttributes crushFilterText()
{
    return withText (
        [] (float v, int)
        {
            const auto r = nearestWhole (v);
            if (r == 0)
                return juce::String ("Off");
            return r < 0 ? "LP " + juce::String (-r) : "HP " + juce::String (r);
        },
        [] (const juce::String& text)
        {
            const auto n = digitsOnlyNumber (text);
            if (text.containsIgnoreCase ("lp"))
                return -n;
            if (text.containsIgnoreCase ("hp"))
                return n;
            // Without a prefix the whole text is read again, so a typed -40 keeps its minus, and
            // "Off" holds no number and gives 0.
            return leadingNumber (text);
        });
}

// start must be above 0 and differ from end, since the conversions divide by start and by the
// logarithm of end / start. For 0.1 to 50, n = 0.5 gives about 2.24.
juce::NormalisableRange<float> logRange (float start, float end)
{
    return { start, end,
             [] (float s, float e, float n) { return s * std::pow (e / s, juce::jlimit (0.0f, 1.0f, n)); },
             [] (float s, float e, float v)
             {
                 // jlimit would pass NaN on, so it is mapped to the start of the range here.
                 if (std::isnan (v))
                     return 0.0f;
                 return std::log (juce::jlimit (s, e, v) / s) / std::log (e / s);
             } };
}
} // namespace quorvel
