#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel::ui
{

/** How long a toast shows: five seconds for an error, two for a notice. */
double toastDurationMs (bool isError) noexcept;

/** Width of the toast's pill for a text textWidth wide in a toast width wide: 16 px either side of the
    text, never wider than the toast. */
float toastPillWidth (float textWidth, float width) noexcept;

/** A one-line message in a rounded strip that disappears by itself: the newest replaces any still
    showing. Takes no mouse clicks. Timed by the replaceable clock; its owner's timer calls expire. */
class Toast : public juce::Component
{
public:
    Toast();

    /** Shows text until toastDurationMs from now, in the error colour when isError. */
    void show (const juce::String& text, bool isError);
    /** Hides the toast once the clock has reached its expiry. */
    void expire();

    const juce::String& getText() const noexcept { return text; }
    bool showsError() const noexcept { return isError; }
    /** Expiry in milliseconds of the clock. */
    double getUntilMs() const noexcept { return untilMs; }

    void paint (juce::Graphics&) override;

private:
    juce::String text;
    bool isError = true;
    double untilMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Toast)
};

} // namespace quorvel::ui
