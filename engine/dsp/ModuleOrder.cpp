/*
 * Checks run orders and converts them between index arrays, a packed word for atomic storage and
 * digit text.
 */
#include "engine/dsp/ModuleOrder.h"

namespace quorvel
{
bool isValidModuleOrder (const ModuleOrder& order) noexcept
{
    bool seen[4] = {};
    for (const int index : order)
    {
        // The range test comes first so that seen is not indexed out of bounds. Four indices in
        // range without a repeat must cover 0 to 3.
        if (index < 0 || index > 3 || seen[index])
            return false;
        seen[index] = true;
    }
    return true;
}

uint32_t packOrder (const ModuleOrder& order) noexcept
{
    uint32_t word = 0;
    for (size_t k = 0; k < order.size(); ++k)
        word |= ((uint32_t) order[k] & 15u) << (4 * k);
    return word;
}

ModuleOrder unpackOrder (uint32_t word) noexcept
{
    ModuleOrder order {};
    // Nothing is checked here: a slot can come out as high as 15 unless the word was packed from a
    // valid order.
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = (int) ((word >> (4 * k)) & 15u);
    return order;
}

bool parseModuleOrder (const juce::String& text, ModuleOrder& indices)
{
    if (text.length() != 4)
        return false;

    ModuleOrder parsed {};
    // Other characters fall outside 0 to 3, as 'a' gives 49, and fail the check below.
    for (int k = 0; k < 4; ++k)
        parsed[(size_t) k] = (int) (text[k] - '0');

    if (! isValidModuleOrder (parsed))
        return false;

    indices = parsed;
    return true;
}

juce::String formatModuleOrder (const ModuleOrder& order)
{
    juce::String text;
    for (const int index : order)
        text << index;
    return text;
}
} // namespace quorvel
