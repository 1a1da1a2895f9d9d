/*
 * Checks how parameter values become text and how typed text becomes a value again. The first two
 * tests call the conversion functions straight from the attributes, in the parameter's own unit.
 * The last two go through a real processor, where getValueForText gives a normalised value, so
 * they also cover the parameter's range and the parameters that use the framework's parsing.
 */
#include "engine/ParameterTexts.h"
#include "engine/QuorvelProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using Attributes = juce::AudioParameterFloatAttributes;

// The second argument is the maximum length. The expected texts are complete although it is 0, so
// these functions must not cut their text to it.
juce::String textOf (const Attributes& attributes, float value)
{
    return attributes.getStringFromValueFunction() (value, 0);
}

// Gives the value in the parameter's own unit, before any range limits or normalises it.
float valueOf (const Attributes& attributes, const char* text)
{
    return attributes.getValueFromStringFunction() (text);
}
} // namespace

TEST (ParameterTexts, ValueToText)
{
    struct Case
    {
        const char* name;
        Attributes attributes;
        float value;
        const char* text;
    } cases[] = {
        { "decibels", quorvel::decibels(), -3.45f, "-3.5 dB" },
        { "decibels no negative zero", quorvel::decibels(), -0.04f, "0.0 dB" },
        { "decibels", quorvel::decibels(), 6.0f, "6.0 dB" },
        { "signed positive", quorvel::signedDecibels(), 3.0f, "+3.0 dB" },
        { "signed negative", quorvel::signedDecibels(), -12.0f, "-12.0 dB" },
        { "signed zero", quorvel::signedDecibels(), -0.049f, "0.0 dB" },
        { "signed rounds up to one tenth", quorvel::signedDecibels(), 0.05f, "+0.1 dB" },
        { "percent", quorvel::percent(), -100.0f, "-100 %" },
        { "percent halves to even", quorvel::percent(), 2.5f, "2 %" },
        { "percent halves to even", quorvel::percent(), 3.5f, "4 %" },
        { "percent negative zero", quorvel::percent(), -0.3f, "0 %" },
        { "hertz", quorvel::hertz(), 440.0f, "440 Hz" },
        { "hertz below the switch", quorvel::hertz(), 999.4f, "999 Hz" },
        { "hertz rounds up to 1000", quorvel::hertz(), 999.6f, "1000 Hz" },
        { "kilohertz", quorvel::hertz(), 1000.0f, "1.0 kHz" },
        { "kilohertz top", quorvel::hertz(), 20000.0f, "20.0 kHz" },
        { "Q", quorvel::twoDecimals(), 1.0f, "1.00" },
        { "Q", quorvel::twoDecimals(), 0.7071f, "0.71" },
        { "milliseconds", quorvel::milliseconds(), 1.0f, "1.0 ms" },
        { "milliseconds below ten", quorvel::milliseconds(), 9.96f, "10.0 ms" },
        { "milliseconds from ten", quorvel::milliseconds(), 10.0f, "10 ms" },
        { "milliseconds", quorvel::milliseconds(), 12.4f, "12 ms" },
        { "balance rate", quorvel::crushBalanceText(), 0.0f, "Rate 100" },
        { "balance rate", quorvel::crushBalanceText(), 30.0f, "Rate 70" },
        { "balance both", quorvel::crushBalanceText(), 50.4f, "Both" },
        { "balance both from below", quorvel::crushBalanceText(), 49.6f, "Both" },
        { "balance just rate", quorvel::crushBalanceText(), 49.4f, "Rate 51" },
        { "balance bits", quorvel::crushBalanceText(), 75.0f, "Bits 75" },
        { "balance bits", quorvel::crushBalanceText(), 100.0f, "Bits 100" },
        { "filter low pass", quorvel::crushFilterText(), -40.0f, "LP 40" },
        { "filter high pass", quorvel::crushFilterText(), 25.0f, "HP 25" },
        { "filter off", quorvel::crushFilterText(), 0.4f, "Off" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + " " + juce::String (c.value));
        EXPECT_EQ (textOf (c.attributes, c.value), c.text);
    }
}

