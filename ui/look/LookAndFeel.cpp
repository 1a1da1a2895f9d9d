/*
 * Paints the framework's buttons, text editors, menus and sliders in the colours of the
 * process-wide palette. Colours reach the screen by two routes: most drawing reads palette() at
 * paint time, while applyPalette copies a set into the framework's colour IDs, which widgets look
 * up through findColour. Boolean properties on a component pick variants of its drawing. Menu
 * drawing is spread over several methods that share one set of margins, so the card, the rows, the
 * ideal sizes and the submenu placement have to change together.
 */
#include "ui/look/LookAndFeel.h"

#include "ui/look/ComponentProperties.h"
#include "ui/look/DrawingHelpers.h"
#include "ui/look/Fonts.h"
#include "ui/look/Palette.h"

namespace quorvel::ui
{
namespace
{
// Share of the primary text colour mixed into a slider or knob track under the mouse; it darkens
// the track in Chalk and lightens it in Graphite.
constexpr float hoverBlend = 0.07f;
// Margin between a menu window's edge and its visible card, which leaves room for the card's
// shadow inside the window.
constexpr float menuCardInset = 10.0f;
// Overlap of the windows, not of the cards: with a 10 px margin on both sides, 18 px leaves the
// two cards 2 px apart.
constexpr int submenuOverlap = 18;

juce::Font menuItemFont()
{
    return makeFont (12.5f, 0, 0.0f);
}

bool isActive (const juce::Component& c)
{
    // Either condition alone greys a slider: a control marked inactive can still be enabled and
    // take input.
    return ! property::isSet (c, property::inactive) && c.isEnabled();
}

juce::Point<float> onCircle (juce::Point<float> centre, float radius, float angle)
{
    // Angles run clockwise from twelve o'clock.
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}

/** A knob drawn in bounds: every measure scales with the unit, radius / 31. */
struct KnobGeometry
{
    // The smaller side decides the size, so the knob stays round and centred in oblong bounds.
    // Bounds of 62 by 80 give radius 31, unit 1 and a body radius of 19.
    explicit KnobGeometry (juce::Rectangle<float> b) noexcept
        : bounds (b), centre (b.getCentre()), radius (juce::jmin (b.getWidth(), b.getHeight()) / 2.0f), unit (radius / 31.0f)
    {
    }

