#pragma once

#include "engine/state/PresetReport.h"
#include "ui/platform/FileManagerLauncher.h"
#include "ui/presets/PresetImportJob.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class QuorvelProcessor;

namespace quorvel::ui
{
/** The state's presetName as text; "Init" when absent. */
juce::String currentPresetName (QuorvelProcessor& processor);

/** The field that shows the current preset's name, steps through the preset files with the arrow
    zones at its ends and opens the preset menu from its middle. */
class PresetBar : public juce::Component, public juce::SettableTooltipClient, private juce::Timer
{
public:
    explicit PresetBar (QuorvelProcessor& processor);
    ~PresetBar() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** Loads the previous (-1) or next (+1) preset file. */
    void step (int delta);
    /** Loads one preset file, reporting a file that does not load. */
    void loadPreset (const juce::File& file);
    /** Builds and shows the preset menu. */
    void showMenu();
    /** Asks for a file and saves the current settings to it. */
    void saveAs();
    /** The preset file that the Default preset should point at (the empty File: the settings themselves). */
    juce::File saveDefault (const juce::Array<juce::File>& files);
    /** Asks for preset files or archives and imports them; while an import runs, says so instead. */
    void importPresets();
    /** Starts importing the chosen files and archives into the preset folder off the message thread;
        its report comes through the sinks when it ends. While one runs, another is refused with a notice. */
    void importFiles (const juce::Array<juce::File>& chosen);

    /** The arrow zones and the middle for the current size. */
    juce::Rectangle<int> getLeftZone() const;
    juce::Rectangle<int> getMiddle() const;
    juce::Rectangle<int> getRightZone() const;

    /** Whether the last paint shows the current preset name and hover zone; the timer repaints only
        when it does not. */
    bool showsCurrentState() const;

    /** Message sinks for failures (error toasts) and confirmations (notice toasts); empty ones drop messages. */
    std::function<void (const juce::String&)> onError;
    std::function<void (const juce::String&)> onNotice;

private:
    void timerCallback() override;
    void handleMenuResult (int result, const juce::Array<juce::File>& files);
    void writePreset (const juce::File& file);
    void report (const PresetReport& r);
    bool refuseWhileImporting();
    /** The zone under the mouse: 0 left, 1 middle, 2 right, -1 none. */
    int hoveredZone() const;
    void importEnded (const PresetReport& r);

    QuorvelProcessor& processor;
    std::unique_ptr<juce::FileChooser> chooser;
    FileManagerLauncher fileManager;
    // What the last paint showed.
    juce::String shownName;
    int shownZone = -1;
    bool painted = false;
    // Last, so that it stops before the rest of the bar goes.
    std::unique_ptr<PresetImportJob> importJob;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBar)
};
} // namespace quorvel::ui