// A k in either case multiplies hertz by 1000. Rate counts down from 100 and drops the sign, so
// both Rate 70 and rate -20 follow 100 - n, giving 30 and 80. LP makes its number negative but
// doesn't flip one that already is, so LP 40 and lp -40 both give -40.
TEST (ParameterTexts, TextToValue)
{
    struct Case
    {
        const char* name;
        Attributes attributes;
        const char* text;
        float value;
    } cases[] = {
        { "hertz", quorvel::hertz(), "1.5 kHz", 1500.0f },
        { "hertz", quorvel::hertz(), "2k", 2000.0f },
        { "hertz", quorvel::hertz(), "250 Hz", 250.0f },
        { "hertz k anywhere", quorvel::hertz(), "1 khz", 1000.0f },
        { "hertz upper-case K", quorvel::hertz(), "3 K", 3000.0f },
        { "balance", quorvel::crushBalanceText(), "Both", 50.0f },
        { "balance", quorvel::crushBalanceText(), "Rate 70", 30.0f },
        { "balance", quorvel::crushBalanceText(), "bits 75", 75.0f },
        { "balance", quorvel::crushBalanceText(), "60", 60.0f },
        { "balance ignores signs", quorvel::crushBalanceText(), "rate -20", 80.0f },
        { "filter", quorvel::crushFilterText(), "LP 40", -40.0f },
        { "filter", quorvel::crushFilterText(), "hp 25", 25.0f },
        { "filter signed number", quorvel::crushFilterText(), "-30", -30.0f },
        { "filter off", quorvel::crushFilterText(), "Off", 0.0f },
        { "filter LP without number", quorvel::crushFilterText(), "LP", 0.0f },
        { "filter lp keeps the sign", quorvel::crushFilterText(), "lp -40", -40.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + " '" + c.text + "'");
        EXPECT_FLOAT_EQ (valueOf (c.attributes, c.text), c.value);
    }
}

TEST (ParameterTexts, EveryParserGivesAFiniteValueInsideTheRange)
{
    QuorvelProcessor processor;
    // Includes numbers a float can't hold: 1e39 is above its largest value, about 3.4e38, and
    // 1e-50 is below its smallest. The empty text and the plain word have no number at all.
    const char* hostile[] = { "nan", "NaN", "inf", "-inf", "1e39", "-1e39", "-5", "", "garbage", "1e-50" };

    // Every parameter gets every text, switches and choices too, so a new parameter with its own
    // parser is covered without a change here.
    for (auto* p : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        ASSERT_NE (ranged, nullptr);
        for (const char* text : hostile)
        {
            SCOPED_TRACE (ranged->getParameterID() + " <- '" + text + "'");
            const float normalised = ranged->getValueForText (text);
            // A NaN or an infinity ends the test at once, with the trace naming the parameter and
            // the text.
            ASSERT_TRUE (std::isfinite (normalised));
            EXPECT_GE (normalised, 0.0f);
            EXPECT_LE (normalised, 1.0f);
        }
    }
}

TEST (ParameterTexts, FrameworkDefaultParsingReadsTheLeadingNumber)
{
    QuorvelProcessor processor;
    auto* gain = processor.getParameterTree().getParameter ("inGain");
    // The parsed value comes back normalised, so it is converted to decibels again before the
    // comparison. The unit after the number and a leading plus must not disturb it.
    EXPECT_NEAR (gain->convertFrom0to1 (gain->getValueForText ("-3.5 dB")), -3.5f, 1e-4f);
    EXPECT_NEAR (gain->convertFrom0to1 (gain->getValueForText ("+3 dB")), 3.0f, 1e-4f);

    auto* frequency = processor.getParameterTree().getParameter ("outP3Freq");
    // The text nan must lead to 1000 Hz, not to either end of the range, whereas -40 is a real
    // number below the range and is limited to its bottom, 20 Hz.
    EXPECT_NEAR (frequency->convertFrom0to1 (frequency->getValueForText ("nan")), 1000.0f, 0.01f);
    EXPECT_NEAR (frequency->convertFrom0to1 (frequency->getValueForText ("-40")), 20.0f, 1e-3f);
}
