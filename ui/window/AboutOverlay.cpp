/*
 * Draws a card over the dimmed editor and takes it away at a click. open() raises it and leaves
 * the fade-in to fadeInOverlay, while mouseDown() leaves the fade-out to the desktop's animator.
 * paint() works out the card and measures its text afresh, so no layout is kept between repaints.
 */
#include "ui/window/AboutOverlay.h"

#include "ui/look/DrawingHelpers.h"
#include "ui/look/Fonts.h"
#include "ui/window/OverlayLayout.h"
#include "ui/look/Palette.h"
#include "ui/look/ProductTitle.h"
#include "ui/window/UpdateOverlay.h"

namespace quorvel::ui
{
namespace
{
constexpr int fadeMs = 120;
}

AboutOverlay::AboutOverlay()
{
    setVisible (false);
    setAlwaysOnTop (true);
}

AboutOverlay::~AboutOverlay() = default;

void AboutOverlay::open()
{
    toFront (false);
    // A card part-way through a fade has an alpha below 1 and so goes to fadeInOverlay again.
    if (isVisible() && getAlpha() >= 1.0f)
        return;
    fadeInOverlay (*this);
}

void AboutOverlay::mouseDown (const juce::MouseEvent&)
{
    if (! isShowing())
        return;
    // The proxy image carries the fade, so the overlay itself can go at once.
    juce::Desktop::getInstance().getAnimator().fadeOut (this, fadeMs);
    // Has to follow fadeOut, which takes its image while the overlay is still showing.
    setVisible (false);
}

void AboutOverlay::paint (juce::Graphics& g)
{
    const auto& pal = palette();
    g.fillAll (pal.shadow.withAlpha ((juce::uint8) 0x73));

    const auto l = layoutAboutCard ((float) getWidth(), (float) getHeight());
    drawDropShadow (g, l.card, 8.0f, 12.0f, 1.0f);
    g.setColour (pal.popupBackground);
    g.fillRoundedRectangle (l.card, 8.0f);
    g.setColour (pal.popupBorder);
    // The half-unit offset centres the 1-wide stroke inside the card's edge. Its size is fixed
    // here while the fill follows l.card, so both must change together.
    g.drawRoundedRectangle (l.card.getX() + 0.5f, l.card.getY() + 0.5f, 299.0f, 132.0f, 8.0f, 1.0f);

    const juce::String title = productTitle(), byline = makerByline();
    const auto titleFont = makeFont (17.0f, 2, 0.27f), bylineFont = makeFont (11.0f, 0, 0.06f);
    const float t = titleFont.getStringWidthFloat (title) + 6.0f, b = bylineFont.getStringWidthFloat (byline);
    // Centres title and byline as one block: with t = 86 and b = 60 in a 300-wide area, the title
    // starts 77 in and the byline 163 in.
    const float x0 = l.title.getX() + (l.title.getWidth() - (t + b)) / 2.0f;
    const float y = l.title.getY() + (l.title.getHeight() - 24.0f) / 2.0f;
    g.setFont (titleFont);
    g.setColour (pal.textPrimary);
    g.drawText (title, juce::Rectangle<float> (x0, y, t, 24.0f), juce::Justification::centredLeft, true);
    g.setFont (bylineFont);
    g.setColour (pal.textDim);
    g.drawText (byline, juce::Rectangle<float> (x0 + t, y + 2.0f, b, 24.0f), juce::Justification::centredLeft, true);

    g.setFont (makeFont (9.5f, 0, 0.0f));
    g.drawText (juce::String ("Version ") + QUORVEL_VERSION_STRING, l.version, juce::Justification::centred, true);
    g.drawText ("Drum and percussion shaping", l.footer, juce::Justification::centred, true);
    g.setColour (pal.outline);
    g.fillRect (l.divider);
}

} // namespace quorvel::ui
