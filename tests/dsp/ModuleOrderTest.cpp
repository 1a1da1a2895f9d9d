/*
 * Checks that a module order survives its two encodings, a text of four digits and a packed word,
 * and that malformed text is refused.
 */
#include "engine/dsp/ModuleOrder.h"

#include <gtest/gtest.h>

using quorvel::ModuleOrder;

TEST (ModuleOrder, DefaultRunsNoiseSaturationCrusherTransient)
{
    EXPECT_EQ (quorvel::formatModuleOrder (quorvel::defaultModuleOrder), "0123");
    EXPECT_EQ (quorvel::packOrder (quorvel::defaultModuleOrder), 0x3210u);
}

TEST (ModuleOrder, ParseAcceptsPermutationsOfFourDigitsOnly)
{
    struct Case
    {
        // The refused texts cover a repeated digit, wrong lengths, a digit above 3 and characters
        // that are no digits.
        const char* text;
        bool accepted;
        ModuleOrder expected;
    } cases[] = {
        { "3210", true, { 3, 2, 1, 0 } }, { "0231", true, { 0, 2, 3, 1 } }, { "0012", false, {} },
        { "012", false, {} },             { "01234", false, {} },          { "0124", false, {} },
        { "a123", false, {} },            { "", false, {} },               { "-123", false, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // No valid order contains 9, so a refused text that still wrote to the result would show.
        ModuleOrder indices { 9, 9, 9, 9 };
        EXPECT_EQ (quorvel::parseModuleOrder (c.text, indices), c.accepted);
        EXPECT_EQ (indices, (c.accepted ? c.expected : ModuleOrder { 9, 9, 9, 9 }));
    }
}

TEST (ModuleOrder, PackedWordRoundTrips)
{
    const ModuleOrder order { 2, 0, 3, 1 };
    // The first slot sits in the lowest hex digit, so the word reads backwards from the text: 2 +
    // 0 * 16 + 3 * 256 + 1 * 4096 = 0x1302.
    EXPECT_EQ (quorvel::packOrder (order), 0x1302u);
    EXPECT_EQ (quorvel::unpackOrder (0x1302u), order);
    EXPECT_EQ (quorvel::formatModuleOrder (order), "2031");
}
