/*
 * Compares two frames' traces strip by strip and returns the pixel rectangles that cover the
 * difference. Frames that cannot be compared point by point get one rectangle from above the
 * component's top down past the lower of the two bottoms. Two equal frames give an empty list,
 * provided strip is positive.
 */
#include "ui/scopes/SpectrumDamage.h"

#include <algorithm>
#include <cmath>

namespace quorvel::ui
{

juce::RectangleList<int> movedTraceDamage (const SpectrumTraces& before, const SpectrumTraces& after, int strip, float margin)
{
    juce::RectangleList<int> damage;
    const int n = (int) after.inputY.size();
    const bool comparable = before.inputY.size() == after.inputY.size() && before.outputY.size() == after.outputY.size()
                            && before.left == after.left && before.bottom == after.bottom && strip > 0;
    if (! comparable)
    {
        const float right = juce::jmax (before.left + (float) before.inputY.size(), after.left + (float) n) + margin;
        const float left = juce::jmin (before.left, after.left) - margin;
        damage.add (juce::Rectangle<float>::leftTopRightBottom (left, -margin, right, juce::jmax (before.bottom, after.bottom) + margin)
                        .getSmallestIntegerContainer());
        return damage;
    }

    // An empty line counts as unmoved. A non-empty output must have as many points as the input,
    // since i1 is bounded by the input's length.
    const auto moved = [] (const std::vector<float>& a, const std::vector<float>& b, int i0, int i1)
    { return ! a.empty() && ! std::equal (a.begin() + i0, a.begin() + i1, b.begin() + i0); };

    // With 100 points and a strip of 24, the second strip starts at 24 and compares points 23 to
    // 48; a margin of 3 makes it reach from left + 20 to left + 51.
    for (int start = 0; start < n; start += strip)
    {
        // A point moves the segments on both of its sides: the strip's neighbours count.
        const int i0 = juce::jmax (0, start - 1), i1 = juce::jmin (n, start + strip + 1);
        if (! moved (before.inputY, after.inputY, i0, i1) && ! moved (before.outputY, after.outputY, i0, i1))
            continue;

        float top = after.bottom, low = -1.0e9f;
        for (const auto* y : { &before.inputY, &after.inputY, &before.outputY, &after.outputY })
            for (int i = i0; i < juce::jmin (i1, (int) y->size()); ++i)
            {
                top = juce::jmin (top, (*y)[(size_t) i]);
                low = juce::jmax (low, (*y)[(size_t) i]);
            }
        const float x0 = after.left + (float) i0 - margin, x1 = after.left + (float) (i1 - 1) + margin;
        damage.add (juce::Rectangle<float>::leftTopRightBottom (x0, top - margin, x1, low + margin).getSmallestIntegerContainer());
    }
    return damage;
}

} // namespace quorvel::ui