    juce::Rectangle<float> bounds;
    juce::Point<float> centre;
    float radius, unit;
    // Computed from unit, so it has to stay declared after it: members are initialised in order of
    // declaration.
    float bodyRadius = 19.0f * unit;
};

/** Eleven ticks from start to end angle, every fifth longer and bolder. */
void drawKnobTicks (juce::Graphics& g, const KnobGeometry& knob, float startAngle, float endAngle)
{
    const auto c = knob.centre;
    const float u = knob.unit;
    g.setColour (palette().textDim);
    for (int i = 0; i <= 10; ++i)
    {
        // The long ticks are 0, 5 and 10: both ends of the travel and its middle, where the value
        // arc of a bipolar knob begins.
        const bool major = i % 5 == 0;
        const float a = startAngle + (float) i * (endAngle - startAngle) / 10.0f;
        g.drawLine ({ onCircle (c, 27.0f * u, a), onCircle (c, (major ? 31.0f : 29.5f) * u, a) }, major ? 1.0f : 0.8f);
    }
}

/** The track's arc from start to end angle, and over it the value's arc from valueFrom to valueTo. */
void drawKnobArcs (juce::Graphics& g, const KnobGeometry& knob, float startAngle, float endAngle, float valueFrom,
                   float valueTo, juce::Colour valueColour, bool hovered)
{
    const auto& pal = palette();
    const auto c = knob.centre;
    // Lies in the gap between the body, which ends at 19 units, and the ticks, which start at 27.
    const float arcRadius = 23.5f * knob.unit;
    // The stroke is 2 units wide but never thinner than 1.5 px, a floor that takes over below unit
    // 0.75, a knob radius of about 23 px.
    const juce::PathStrokeType arcStroke (juce::jmax (2.0f * knob.unit, 1.5f), juce::PathStrokeType::curved,
                                          juce::PathStrokeType::butt);

    juce::Path arc;
    arc.addCentredArc (c.x, c.y, arcRadius, arcRadius, 0.0f, startAngle, endAngle, true);
    g.setColour (hovered ? pal.track.interpolatedWith (pal.textPrimary, hoverBlend) : pal.track);
    g.strokePath (arc, arcStroke);

    // The path is reused; without clearing it the second stroke would cover the whole track in the
    // value's colour.
    arc.clear();
    arc.addCentredArc (c.x, c.y, arcRadius, arcRadius, 0.0f, valueFrom, valueTo, true);
    g.setColour (valueColour);
    g.strokePath (arc, arcStroke);
}

/** The body's drop shadow, its gradient, its outline and its sheen ring. */
void drawKnobBody (juce::Graphics& g, const KnobGeometry& knob, bool hovered)
{
    const auto& pal = palette();
    const auto c = knob.centre;
    const float k = knob.bodyRadius;
    // The limit keeps the product a valid alpha for any shadow strength. The two themes give 0.06
    // (Chalk) and 0.18 (Graphite).
    g.setColour (pal.shadow.withAlpha (juce::jlimit (0.0f, 1.0f, 0.06f * pal.shadowStrength)));
    // This ellipse is half a pixel larger in radius than the body and centred 1 px lower, so 1.5
    // px shows below the body and nothing above it.
    g.fillEllipse (c.x - k - 0.5f, c.y - k + 0.5f, 2.0f * k + 1.0f, 2.0f * k + 1.0f);

    const auto body = juce::Rectangle<float> (2.0f * k, 2.0f * k).withCentre (c);
    const auto top = hovered ? pal.knobTop.interpolatedWith (pal.textPrimary, 0.021f) : pal.knobTop;
    g.setGradientFill (juce::ColourGradient (top, c.x, body.getY(), pal.knobBottom, c.x, body.getBottom(), false));
    g.fillEllipse (body);

    g.setColour (pal.knobOutline);
    // Half a pixel inwards keeps the whole 1 px stroke within the body's edge.
    g.drawEllipse (body.reduced (0.5f), 1.0f);

    g.setColour (pal.sheen.withAlpha (juce::jlimit (0.0f, 1.0f, pal.sheenStrength)));
    g.drawEllipse (body.reduced (2.2f), 1.0f);
}
} // namespace

LookAndFeel::LookAndFeel()
{
    applyPalette();
}

LookAndFeel::~LookAndFeel() = default;

// The framework stores copies of these colours, so a theme selected later does not reach them
// until this runs again. Until then findColour gives the old theme while code that reads palette()
// already paints the new one.
void LookAndFeel::applyPalette()
{
    const auto& pal = palette();
    setColour (juce::ResizableWindow::backgroundColourId, pal.windowBackground);
    setColour (juce::Label::textColourId, pal.textPrimary);
    // The window stays clear: drawPopupMenuBackground draws the card inside it.
    setColour (juce::PopupMenu::backgroundColourId, pal.popupBackground.withAlpha ((juce::uint8) 0));
    setColour (juce::PopupMenu::textColourId, pal.textPrimary);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, pal.popupHighlight);
    setColour (juce::PopupMenu::highlightedTextColourId, pal.textPrimary);
    setColour (juce::TextButton::buttonColourId, pal.panelFill);
    setColour (juce::TextButton::buttonOnColourId, pal.textPrimary);
    setColour (juce::TextButton::textColourOffId, pal.textSecondary);
    setColour (juce::TextButton::textColourOnId, pal.textPrimary);
    setColour (juce::TextEditor::backgroundColourId, pal.fieldBackground);
    setColour (juce::TextEditor::textColourId, pal.fieldText);
    setColour (juce::CaretComponent::caretColourId, pal.fieldText);
}

juce::Colour LookAndFeel::displayColour (juce::Colour c) const noexcept
{
    return greyscale ? toGreyscale (c) : c;
}

juce::Colour displayColourFor (const juce::Component& c, juce::Colour colour)
{
    if (auto* lf = dynamic_cast<LookAndFeel*> (&c.getLookAndFeel()))
        return lf->displayColour (colour);

    return colour;
}

juce::Typeface::Ptr LookAndFeel::getTypefaceForFont (const juce::Font& f)
{
    // Only the bold flag counts: the font's name and its other styles are ignored, so any font
    // resolved here ends up with one of two typefaces.
    return getTypeface (f.isBold() ? 1 : 0);
}

