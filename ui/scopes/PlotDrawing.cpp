/*
 * Draws the pieces that plots share: legend and caption rows, the zoom reset chip, and the level
 * and frequency grids. Drawing and clicking use the same geometry: drawLegendRow stores the bounds
 * that toggleChipAt later searches, so a row has to be drawn before its clicks can match, while
 * the reset chip's place is computed from the area alone. Both grids check their range before
 * scaling to it, because their divisions and logarithms need a finite, positive span.
 */
#include "ui/scopes/PlotDrawing.h"

#include "ui/look/DrawingHelpers.h"
#include "ui/look/LookAndFeel.h"
#include "ui/look/Fonts.h"
#include "ui/look/Palette.h"

#include <array>
#include <cmath>

namespace quorvel::ui
{

void drawLegendRow (juce::Graphics& g, juce::Component& owner, juce::Rectangle<float> area,
                    std::vector<LegendChip>& chips)
{
    const auto& pal = palette();
    const auto font = makeTextFont();
    g.setFont (font);

    float x = area.getX() + 8.0f;
    // The width left from x to the right inset; every chip and spacing is taken out of it, so late
    // chips shrink towards 0 instead of leaving the area. At 84 px, a 60 px chip and its 16 px
    // spacing leave 8 px for the next one.
    float room = juce::jmax (0.0f, area.getWidth() - 16.0f);
    // An area 22 px high or more gives 18, one of 8 px or less gives 4, and the text gets 4 px
    // less than that.
    const float h = juce::jmin (juce::jmax (0.0f, area.getHeight() - 8.0f), 14.0f) + 4.0f;
    const float textTop = area.getY() + 4.0f;
    const float textHeight = h - 4.0f;

    for (auto& chip : chips)
    {
        // The 19 px are the 12 px swatch, the 6 px gap and 1 px to spare for the label.
        const float w = juce::jmin (room, font.getStringWidthFloat (chip.label) + 19.0f);
        // The click area reaches 3 px past each side, so neighbours overlap once their spacing
        // drops below 6 px; toggleChipAt then picks the earlier chip.
        chip.bounds = { x - 3.0f, area.getY() + 2.0f, w + 6.0f, h };

        // Narrow chips give up the swatch first, then the gap.
        const float swatch = juce::jmin (w, 12.0f);
        // A chip of 15 px keeps the full swatch and 3 px of gap, which leaves no width for the
        // label.
        const float gap = juce::jmin (w - swatch, 6.0f);

        const auto colour = displayColourFor (owner, chip.colour);
        g.setColour (colour.withMultipliedAlpha (chip.on ? 1.0f : 0.3f));
        g.fillRoundedRectangle (x, textTop + textHeight / 2.0f - 1.0f, swatch, 2.0f, 1.0f);

        g.setColour (chip.on ? pal.fieldTextMuted : pal.fieldTextFaint);
        g.drawText (chip.label, juce::Rectangle<float> (x + swatch + gap, textTop, w - swatch - gap, textHeight),
                    juce::Justification::centredLeft, true);

        room -= w;
        const float spacing = juce::jmin (room, 16.0f);
        room -= spacing;
        x += w + spacing;
    }
}

bool toggleChipAt (std::vector<LegendChip>& chips, juce::Point<float> p)
{
    for (auto& chip : chips)
    {
        if (chip.bounds.contains (p))
        {
            chip.on = ! chip.on;
            return true;
        }
    }
    return false;
}

juce::Rectangle<float> drawChipRow (juce::Graphics& g, juce::Point<float> origin, const juce::String& text, bool chevron)
{
    constexpr float rowHeight = 18.0f;
    const auto& pal = palette();
    const auto font = makeCaptionFont();
    g.setFont (font);

    juce::StringArray tokens;
    const auto upper = text.toUpperCase();
    // Splits by hand so that empty tokens keep their place; dropping one would swap labels and
    // values in all later pairs.
    for (int start = 0;;)
    {
        const int bar = upper.indexOfChar (start, '|');
        tokens.add (upper.substring (start, bar < 0 ? upper.length() : bar));
        if (bar < 0)
            break;
        start = bar + 1;
    }
    // A lone "4.0 S" becomes an empty label and its value, so the loop below needs no special
    // case.
    if (tokens.size() == 1)
        tokens.insert (0, {});

    float x = origin.x;
    // The bound leaves out a last token without a partner: three tokens draw one pair.
    for (int i = 0; i + 1 < tokens.size(); i += 2)
    {
        const auto& label = tokens[i];
        const auto& value = tokens[i + 1];

        if (label.isNotEmpty())
        {
            const float l = font.getStringWidthFloat (label);
            g.setColour (pal.fieldTextFaint);
            g.drawText (label, juce::Rectangle<float> (x, origin.y, l + 2.0f, rowHeight), juce::Justification::centredLeft, true);
            x += l + 6.0f;
        }

        const float v = font.getStringWidthFloat (value);
        g.setColour (pal.fieldTextMuted);
        g.drawText (value, juce::Rectangle<float> (x, origin.y, v + 2.0f, rowHeight), juce::Justification::centredLeft, true);
        x += v;
        // The gap goes between pairs, not after the last, so the chevron follows its value
        // closely.
        if (i + 2 < tokens.size())
            x += 14.0f;
    }

    if (chevron)
    {
        // The mark spans 5 to 11 px past the text, inside the 14 px added to x, which makes it
        // part of the returned click area.
        juce::Path p;
        p.startNewSubPath (x + 5.0f, origin.y + 8.0f);
        p.lineTo (x + 8.0f, origin.y + 11.0f);
        p.lineTo (x + 11.0f, origin.y + 8.0f);
        g.setColour (pal.fieldTextMuted);
        g.strokePath (p, juce::PathStrokeType (1.1f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        x += 14.0f;
    }

    return { origin.x, origin.y, x - origin.x, rowHeight };
}

juce::Rectangle<float> resetZoomChipBounds (juce::Rectangle<float> area)
{
    // In an area of 400 by 200 at the origin the chip covers x 316 to 392 and y 162 to 180.
    return { area.getRight() - 84.0f, area.getBottom() - 38.0f, 76.0f, 18.0f };
}

void drawResetZoomChip (juce::Graphics& g, juce::Rectangle<float> area)
{
    static const juce::String text ("RESET ZOOM");
    const auto& pal = palette();
    const auto chip = resetZoomChipBounds (area);

    drawChip (g, chip);

    // Without the faces' own pair kerning the spaced caption runs a few pixels wider than the chip:
    // narrow it a little rather than cut it short.
    g.setFont (makeFont (9.5f, 1, 0.14f));
    g.setColour (pal.fieldText);
    g.drawFittedText (text, chip.reduced (2.0f, 0.0f).toNearestInt(), juce::Justification::centred, 1, 0.85f);
}

void drawDecibelGrid (juce::Graphics& g, juce::Rectangle<float> area, const ViewRange& v, bool signedLabels)
{
    const float bottom = v.bottomDb, top = v.topDb;
    const float span = top - bottom;
    // A view of no span has no level scale; a non-finite one would never end the loop.
    if (! std::isfinite (bottom) || ! std::isfinite (top) || ! (span > 0.0f))
        return;

    // Finite ends can still overflow to an infinite span; it takes the 12 dB step and is caught by
    // the limit below.
    const float step = span <= 8.0f ? 1.0f : span <= 16.0f ? 2.0f : span <= 40.0f ? 6.0f : 12.0f;
    // No plot allows such a span; its lines would merge and its level count overflow.
    if (span / step > 10000.0f)
        return;

    const auto& pal = palette();
    g.setFont (makeFont (9.5f, 0, 0.0f));

    const auto lineLeft = area.getX() + 28.0f;
    const bool hasLines = area.getWidth() > 28.0f;

    // Levels are whole multiples of the step; counting them avoids summing rounding errors.
    const auto first = (long long) std::ceil (bottom / step);
    // From -54 to +12 dB the step is 12, so k runs from -4 to 1 and the levels from -48 to +12.
    const auto last = (long long) std::floor (top / step);

    for (auto k = first; k <= last; ++k)
    {
        const float level = (float) k * step;
        // The top level lands on the upper edge and the bottom level on the lower one: with that
        // range and a height of 330, 0 dB lies 60 px down.
        const float y = area.getY() + area.getHeight() * (level - top) / (bottom - top);
        // Labels are 12 px tall and centred on y, so a level nearer than 6 px to the upper edge
        // would stick out above it.
        if (y < area.getY() + 6.0f || y > area.getBottom() - 2.0f)
            continue;

        if (hasLines)
        {
            const bool zeroLine = signedLabels && std::abs (level) < 0.001f;
            g.setColour (pal.fieldText.withAlpha (zeroLine ? 0.12f : pal.gridAlpha));
            // The line starts 4 px after the label box, on a rounded y so that it is not smeared
            // over two pixel rows.
            g.fillRect (juce::Rectangle<float> (lineLeft, (float) juce::roundToInt (y), area.getRight() - lineLeft, 1.0f));
        }

        const int rounded = juce::roundToInt (level);
        auto label = juce::String (rounded);
        if (signedLabels && level > 0.0f)
            label = "+" + label;

        g.setColour (pal.fieldTextFaint);
        g.drawText (label, juce::Rectangle<float> (area.getX(), y - 6.0f, 24.0f, 12.0f), juce::Justification::centredRight, false);
    }
}

namespace
{
struct FrequencyMark
{
    float hz;
    const char* text;
    // Gives the mark first claim on space; the brightness of its line is decided separately in
    // drawFrequencyMark.
    bool major;
};

// Ascending order matters: within a pass, the lower of two marks too close together is kept.
constexpr std::array<FrequencyMark, 25> frequencyMarks { {
    { 20.0f, "20", false },     { 30.0f, "30", false },     { 40.0f, "40", false },   { 50.0f, "50", true },
    { 60.0f, "60", false },     { 80.0f, "80", false },     { 100.0f, "100", true },  { 150.0f, "150", false },
    { 200.0f, "200", false },   { 300.0f, "300", false },   { 400.0f, "400", false }, { 500.0f, "500", true },
    { 600.0f, "600", false },   { 800.0f, "800", false },   { 1000.0f, "1k", true },  { 1500.0f, "1.5k", false },
    { 2000.0f, "2k", false },   { 3000.0f, "3k", false },   { 4000.0f, "4k", false }, { 5000.0f, "5k", true },
    { 6000.0f, "6k", false },   { 8000.0f, "8k", false },   { 10000.0f, "10k", true }, { 15000.0f, "15k", false },
    { 20000.0f, "20k", false }
} };

// Built once on the first call and indexed like frequencyMarks, so painting creates no new
// strings.
const std::array<juce::String, frequencyMarks.size()>& frequencyLabels()
{
    static const auto labels = [] {
        std::array<juce::String, frequencyMarks.size()> s;
        for (size_t i = 0; i < frequencyMarks.size(); ++i)
            s[i] = frequencyMarks[i].text;
        return s;
    }();
    return labels;
}

/** The marks that fit along the axis, majors first, each at least 44 px from those already taken. */
struct ChosenMarks
{
    // Indices into frequencyMarks; takenX holds the position for the same slot, and only the first
    // count slots of both are valid.
    std::array<size_t, frequencyMarks.size()> taken {};
    std::array<float, frequencyMarks.size()> takenX {};
    size_t count = 0;
};

// Needs 0 < lo < hi, which drawFrequencyGrid checks first.
ChosenMarks chooseFrequencyMarks (juce::Rectangle<float> area, float lo, float hi)
{
    const float logSpan = std::log (hi / lo);
    // Equal ratios take equal widths: from 20 Hz to 20 kHz over 600 px, 200 Hz lies 200 px in.
    const auto xOf = [&] (float f) { return area.getX() + area.getWidth() * std::log (f / lo) / logSpan; };

    ChosenMarks chosen;
    // On that axis the major 100 Hz lies at 140 px, so 150 Hz at 175 px is dropped in the second
    // pass, while 200 Hz at 200 px fits.
    for (const bool majorPass : { true, false })
    {
        for (size_t i = 0; i < frequencyMarks.size(); ++i)
        {
            const auto& mark = frequencyMarks[i];
            if (mark.major != majorPass || mark.hz < lo || mark.hz > hi)
                continue;

            const float x = xOf (mark.hz);
            if (x < area.getX() + 30.0f || x > area.getRight() - 12.0f)
                continue;

            bool clear = true;
            // Compares with every mark taken so far, since the second pass fills in between the
            // majors and the list is not sorted by position.
            for (size_t j = 0; j < chosen.count && clear; ++j)
                clear = std::abs (x - chosen.takenX[j]) >= 44.0f;

            if (clear)
            {
                // Each mark belongs to one pass and is taken at most once, so count cannot outgrow
                // the arrays.
                chosen.taken[chosen.count] = i;
                chosen.takenX[chosen.count] = x;
                ++chosen.count;
            }
        }
    }
    return chosen;
}

/** One mark's grid line (when the area has room for one) and its label below. */
void drawFrequencyMark (juce::Graphics& g, juce::Rectangle<float> area, size_t index, float x, float lineHeight)
{
    const auto& pal = palette();
    const auto& mark = frequencyMarks[index];
    if (lineHeight > 0.0f)
    {
        // Exact comparison works because hz comes straight from the table's own literals.
        const bool decade = mark.hz == 100.0f || mark.hz == 1000.0f || mark.hz == 10000.0f;
        g.setColour (pal.fieldText.withAlpha (decade ? pal.gridAlpha : 0.6f * pal.gridAlpha));
        g.fillRect (juce::Rectangle<float> ((float) juce::roundToInt (x), area.getY(), 1.0f, lineHeight));
    }

    g.setColour (pal.fieldTextFaint);
    // The 40 px box is narrower than the 44 px spacing, so neighbouring labels cannot overlap.
    g.drawText (frequencyLabels()[index], juce::Rectangle<float> (x - 20.0f, area.getBottom() - 10.0f, 40.0f, 12.0f),
                juce::Justification::centred, false);
}
} // namespace

void drawFrequencyGrid (juce::Graphics& g, juce::Rectangle<float> area, const ViewRange& v)
{
    const float lo = v.freqLoHz, hi = v.freqHiHz;
    // Without a positive span the logarithmic axis has no scale.
    if (! std::isfinite (lo) || ! std::isfinite (hi) || ! (lo > 0.0f) || ! (hi > lo))
        return;

    const auto chosen = chooseFrequencyMarks (area, lo, hi);
    // Lines end 14 px above the bottom to leave room for the labels; in an area no taller than
    // that, just the labels are drawn.
    const float lineHeight = area.getHeight() - 14.0f;
    g.setFont (makeFont (9.5f, 0, 0.0f));
    for (size_t j = 0; j < chosen.count; ++j)
        drawFrequencyMark (g, area, chosen.taken[j], chosen.takenX[j], lineHeight);
}

} // namespace quorvel::ui
