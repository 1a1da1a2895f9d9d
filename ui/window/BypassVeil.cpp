/*
 * Paints two translucent covers and a word, all scaled by the one value of fade. setBypassed()
 * moves that value, and paint() reads it together with the areas that the owner sets.
 */
#include "ui/window/BypassVeil.h"

#include "ui/look/Fonts.h"
#include "ui/window/OverlayLayout.h"
#include "ui/look/Palette.h"

namespace quorvel::ui
{

BypassVeil::BypassVeil()
{
    setInterceptsMouseClicks (false, false);
}

BypassVeil::~BypassVeil() = default;

void BypassVeil::setBypassed (bool on)
{
    if (isShowing())
    {
        fade.setTarget (on);
        return;
    }
    // All three are set alike, so the fade is at rest with no distance left to run.
    fade.value = fade.target = fade.from = on ? 1.0f : 0.0f;
    repaint();
}

void BypassVeil::paint (juce::Graphics& g)
{
    const float a = fade.value;
    if (a <= 0.0f)
        return;

    const auto& pal = palette();
    // The covers never hide what is below: at a = 0.5 the scene's has opacity 0.35 and the rack's
    // 0.3.
    g.setColour (pal.fieldBackground.withAlpha (alphaByte (0.7f * a)));
    g.fillRoundedRectangle (sceneArea, 8.0f);
    g.setColour (pal.windowBackground.withAlpha (alphaByte (0.6f * a)));
    g.fillRoundedRectangle (rackArea, 8.0f);
    g.setFont (makeFont (13.0f, 1, 0.14f));
    g.setColour (pal.fieldText.withAlpha (alphaByte (a)));
    g.drawText ("BYPASSED", sceneArea, juce::Justification::centred, true);
}

} // namespace quorvel::ui
