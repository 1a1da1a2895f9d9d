/*
 * Draws the band's type as an icon button and lets the user choose another type from a menu or
 * with the wheel. Both routes hand the chosen number to onChange, and the icon follows only once
 * the parameter itself has changed, since currentType reads it afresh each time. The menuOpen flag
 * keeps the button highlighted until the menu's callback clears it.
 */
#include "ui/graph/ShapePicker.h"

#include "ui/look/Palette.h"
#include "ui/controls/ParameterGesture.h"
#include "ui/look/PopupMenus.h"
#include "ui/graph/ShapeIcon.h"

namespace quorvel::ui
{
namespace
{
const juce::PathStrokeType iconStroke (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
}

ShapePicker::ShapePicker (juce::RangedAudioParameter* typeParameter) : typeParam (typeParameter)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

int ShapePicker::currentType() const
{
    // Rounds the parameter's float value and limits it, so the result can be compared with the six
    // menu entries.
    return juce::jlimit (0, 5, juce::roundToInt (readParamValue (typeParam)));
}

void ShapePicker::mouseEnter (const juce::MouseEvent&) { repaint(); }
void ShapePicker::mouseExit (const juce::MouseEvent&) { repaint(); }

void ShapePicker::mouseDown (const juce::MouseEvent&)
{
    static const char* const names[] = { "Low Cut", "Low Shelf", "Bell", "Tilt", "High Shelf", "High Cut" };
    const auto& pal = palette();
    const int current = currentType();
    juce::PopupMenu menu;
    for (int t = 0; t < 6; ++t)
    {
        auto icon = std::make_unique<juce::DrawablePath>();
        icon->setPath (makeShapeIcon (t, { 0.0f, 0.0f, 18.0f, 10.0f }));
        // The icons are line drawings, so the fill is made transparent and only the stroke shows.
        icon->setFill (juce::FillType (juce::Colours::transparentBlack));
        icon->setStrokeFill (t == current ? pal.textPrimary : pal.textSecondary);
        icon->setStrokeType (iconStroke);
        juce::PopupMenu::Item item (names[t]);
        // Ids start at 1 because PopupMenu reports 0 when it is dismissed. Bell, type 2, has id 3
        // and is passed on as 2.
        item.setID (t + 1).setTicked (t == current).setImage (std::move (icon));
        menu.addItem (std::move (item));
    }

    menuOpen = true;
    repaint();
    // The component may be deleted while its menu is open, so the callback holds a pointer that
    // turns null in that case.
    juce::Component::SafePointer<ShapePicker> safe (this);
    showPopupMenu (menu, juce::PopupMenu::Options().withTargetComponent (this).withMinimumWidth (150),
                   [safe] (int result)
                   {
                       if (safe == nullptr)
                           return;
                       // Runs for a dismissed menu too, otherwise the highlight would stay.
                       safe->menuOpen = false;
                       safe->repaint();
                       if (result > 0 && safe->onChange)
                           safe->onChange (result - 1);
                   });
}

void ShapePicker::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& details)
{
    const int current = currentType();
    const int t = juce::jlimit (0, 5, current + wheelStep (wheel, details));
    // The ends do not wrap: a step up from type 5 stays at 5 and reports nothing. The menu, in
    // contrast, also reports a pick of the current type.
    if (onChange && t != current)
        onChange (t);
}

void ShapePicker::paint (juce::Graphics& g)
{
    const auto& pal = palette();
    const float w = (float) getWidth(), h = (float) getHeight();
    const bool over = isMouseOver();
    if (over || menuOpen)
    {
        g.setColour (pal.fieldText.withAlpha ((juce::uint8) 0x0f));
        // The jmax calls here and below keep the sizes from going negative when the button is very
        // small.
        g.fillRoundedRectangle (0.0f, 1.0f, w, juce::jmax (h - 2.0f, 0.0f), 4.0f);
    }
    g.setColour (over ? pal.fieldText : pal.fieldTextMuted);
    g.strokePath (makeShapeIcon (currentType(), { 5.0f, 6.0f, juce::jmax (w - 10.0f, 0.0f), juce::jmax (h - 12.0f, 0.0f) }), iconStroke);
}

} // namespace quorvel::ui