//==============================================================================
void LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                        bool highlighted, bool down)
{
    const auto bounds = button.getLocalBounds().toFloat();
    drawButtonBody (g, bounds.reduced (0.5f, 1.0f), 4.0f, highlighted, down);

    // Drawn after the body so that the accent outline lies on top of it; hovering raises its alpha
    // from 0.55 to 0.75.
    if (property::isSet (button, property::primary))
    {
        g.setColour (palette().textPrimary.withAlpha (highlighted ? 0.75f : 0.55f));
        g.drawRoundedRectangle (bounds.reduced (1.0f, 1.5f), 4.0f, 1.0f);
    }
}

juce::Font LookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return makeCaptionFont();
}

void LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool)
{
    const auto& pal = palette();
    auto area = button.getLocalBounds().toFloat();
    const float h = area.getHeight();
    const bool on = button.getToggleState();
    const bool enabled = button.isEnabled();

    // Both marks cover the same 5 px: the filled dot spans x 9.5 to 14.5, and the 4 px ring from
    // 10 to 14 gains half a pixel of stroke on each side. The mark therefore keeps its size and
    // place when the state flips.
    if (button.isToggleable())
    {
        if (on)
        {
            g.setColour (pal.textPrimary);
            g.fillEllipse (9.5f, h / 2.0f - 2.5f, 5.0f, 5.0f);
        }
        else
        {
            g.setColour (pal.textDim);
            g.drawEllipse (10.0f, h / 2.0f - 2.0f, 4.0f, 4.0f, 1.0f);
        }
        // Taking 10 px from the left moves the centred caption 5 px to the right, away from the
        // mark.
        area.removeFromLeft (10.0f);
    }

    juce::Colour colour;
    // The primary case comes first, so the caption of a primary button does not react to hovering
    // or to its toggle state; only disabling it halves the alpha.
    if (property::isSet (button, property::primary))
        colour = pal.textPrimary.withAlpha (enabled ? 1.0f : 0.5f);
    else if (highlighted || on)
        colour = pal.textPrimary;
    else
        colour = pal.textSecondary.withAlpha (enabled ? 1.0f : 0.5f);

    g.setFont (makeCaptionFont());
    drawShadowedText (g, button.getButtonText().toUpperCase(), area, juce::Justification::centred, colour);
}

void LookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool)
{
    const auto& pal = palette();
    const float w = (float) button.getWidth(), h = (float) button.getHeight();

    // The tick colour is looked up on the button, so each button can carry its own, and it passes
    // through the greyscale switch. The disc and the stroked ring are both 6 px across, so the
    // mark does not change size when toggled.
    if (button.getToggleState())
    {
        g.setColour (displayColour (button.findColour (juce::ToggleButton::tickColourId)));
        g.fillEllipse (w / 2.0f - 3.0f, h / 2.0f - 3.0f, 6.0f, 6.0f);
    }
    else
    {
        g.setColour (highlighted ? pal.textSecondary : pal.textDim);
        g.drawEllipse (w / 2.0f - 2.5f, h / 2.0f - 2.5f, 5.0f, 5.0f, 1.0f);
    }
}

//==============================================================================
void LookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    const auto background = editor.findColour (juce::TextEditor::backgroundColourId);
    const juce::Rectangle<float> r (0.0f, 0.0f, (float) width, (float) height);

    // The colour itself selects the style: an editor still on the palette's field colour gets the
    // recessed field, one given another background gets a flat fill. The match also depends on
    // applyPalette having run for the current theme, as the editor's colour normally comes from
    // the colour ID set there.
    if (background == palette().fieldBackground)
    {
        drawRecessedField (g, r, 3.0f);
    }
    else
    {
        g.setColour (background);
        g.fillRoundedRectangle (r, 3.0f);
    }
}

// Empty on purpose of the override: the base class would otherwise draw its own outline over the
// field.
void LookAndFeel::drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) {}

