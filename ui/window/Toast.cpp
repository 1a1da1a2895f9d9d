/*
 * Shows one message at a time in a centred pill. Nothing here runs a timer: show sets the expiry,
 * and the first call of expire at or after it hides the toast.
 */
#include "ui/window/Toast.h"

#include "ui/look/Clock.h"
#include "ui/look/Fonts.h"
#include "ui/look/Palette.h"

namespace quorvel::ui
{

double toastDurationMs (bool isError) noexcept
{
    return isError ? 5000.0 : 2000.0;
}

float toastPillWidth (float textWidth, float width) noexcept
{
    // In a toast 300 wide, a text of 100 gives 132, while one of 290 is held to 300.
    return juce::jmin (textWidth + 32.0f, width);
}

Toast::Toast()
{
    setInterceptsMouseClicks (false, false);
    setVisible (false);
}

void Toast::show (const juce::String& newText, bool error)
{
    // Each message restarts the time, so a notice that replaces an error goes after its own two
    // seconds.
    untilMs = clockSeconds() * 1000.0 + toastDurationMs (error);
    text = newText;
    isError = error;
    setVisible (true);
    repaint();
    // Passing false raises the toast without taking keyboard focus.
    toFront (false);
}

void Toast::expire()
{
    if (isVisible() && clockSeconds() * 1000.0 >= untilMs)
        setVisible (false);
}

void Toast::paint (juce::Graphics& g)
{
    const auto font = makeFont (11.0f, 0, 0.0f);
    const float w = (float) getWidth(), h = (float) getHeight();
    const float p = toastPillWidth (font.getStringWidthFloat (text), w);
    const juce::Rectangle<float> pill ((w - p) / 2.0f, 0.0f, p, h);

    const auto& pal = palette();
    g.setColour (pal.windowBackground.withAlpha ((juce::uint8) 0xeb));
    g.fillRoundedRectangle (pill, h / 2.0f);
    g.setFont (font);
    g.setColour (isError ? pal.accentRed : pal.textSecondary);
    // The inset of 12 against a margin of 16 leaves 8 px spare, so a text that fits is not
    // shortened by rounding. The lower bound keeps the width from going negative in a very narrow
    // toast.
    g.drawText (text, juce::Rectangle<float> (pill.getX() + 12.0f, 0.0f, juce::jmax (p - 24.0f, 0.0f), h),
                juce::Justification::centred, true);
}

} // namespace quorvel::ui
