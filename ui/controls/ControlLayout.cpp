/*
 * Computes in whole pixels where a control's parts lie and which points it takes as clicks, and
 * trims value texts for display. The functions keep no state. A knob is laid out first, and its
 * click test then works from that layout.
 */
#include "ui/controls/ControlLayout.h"

namespace quorvel::ui
{
namespace
{
constexpr int stripHeight = 16;
constexpr int maxDial = 66;
constexpr int labelWidth = 56;
} // namespace

// The strip takes its height first and the dial gets the rest. For 50 x 70 the strip is 16 high,
// 54 remain, and the dial is min(54, 50, 66) = 50, placed at (0, 2).
KnobLayout layoutKnob (int w, int h) noexcept
{
    w = juce::jmax (0, w);
    h = juce::jmax (0, h);
    const int s = juce::jmin (h, stripHeight);
    const int c = h - s;
    const int d = juce::jmin (c, w, maxDial);

    KnobLayout l;
    l.dial = { (w - d) / 2, (c - d) / 2, d, d };
    l.strip = { 0, h - s, w, s };
    // The label keeps its full size in a small knob and hangs over evenly: at width 50 it starts
    // at x = -3, at height 10 at y = -3.
    l.label = { (w - labelWidth) / 2, h < stripHeight ? (h - stripHeight) / 2 : h - stripHeight, labelWidth, stripHeight };
    return l;
}

bool knobTakesClick (const KnobLayout& l, int w, float captionWidth, juce::Point<int> p) noexcept
{
    const auto centre = l.dial.toFloat().getCentre();
    const float radius = (float) l.dial.getWidth() / 2.0f + 2.0f;
    // Comparing squares avoids a square root.
    if (p.toFloat().getDistanceSquaredFrom (centre) < radius * radius)
        return true;

    const float boxWidth = captionWidth + 12.0f;
    const float left = ((float) w - boxWidth) / 2.0f;
    return (float) p.x >= left && (float) p.x < left + boxWidth && p.y >= l.strip.getY() && p.y < l.strip.getBottom();
}

bool paramSliderTakesClick (int w, int h, bool hasEndTexts, float nameWidth, juce::Point<int> p) noexcept
{
    if (p.x >= 0 && p.x < w && p.y >= h - 12 && p.y < h)
        return true;

    const float limit = hasEndTexts ? (float) w : juce::jmax (40.0f, nameWidth + 6.0f);
    return p.y >= 0 && p.y < stripHeight && p.x >= 0 && (float) p.x < limit;
}

juce::Rectangle<int> paramSliderLabelBounds (int w, int h) noexcept
{
    return { 0, 0, juce::jmin (w, labelWidth), juce::jmin (h, stripHeight) };
}

juce::Rectangle<int> valueFieldLabelBounds (int w, int h) noexcept
{
    return { 0, 3, w, juce::jmax (h - 6, 0) };
}

juce::String shownValueText (const juce::String& text, bool keepPercent)
{
    if (keepPercent || ! text.endsWithChar ('%'))
        return text;
    return text.dropLastCharacters (1).trimEnd();
}

// Whatever follows the number stays: "Gain -6 dB" has its first digit at 6 and a sign at 5, so the
// result is "-6 dB". An index of -1 means no digit, 0 a leading one.
juce::String valueNumberText (const juce::String& text)
{
    const int digit = text.indexOfAnyOf ("0123456789");
    if (digit <= 0)
        return text;

    // A sign belongs to the number.
    const int start = (text[digit - 1] == '-' || text[digit - 1] == '+') ? digit - 1 : digit;
    return text.substring (start);
}

} // namespace quorvel::ui
