#pragma once

#include "ui/window/AboutOverlay.h"
#include "ui/window/BypassVeil.h"
#include "ui/controls/DragSlider.h"
#include "ui/controls/HostMenuButton.h"
#include "ui/controls/IconButton.h"
#include "ui/window/IoPanel.h"
#include "ui/look/LookAndFeel.h"
#include "ui/rack/ModuleScene.h"
#include "ui/presets/PresetBar.h"
#include "ui/rack/Rack.h"
#include "ui/window/StatusLine.h"
#include "ui/window/Toast.h"
#include "ui/update/UpdateController.h"
#include "ui/window/UpdateLink.h"
#include "ui/window/UpdateOverlay.h"
#include "ui/controls/ValueLabel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class QuorvelProcessor;

namespace quorvel::ui
{
struct EditorLayout;
struct HeaderTexts;
}

/** The plug-in's editor window. Everything visible lives in the root, laid out in a 1000 x 560
    design space (1128 x 560 with the input/output panel) and scaled to the interface size; the
    editor polls the processor every 100 ms. Message thread only. */
class QuorvelEditor : public juce::AudioProcessorEditor, private juce::Timer
{
public:
    explicit QuorvelEditor (QuorvelProcessor& processor);
    ~QuorvelEditor() override;

    /** Applies an interface size in percent (one the main menu offers, else 100) and stores it. */
    void setInterfaceSize (int percent);
    /** Selects a rack item: 0..3 the modules, 4 EQ In, 5 EQ Out. */
    void selectModule (int index);
    /** Switches every open editor to a theme (0 Graphite, 1 Chalk), rebuilding the panels, and stores it. */
    void applyTheme (int theme);
    void showMainMenu();
    /** A message near the bottom of the scene, for 5 s as an error, else 2 s. */
    void showToast (const juce::String& text, bool isError);
    void setShowHints (bool on);
    void showUpdateOverlay();

    /** The holder of every child, carrying the scale; its own coordinates are the design space. */
    juce::Component& getRoot() noexcept { return root; }
    quorvel::ui::Rack& getRack() const noexcept { return *rack; }
    quorvel::ui::ModuleScene& getModuleScene() const noexcept { return *moduleScene; }
    quorvel::ui::IoPanel& getIoPanel() const noexcept { return *ioPanel; }
    quorvel::ui::PresetBar& getPresetBar() const noexcept { return *presetBar; }
    const quorvel::ui::Toast& getToast() const noexcept { return toast; }
    const quorvel::ui::StatusLine& getStatusLine() const noexcept { return *statusLine; }
    const quorvel::ui::BypassVeil& getBypassVeil() const noexcept { return bypassVeil; }
    const quorvel::ui::AboutOverlay& getAboutOverlay() const noexcept { return aboutOverlay; }
    const quorvel::ui::UpdateLink& getUpdateLink() const noexcept { return updateLink; }
    const quorvel::ui::LookAndFeel& getEditorLookAndFeel() const noexcept { return lookAndFeel; }
    juce::Button& getMenuButton() noexcept { return menuButton; }
    juce::Button& getIoButton() noexcept { return ioButton; }
    juce::Button& getBypassButton() noexcept { return bypassButton; }
    juce::Slider& getIntensitySlider() noexcept { return intensitySlider; }

    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;
    /** Tab's order as the framework's; a click on a part that takes no keyboard focus passes it up to
        the editor, never down or across to a control beside it. */
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

private:
    /** Hands its painting and layout to the editor (paintRoot, layoutRoot). */
    struct Root : juce::Component
    {
        std::function<void (juce::Graphics&)> onPaint;
        std::function<void()> onResized;
        void paint (juce::Graphics& g) override;
        void resized() override;
    };

    void timerCallback() override;
    /** Makes the editor's look and feel the default one, in the theme the user settings hold. */
    void installLookAndFeel (const juce::String& storedTheme);
    void buildPanels();
    void buildPresetBar();
    /** The intensity bar and the entry box that opens over its value. */
    void buildIntensityControl();
    void buildIoAndMenuButtons (bool ioOpen);
    /** The about card, the status line's update link and the update card, all hidden. */
    void buildOverlays();
    void buildStatusLine();
    void buildBypassButton();
    /** Hands the root's painting and layout to the editor and shows it. */
    void installRoot();
    void startUpdateCheck();
    /** Rebuilds for the process-wide theme that another editor selected. */
    void followTheme();
    /** The header buttons' on-colour, the intensity bar's track and its entry box, from the palette. */
    void applyHeaderColours();
    /** Places every child of the root in design pixels. */
    void layoutRoot();
    void placeHeaderControls (const quorvel::ui::EditorLayout&);
    void placeOverlays (const quorvel::ui::EditorLayout&);
    /** The module scene, the rack, the veil over both and the input/output panel. */
    void placePanels (const quorvel::ui::EditorLayout&);
    /** The root's own painting, under every child: the background, the scene's glow, the header's
        texts and the status line. */
    void paintRoot (juce::Graphics&);
    void paintSceneGlow (juce::Graphics&) const;
    void paintTitle (juce::Graphics&, const juce::String& title, const juce::Font& titleFont,
                     const quorvel::ui::HeaderTexts&) const;
    /** The "INTENSITY" caption and, unless its entry box is open, the bar's value. */
    void paintIntensityTexts (juce::Graphics&, const quorvel::ui::HeaderTexts&) const;
    void syncBypass();
    void refreshStatusLine();
    void toggleIoPanel();
    void savePreference (const juce::String& key, const juce::var& value, const juce::var& defaultValue);
    int storedInterfaceSize() const;

    QuorvelProcessor& processor;
    quorvel::ui::LookAndFeel lookAndFeel;
    Root root;
    std::unique_ptr<quorvel::ui::StatusLine> statusLine;
    quorvel::ui::Toast toast;
    quorvel::ui::UpdateLink updateLink;
    quorvel::ui::UpdateOverlay updateOverlay;
    std::unique_ptr<quorvel::ui::ModuleScene> moduleScene;
    std::unique_ptr<quorvel::ui::Rack> rack;
    quorvel::ui::IconButton menuButton;
    quorvel::ui::AboutOverlay aboutOverlay;
    quorvel::ui::BypassVeil bypassVeil;
    quorvel::ui::IconButton ioButton;
    quorvel::ui::HostMenuButton<quorvel::ui::PowerButton> bypassButton;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> bypassAttachment;
    std::unique_ptr<quorvel::ui::IoPanel> ioPanel;
    std::unique_ptr<quorvel::ui::PresetBar> presetBar;
    quorvel::ui::DragSlider intensitySlider { juce::Slider::LinearBar };
    quorvel::ui::ValueLabel intensityLabel;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> intensityAttachment;
    bool lastBypass = false;
    /** The theme the panels were built in. */
    int builtTheme = -1;
    /** The interface size last applied. */
    int appliedSize = 100;
    // Last, so that a reply in flight is dropped before anything it would reach goes away.
    quorvel::ui::UpdateController updates;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorvelEditor)
};