//==============================================================================
void LookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto& pal = palette();
    // A 200 by 100 window gives a card of 180 by 80 at (10, 10). Windows under 20 px get an empty
    // card rather than a negative size.
    const juce::Rectangle<float> card (menuCardInset, menuCardInset,
                                       juce::jmax (0.0f, (float) width - 2.0f * menuCardInset),
                                       juce::jmax (0.0f, (float) height - 2.0f * menuCardInset));
    const auto path = makeRoundedRect (card, 6.0f);

    // The shadow goes first, so the card's fill covers the part of it that lies underneath.
    drawDropShadow (g, card, 6.0f, 9.0f, 1.0f);
    g.setColour (pal.popupBackground);
    g.fillPath (path);
    g.setColour (pal.popupBorder);
    g.strokePath (path, juce::PathStrokeType (1.0f));
}

void LookAndFeel::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height,
                                                      const juce::PopupMenu::Options& options)
{
    // A menu window of its own is made opaque where the system has no semi-transparent windows (as
    // on X11 without a compositor), and its margin would show white: give it the window's colour.
    if (options.getParentComponent() == nullptr && ! juce::Desktop::canUseSemiTransparentWindows())
        g.fillAll (palette().windowBackground);

    drawPopupMenuBackground (g, width, height);
}

void LookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                     bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                     const juce::String& text, const juce::String& shortcutKeyText,
                                     const juce::Drawable* icon, const juce::Colour* textColour)
{
    const auto& pal = palette();

    // A separator uses nothing but its area. In the 9 px height asked for by
    // getIdealPopupMenuItemSize the line falls at offset 4, with 4 px above and below.
    if (isSeparator)
    {
        g.setColour (pal.outline);
        g.fillRect (area.getX() + 20, area.getY() + (area.getHeight() - 1) / 2, juce::jmax (0, area.getWidth() - 40), 1);
        return;
    }

    // r starts as the whole row and is then cut down from both sides: tick column, submenu arrow,
    // icon, and the text gets what remains. The order of these steps sets the layout, and the
    // highlight has to be filled before the first cut to span the full row.
    juce::Rectangle<float> r ((float) area.getX() + 14.0f, (float) area.getY() + 1.0f,
                              (float) juce::jmax (0, area.getWidth() - 28), (float) juce::jmax (0, area.getHeight() - 2));
    const float centreY = r.getCentreY();

    if (isHighlighted && isActive)
    {
        g.setColour (pal.popupHighlight);
        g.fillRoundedRectangle (r, 4.0f);
    }

    // The column is taken off whether or not the item is ticked, so ticked and unticked texts line
    // up. The minimum keeps a very narrow row from giving away more width than it has.
    const auto tickColumn = r.removeFromLeft (juce::jmin (r.getWidth(), 20.0f));
    if (isTicked)
    {
        constexpr float disc = 5.5f;
        g.setColour (pal.textPrimary);
        g.fillEllipse (tickColumn.getCentreX() + 2.0f - disc / 2.0f, centreY - disc / 2.0f, disc, disc);
    }

    if (hasSubMenu)
    {
        const auto arrowColumn = r.removeFromRight (juce::jmin (r.getWidth(), 18.0f));
        const float tipX = arrowColumn.getCentreX();
        juce::Path chevron;
        chevron.startNewSubPath (tipX - 3.5f, centreY - 3.5f);
        chevron.lineTo (tipX, centreY);
        chevron.lineTo (tipX - 3.5f, centreY + 3.5f);
        g.setColour (isHighlighted ? pal.textPrimary : pal.textSecondary);
        g.strokePath (chevron, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // Unlike the tick column, this one exists only for items with an icon, so their text starts up
    // to 26 px further right.
    if (icon != nullptr)
    {
        const auto iconColumn = r.removeFromLeft (juce::jmin (r.getWidth(), 26.0f));
        const auto iconArea = juce::Rectangle<float> (16.0f, 9.0f).withCentre (iconColumn.getCentre()).translated (-3.0f, 0.0f);
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred, isActive ? 1.0f : 0.4f);
    }

    // The order is the priority: an inactive item is dim even if it brings its own colour, and an
    // item's own colour wins over the highlighted and ticked colours.
    juce::Colour colour;
    if (! isActive)
        colour = pal.textDim;
    else if (textColour != nullptr)
        colour = *textColour;
    else if (isHighlighted || isTicked)
        colour = pal.textPrimary;
    else
        colour = pal.textPrimary.withAlpha ((juce::uint8) 0xd9);

    // The same font that getIdealPopupMenuItemSize measures with; a different one here would make
    // the computed widths wrong.
    g.setFont (menuItemFont());
    g.setColour (colour);
    g.drawText (text, r.withTrimmedRight (8.0f), juce::Justification::centredLeft, true);

    if (shortcutKeyText.isNotEmpty())
    {
        g.setColour (pal.textDim);
        g.drawText (shortcutKeyText, r.withTrimmedRight (10.0f), juce::Justification::centredRight, true);
    }
}

void LookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area, const juce::String& name)
{
    g.setColour (palette().textDim);
    g.setFont (makeCaptionFont());
    g.drawText (name.toUpperCase(), area.withTrimmedLeft (24).withTrimmedTop (4).toFloat(),
                juce::Justification::centredLeft, true);
}

