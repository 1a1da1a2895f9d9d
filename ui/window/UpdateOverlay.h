#pragma once

#include "ui/controls/IconButton.h"
#include "ui/window/OverlayLayout.h"
#include "ui/update/UpdateInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quorvel::ui
{

/** Makes c visible from alpha 0 and fades it in over 120 ms. */
void fadeInOverlay (juce::Component& c);

/** Fades a snapshot of c out over 120 ms when it is showing, hides c at once, then runs then. */
void dismissOverlay (juce::Component& c, const std::function<void()>& then);

/** A note as the overlay lays it out: makeFont (11, 0, 0) in fieldText, word-wrapped to width,
    its lines starting at x = 0. */
juce::TextLayout layoutNote (const juce::String& note, float width);

/** The card over the whole editor that offers an update: its version, notes and three choices.
    Its actions get the overlay's own copy of the update, never one that changed since. */
class UpdateOverlay : public juce::Component
{
public:
    UpdateOverlay();
    ~UpdateOverlay() override;

    /** Shows info: copies it, shows "What's new" only with a changelog address, lays out again. */
    void setInfo (const UpdateInfo& info);
    const UpdateInfo& getInfo() const noexcept { return info; }
    /** While shown, follows a newer accepted update, or hides when there is none any more. */
    void followUpdate (const UpdateInfo& current);

    /** The card: 480 wide, 137 tall plus the notes and the link, centred, within the overlay. */
    juce::Rectangle<float> cardBounds() const;
    /** Height the notes ask for: 16 + each note's height + 4; the box gets at most what the overlay
        leaves, and a note it cuts shows only its whole lines. */
    float notesHeight() const;

    std::function<void (const UpdateInfo&)> onDownload;
    std::function<void (const UpdateInfo&)> onSkip;
    /** Also runs after a click beside the card. */
    std::function<void()> onLater;
    /** The overlay stays open. */
    std::function<void (const UpdateInfo&)> onNotes;

    juce::TextButton laterButton { "Remind me later" };
    juce::TextButton skipButton { "Skip this version" };
    juce::TextButton downloadButton { "Download" };
    TextLink notesLink { "What's new" };

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    UpdateCardLayout cardLayout() const;
    void dismissThen (const std::function<void (const UpdateInfo&)>& action);

    UpdateInfo info;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateOverlay)
};

} // namespace quorvel::ui
