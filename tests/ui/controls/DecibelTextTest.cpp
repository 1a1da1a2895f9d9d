/*
 * Checks the conversions between decibel values and text with tables of cases: one direction
 * rounds to a tenth and adds sign and unit, the other turns whatever was typed into a finite
 * number.
 */
#include "ui/controls/DecibelText.h"

#include <gtest/gtest.h>

namespace quorvel::ui
{
namespace
{

TEST (DecibelText, FormatsToOneDecimalWithSignAndUnit)
{
    // The sign follows the rounded value: -0.04 rounds to zero and loses its minus, while 0.06
    // rounds to 0.1 and gets a plus.
    struct Case
    {
        float db;
        const char* text;
    } cases[] = {
        { 3.46f, "+3.5 dB" },  { -0.04f, "0.0 dB" }, { 0.04f, "0.0 dB" },   { -12.0f, "-12.0 dB" },
        { 0.0f, "0.0 dB" },    { -0.0f, "0.0 dB" },  { 24.0f, "+24.0 dB" }, { -24.0f, "-24.0 dB" },
        { 0.06f, "+0.1 dB" },  { -6.55f, "-6.6 dB" }, { 9.96f, "+10.0 dB" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.db);
        EXPECT_EQ (formatDb (c.db), c.text);
    }
}

TEST (DecibelText, ReadsOnlyNumberCharactersWithCommaAsPoint)
{
    struct Case
    {
        const char* typed;
        float db;
    } cases[] = {
        { "-6,5", -6.5f },      { "-6.5 dB", -6.5f }, { "+3", 3.0f },   { "  12 dB ", 12.0f },
        { "letters", 0.0f },    { "", 0.0f },         { "-", 0.0f },    { "dB -1.25", -1.25f },
        { "0,0", 0.0f },        { "+24.0 dB", 24.0f },
        // An exponent is not among the characters read: "1e999" reads as 1999, not infinity.
        { "1e999", 1999.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        EXPECT_FLOAT_EQ (parseTypedDb (c.typed), c.db);
    }
}

TEST (DecibelText, NumberTooLargeToHoldReadsZero)
{
    // 400 digits exceed the largest double, about 1.8e308. The result is 0 and not the nearest
    // limit, for either sign.
    EXPECT_EQ (parseTypedDb (juce::String::repeatedString ("9", 400)), 0.0f);
    EXPECT_EQ (parseTypedDb ("-" + juce::String::repeatedString ("9", 400)), 0.0f);
}

} // namespace
} // namespace quorvel::ui