juce::Font LookAndFeel::getPopupMenuFont()
{
    return menuItemFont();
}

void LookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int,
                                             int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        // Equals the two 20 px insets of the separator line, so a separator asks for no line
        // length of its own and leaves the menu's width to the other items.
        idealWidth = 40;
        idealHeight = 9;
        return;
    }

    // Beside its text a plain item uses 28 px of row insets, 20 px of tick column and 8 px of
    // right trim, 56 in all, so 68 leaves 12 px spare. A text of 100 px asks for 168.
    idealWidth = juce::roundToInt (menuItemFont().getStringWidthFloat (text)) + 68;
    idealHeight = 26;
}

int LookAndFeel::getMenuWindowFlags()
{
    // No system shadow: the card draws its own.
    return 0;
}

// Marks the window as a menu, then moves it sideways against the first other visible menu window
// it finds. With no such window, as for a menu opened alone, the position it came with stands.
void LookAndFeel::preparePopupMenuWindow (juce::Component& window)
{
    // The mark is how menu windows opened later recognise this one as a neighbour.
    window.getProperties().set (property::menuWindowMark, true);

    // A menu inside the editor is a child component: the framework makes it opaque where windows
    // cannot be semi-transparent, which would leave its margin unpainted by the editor beneath.
    if (window.getParentComponent() != nullptr)
        window.setOpaque (false);

    const auto placeBeside = [&window] (const juce::Component& other)
    {
        if (&other == &window || ! other.isVisible() || ! property::isSet (other, property::menuWindowMark))
            return false;

        // Keeps the side on which the window already lies and changes only the distance. Beside a
        // menu spanning x 100 to 300, a submenu on the right goes to 282: its card starts at 292,
        // 2 px after the other card's end at 290. A 150 px wide one on the left goes to -32, and
        // its card ends at 108, 2 px before 110.
        const int x = window.getX() < other.getX() ? other.getX() + submenuOverlap - window.getWidth()
                                                   : other.getRight() - submenuOverlap;
        window.setTopLeftPosition (x, window.getY());
        return true;
    };

    // The search stays among windows with the same parent, or among desktop windows, because the
    // positions compared in placeBeside must share one coordinate space.
    if (auto* parent = window.getParentComponent())
    {
        for (auto* sibling : parent->getChildren())
            if (placeBeside (*sibling))
                return;
    }
    else
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* other = desktop.getComponent (i))
                if (placeBeside (*other))
                    return;
    }
}

int LookAndFeel::getPopupMenuBorderSize()
{
    // The card's 10 px margin plus 4 px of space between the card's edge and the items.
    return 14;
}

