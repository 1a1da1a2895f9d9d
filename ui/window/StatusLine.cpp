/*
 * Turns mouse movement over the root into a hint and paints it in a band near the bottom. The
 * watcher reports a component to hover, which looks up its hint and hands it to setHint, where the
 * text is stored, the owner told and the band repainted. Drawing happens apart from that, when the
 * owner calls paint from the root's own painting.
 */
#include "ui/window/StatusLine.h"

#include "engine/state/UserSettings.h"
#include "ui/look/DrawingHelpers.h"
#include "ui/look/Fonts.h"
#include "ui/look/Palette.h"
#include "ui/window/PreferenceSave.h"

namespace quorvel::ui
{
namespace
{
const juce::String versionText = juce::String ("V") + QUORVEL_VERSION_STRING;
}

juce::Rectangle<int> statusLineBand (int rootHeight) noexcept
{
    // A root 560 high gives a band from y = 531 to 555. A root of height 0 gives an empty band,
    // which setHint does not repaint.
    const int s = juce::jmin (rootHeight, 24);
    return { 0, rootHeight - s - 5, 1000, s };
}

juce::String statusLineText (const juce::String& hint, bool updateLinkVisible)
{
    if (hint.isNotEmpty())
        return hint;
    return updateLinkVisible ? juce::String() : versionText;
}

void paintStatusLine (juce::Graphics& g, int rootHeight, const juce::String& hint, bool updateLinkVisible)
{
    const auto band = statusLineBand (rootHeight).toFloat();
    if (hint.isNotEmpty())
    {
        g.setFont (makeFont (11.0f, 0, 0.0f));
        g.setColour (palette().textSecondary);
        g.drawText (hint, band, juce::Justification::centred, true);
    }
    else if (! updateLinkVisible)
    {
        g.setFont (makeFont (9.5f, 1, 0.14f));
        drawShadowedText (g, versionText, band, juce::Justification::centred, palette().textDim);
    }
}

StatusLine::StatusLine (juce::Component& r, juce::AudioProcessorValueTreeState& t) : root (r), tree (t)
{
    hintsEnabled = openUserSettings()->getBoolValue ("showHints", true);
    watcher.onHover = [this] (juce::Component* c) { hover (c); };
    // The flag extends the listening to nested children. The root keeps a plain pointer to the
    // watcher, so it must outlive this object for the destructor to unregister it.
    root.addMouseListener (&watcher, true);
}

StatusLine::~StatusLine()
{
    root.removeMouseListener (&watcher);
}

void StatusLine::hover (juce::Component* c)
{
    setHint (hintsEnabled ? hintForComponent (c, &root, updateLink, tree) : juce::String());
}

void StatusLine::setHint (const juce::String& text)
{
    if (text == hintText)
        return;
    hintText = text;
    // Called once the text is stored, so a callback that asks getHint sees the new one.
    if (onHintChanged)
        onHintChanged();
    if (const auto band = statusLineBand (root.getHeight()); root.getWidth() > 0 && band.getHeight() > 0)
        root.repaint (band);
}

void StatusLine::setShowHints (bool on)
{
    hintsEnabled = on;
    // Clears in both directions: after switching hints on, the line stays without one until the
    // next hover.
    setHint ({});
    // The last argument is the default the constructor reads the setting with, and the two must
    // agree.
    if (const auto error = storePreference ("showHints", on, true); error.isNotEmpty() && onError)
        onError (error);
}

void StatusLine::paint (juce::Graphics& g, bool updateLinkVisible) const
{
    paintStatusLine (g, root.getHeight(), hintText, updateLinkVisible);
}

} // namespace quorvel::ui
