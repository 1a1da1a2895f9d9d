/*
 * Paints the raised and recessed bodies, shadows and text of the controls in the colours of
 * palette(). Most depth lines come from drawPathShadow(), which fills a thin crescent along a
 * shape's edge: raised bodies and recessed fields lay it over their fill and under their outline,
 * while drawCardShadow() and fillPathWithShadow() put it outside the shape. drawDropShadow()
 * instead stacks translucent rounded rectangles. Painting order matters, as later steps cover
 * earlier ones.
 */
#include "ui/look/DrawingHelpers.h"

#include "ui/look/Palette.h"

namespace quorvel::ui
{

juce::Colour sheenColour() noexcept
{
    // A sheenStrength of 1.2 gives 1.08, which the clamp brings to 1, as withAlpha() takes a float
    // between 0 and 1.
    return palette().sheen.withAlpha (juce::jlimit (0.0f, 1.0f, 0.9f * palette().sheenStrength));
}

juce::Path makeRoundedRect (juce::Rectangle<float> r, float corner)
{
    juce::Path p;
    p.addRoundedRectangle (r, corner);
    return p;
}

void drawPathShadow (juce::Graphics& g, const juce::Path& p, float offset, juce::Colour c, bool inside)
{
    // p and its moved copy under the even-odd rule leave only where they differ: the crescent.
    juce::Path crescent (p);
    crescent.addPath (p, juce::AffineTransform::translation (0.0f, offset));
    crescent.setUsingNonZeroWinding (false);

    // Restores the caller's clip region on return, since both branches narrow it.
    const juce::Graphics::ScopedSaveState saved (g);
    if (inside)
    {
        g.reduceClipRegion (p);
    }
    else
    {
        juce::Path outside;
        // Under the even-odd rule this rectangle with p added covers everything around the shape
        // but not p. The margin must exceed the offset or the clip would cut the crescent: an
        // offset of -1 gives 3 px on each side.
        outside.addRectangle (p.getBounds().expanded (std::abs (offset) + 2.0f));
        outside.addPath (p);
        outside.setUsingNonZeroWinding (false);
        g.reduceClipRegion (outside);
    }

    g.setColour (c);
    g.fillPath (crescent);
}

namespace
{
    // Buttons and panels share one raised look and differ only in fill and in whether the sheen shows.
    void drawRaisedBody (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour fill, bool sheen)
    {
        const auto body = makeRoundedRect (r, corner);

        g.setColour (fill);
        g.fillPath (body);

        if (sheen)
            drawPathShadow (g, body, 1.0f, sheenColour(), true);

        g.setColour (palette().outline);
        // Inset by half a pixel so that the 1 px stroke, centred on its path, stays within r.
        g.drawRoundedRectangle (r.reduced (0.5f), corner, 1.0f);
    }
} // namespace

void drawButtonBody (juce::Graphics& g, juce::Rectangle<float> r, float corner, bool highlighted, bool down)
{
    const auto& pal = palette();
    // down wins over highlighted, and a pressed body loses its sheen.
    drawRaisedBody (g, r, corner, down ? pal.buttonDown : highlighted ? pal.buttonHover : pal.panelFill, ! down);
}

void drawPanel (juce::Graphics& g, juce::Rectangle<float> r, float tint)
{
    const auto& pal = palette();
    drawRaisedBody (g, r, 8.0f, pal.panelFill.interpolatedWith (pal.panelHover, juce::jlimit (0.0f, 1.0f, tint)), true);
}

void drawChip (juce::Graphics& g, juce::Rectangle<float> r)
{
    const auto& pal = palette();
    g.setColour (pal.chipFill);
    g.fillRoundedRectangle (r, 3.0f);
    g.setColour (pal.chipOutline);
    g.drawRoundedRectangle (r.reduced (0.5f), 3.0f, 1.0f);
}

void drawRecessedField (juce::Graphics& g, juce::Rectangle<float> r, float corner)
{
    const auto& pal = palette();
    const auto field = makeRoundedRect (r, corner);

    g.setColour (pal.fieldBackground);
    g.fillPath (field);

    // The first two lines overlap in the top pixel, where their alphas build up; the third has a
    // negative offset and so runs along the bottom edge. The cast picks the withAlpha() overload
    // that takes 0 to 255, so 0x47 is 71 / 255, about 0.28.
    drawPathShadow (g, field, 1.0f, pal.shadow.withAlpha ((juce::uint8) 0x47), true);
    drawPathShadow (g, field, 2.0f, pal.shadow.withAlpha ((juce::uint8) 0x19), true);
    drawPathShadow (g, field, -1.0f, pal.fieldInnerEdge, true);

    g.setColour (pal.fieldOutline);
    g.drawRoundedRectangle (r.reduced (0.5f), corner, 1.0f);
}

void fillPathWithShadow (juce::Graphics& g, const juce::Path& p, juce::Colour c)
{
    drawPathShadow (g, p, 1.0f, sheenColour(), false);
    g.setColour (c);
    g.fillPath (p);
}

void drawCardShadow (juce::Graphics& g, juce::Rectangle<float> r, float corner)
{
    drawPathShadow (g, makeRoundedRect (r, corner), 1.0f, sheenColour(), false);
}

void drawDropShadow (juce::Graphics& g, juce::Rectangle<float> r, float corner, float size, float strength)
{
    const auto& pal = palette();
    const int n = juce::jmax (1, juce::roundToInt (size));

    // With size 8, k = 8 has fall 0 and is skipped, while k = 1 has fall 0.875 and alpha 0.046
    // when both strengths are 1. The layers overlap toward r, so the shadow deepens there; they
    // also cover r itself, so its body must be painted afterwards.
    for (int k = n; k >= 1; --k)
    {
        const float fall = 1.0f - (float) k / (float) n;
        const float alpha = juce::jlimit (0.0f, 1.0f, strength * 0.06f * fall * fall * pal.shadowStrength);
        const auto colour = pal.shadow.withAlpha (alpha);
        if (colour.getAlpha() == 0)
            continue;

        const auto kf = (float) k;
        g.setColour (colour);
        g.fillRoundedRectangle (r.getX() - kf, r.getY() - kf + size / 4.0f,
                                r.getWidth() + 2.0f * kf, r.getHeight() + 2.0f * kf, kf + corner);
    }
}

void drawShadowedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> r,
                       juce::Justification j, juce::Colour c)
{
    g.setColour (sheenColour());
    g.drawText (text, r.translated (0.0f, 0.8f), j, true);
    g.setColour (c);
    g.drawText (text, r, j, true);
}

void styleEditableLabel (juce::Label& label, juce::Colour accent)
{
    const auto& pal = palette();
    label.setColour (juce::Label::backgroundWhenEditingColourId, pal.fieldBackground);
    label.setColour (juce::Label::textWhenEditingColourId, pal.fieldText);
    label.setColour (juce::Label::outlineWhenEditingColourId, pal.fieldOutline);
    label.setColour (juce::TextEditor::highlightColourId, accent.withAlpha ((juce::uint8) 0x8c));
    label.setColour (juce::TextEditor::highlightedTextColourId, pal.fieldText);

    const juce::BorderSize<int> none (0);
    if (label.getBorderSize() != none)
        label.setBorderSize (none);
}

} // namespace quorvel::ui
