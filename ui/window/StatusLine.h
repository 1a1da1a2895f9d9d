#pragma once

#include "ui/window/HintWatcher.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quorvel::ui
{

/** The band of the editor's root that the status line paints, and so the one a hint change repaints:
    the left 1000 pixels (also while the input/output panel widens the root), min(H, 24) high, 5 px
    above the bottom of a root H high. */
juce::Rectangle<int> statusLineBand (int rootHeight) noexcept;

/** What the status line writes: the hint; else, unless the update link paints itself, "V" and the
    version; else nothing. */
juce::String statusLineText (const juce::String& hint, bool updateLinkVisible);

/** Paints the status line in its band of a root rootHeight high. */
void paintStatusLine (juce::Graphics& g, int rootHeight, const juce::String& hint, bool updateLinkVisible);

/** The hints of the editor's status line: watches the mouse over every child of root, keeps the hint
    of the control under it while hints are on, and repaints the status band when the hint changes.
    Message thread only. */
class StatusLine
{
public:
    /** Reads whether hints are on from the user settings. */
    StatusLine (juce::Component& root, juce::AudioProcessorValueTreeState& tree);
    ~StatusLine();

    /** The status-line link; hovering it clears the hint. */
    const juce::Component* updateLink = nullptr;
    /** Runs after the hint changed (the editor shows or hides the update link). */
    std::function<void()> onHintChanged;
    /** Receives the error toast's text when the hint setting could not be saved. */
    std::function<void (const juce::String&)> onError;

    /** Shows text as the hint; an unchanged hint costs one comparison. */
    void setHint (const juce::String& text);
    /** Turns hints on or off, clears the hint and stores the setting when it differs. */
    void setShowHints (bool on);

    const juce::String& getHint() const noexcept { return hintText; }
    bool hintsShown() const noexcept { return hintsEnabled; }

    /** Paints the line into root's graphics. */
    void paint (juce::Graphics& g, bool updateLinkVisible) const;

private:
    void hover (juce::Component* c);

    juce::Component& root;
    juce::AudioProcessorValueTreeState& tree;
    HintWatcher watcher;
    juce::String hintText;
    bool hintsEnabled = true;

    JUCE_DECLARE_NON_COPYABLE (StatusLine)
};

} // namespace quorvel::ui