//==============================================================================
void LookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                    float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    // A valueField slider gets no track, bar or pointer from this method.
    if (property::isSet (slider, property::valueField))
        return;

    const auto& pal = palette();
    const bool active = isActive (slider);
    const float fx = (float) x, fw = (float) width;
    // The track sits at the bottom of the area. The 6 px reserved hold the 2.5 px track, the sheen
    // line at 3 px and the pointer, which reaches 5.75 px below top.
    const float top = (float) (y + height - 6);

    g.setColour (slider.isMouseOverOrDragging() ? pal.track.interpolatedWith (pal.textPrimary, hoverBlend) : pal.track);
    g.fillRoundedRectangle (fx, top, fw, 2.5f, 1.25f);

    g.setColour (sheenColour());
    g.fillRect (fx + 1.0f, top + 3.0f, juce::jmax (0.0f, fw - 2.0f), 1.0f);

    // Even at its origin the value shows as a 1 px bar.
    const float v = juce::jlimit (fx, fx + fw, sliderPos);
    // On a 100 px track starting at 0, a bipolar slider at position 25 fills 25 to 50 and one at
    // 75 fills 50 to 75; otherwise the bar starts at the left end.
    const float origin = property::isSet (slider, property::bipolar) ? fx + fw / 2.0f : fx;
    g.setColour (active ? pal.textSecondary : pal.inactive);
    g.fillRoundedRectangle (juce::jmin (v, origin), top, juce::jmax (std::abs (v - origin), 1.0f), 2.5f, 1.25f);

    g.setColour (active ? pal.textPrimary : pal.inactive);
    g.fillRect (v - 0.75f, top - 3.25f, 1.5f, 9.0f);

    // False means that focus on a child component, such as a text box, does not count as focus on
    // the slider.
    if (slider.hasKeyboardFocus (false) && property::isSet (slider, property::focusRing))
    {
        g.setColour (pal.textSecondary.withAlpha ((juce::uint8) 0xb2));
        g.drawRoundedRectangle ((float) x + 0.5f, (float) y + 0.5f, fw - 1.0f, (float) height - 1.0f, 3.0f, 1.0f);
    }
}

void LookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float pos,
                                    float startAngle, float endAngle, juce::Slider& slider)
{
    const KnobGeometry knob ({ (float) x + 1.0f, (float) y + 1.0f,
                               (float) juce::jmax (0, width - 2), (float) juce::jmax (0, height - 2) });
    const bool active = isActive (slider);
    const bool hovered = slider.isMouseOverOrDragging();
    // pos is the proportion of the travel, so 0 lands on startAngle and 1 on endAngle.
    const float valueAngle = startAngle + pos * (endAngle - startAngle);

    drawKnobTicks (g, knob, startAngle, endAngle);

    // The extra 0.02 rad keeps a value at its origin visible as a short mark.
    const bool fromMiddle = property::isSet (slider, property::bipolar)
                         || (slider.getMinimum() < 0.0 && slider.getMaximum() > 0.0);
    // With angles from 1.2 pi to 2.8 pi the middle is 2 pi, twelve o'clock. A pos of 0.75 gives
    // 2.4 pi, so the arc runs from 2 pi to 2.4 pi.
    const float originAngle = fromMiddle ? (startAngle + endAngle) / 2.0f : startAngle;
    // The slider's own fill colour turns grey with the greyscale switch; the inactive colour is
    // taken from the palette as it is.
    const auto fill = active ? displayColour (slider.findColour (juce::Slider::rotarySliderFillColourId)) : palette().inactive;
    // The smaller angle is passed first, so a value below the origin gives an arc that ends at the
    // origin instead of starting there.
    drawKnobArcs (g, knob, startAngle, endAngle, juce::jmin (valueAngle, originAngle),
                  juce::jmax (valueAngle, originAngle) + 0.02f, fill, hovered);

    // The body is painted before the pointer, which runs from 7 to 15 units and so lies wholly on
    // the body's 19.
    drawKnobBody (g, knob, hovered);
    g.setColour (active ? palette().textPrimary : palette().textSecondary);
    const juce::Line<float> pointer (onCircle (knob.centre, 7.0f * knob.unit, valueAngle),
                                     onCircle (knob.centre, 15.0f * knob.unit, valueAngle));
    // The width is 1.8 px at unit 1 and does not fall below 1.44 px on small knobs.
    g.drawLine (pointer, juce::jmax (knob.unit, 0.8f) * 1.8f);

    if (slider.hasKeyboardFocus (false) && property::isSet (slider, property::focusRing))
    {
        g.setColour (palette().textSecondary.withAlpha ((juce::uint8) 0xb2));
        // In square bounds this makes a ring 3 px outside the body: with radius 31 the inset is 31
        // - 19 - 3 = 9, which leaves a ring of radius 22.
        g.drawEllipse (knob.bounds.reduced (knob.radius - knob.bodyRadius - 3.0f), 1.0f);
    }
}

// Empty, so resizable windows under this look get no frame drawn around them.
void LookAndFeel::drawResizableFrame (juce::Graphics&, int, int, const juce::BorderSize<int>&) {}

} // namespace quorvel::ui
