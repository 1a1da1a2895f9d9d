/*
 * Runs the plug-in's window: it builds the controls inside one root component, lays them out in
 * design pixels and scales root to the chosen interface size. Clicks, keys and menu choices change
 * the processor's state or the shared palette, and a timer picks up changes that come from
 * elsewhere, such as a restored state. A resize travels from setInterfaceSize through resized to
 * layoutRoot, which places the children. A theme change rebuilds the panels, so code that uses
 * them must not keep pointers to them. The title, the intensity texts and the status line are
 * painted by root itself, not by children.
 */
#include "ui/window/QuorvelEditor.h"

#include "engine/ParameterIds.h"
#include "engine/QuorvelProcessor.h"
#include "engine/state/StateIds.h"
#include "engine/state/UserSettings.h"
#include "ui/look/ComponentProperties.h"
#include "ui/look/DrawingHelpers.h"
#include "ui/window/EditorLayout.h"
#include "ui/window/HeaderLayout.h"
#include "ui/look/Fonts.h"
#include "ui/window/MainMenu.h"
#include "ui/look/Palette.h"
#include "ui/look/PopupMenus.h"
#include "ui/window/PreferenceSave.h"
#include "ui/look/ProductTitle.h"
#include "ui/window/RackPanels.h"
#include "ui/update/UpdateAddress.h"

namespace ids = quorvel::parameterIds;
using namespace quorvel::ui;

namespace
{
const juce::String intensityCaption = "INTENSITY";

juce::Font captionFont() { return makeFont (8.5f, 1, 0.14f); }

/** The open editors of this process: they share the palette, so a theme change reaches them all. */
juce::Array<QuorvelEditor*>& openEditors()
{
    // Holds bare pointers in opening order: installLookAndFeel adds an editor and the destructor
    // removes it. The last entry supplies the default look and feel when the editor that owned it
    // closes.
    static juce::Array<QuorvelEditor*> editors;
    return editors;
}

// Null brings back the framework's built-in look and feel, which the destructor uses when no
// editor is left.
void makeDefaultLookAndFeel (juce::LookAndFeel* lookAndFeel)
{
    juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel);
    // Typefaces found through the previous default stay cached otherwise.
    juce::Typeface::clearTypefaceCache();
}
} // namespace

//==============================================================================
void QuorvelEditor::Root::paint (juce::Graphics& g)
{
    // The callback is empty until installRoot sets it, so nothing is painted through a half-built
    // editor.
    if (onPaint)
        onPaint (g);
}

void QuorvelEditor::Root::resized()
{
    if (onResized)
        onResized();
}

//==============================================================================
QuorvelEditor::QuorvelEditor (QuorvelProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (p),
      menuButton ("Menu", IconButton::menu, palette().controlOn),
      ioButton ("I/O", IconButton::ioPanel, palette().controlOn),
      bypassButton ("Bypass", palette().controlOn),
      intensityLabel (intensitySlider, palette().textSecondary, true)
{
    // The stored theme must be selected before the build steps below, because they read their
    // colours from palette().
    const auto settings = quorvel::openUserSettings();
    installLookAndFeel (settings->getValue ("theme", "Graphite"));

    // Each adds its children in turn: this order decides what lies on top of what.
    buildPanels();
    buildPresetBar();
    buildIntensityControl();
    buildIoAndMenuButtons (settings->getBoolValue ("ioOpen", false));
    buildOverlays();
    buildStatusLine();
    buildBypassButton();
    root.addChildComponent (toast);

    sendLookAndFeelChange();
    syncBypass();
    // The root callbacks must be set before setInterfaceSize: its setBounds call leads through
    // resized to the first layoutRoot. Set later, they would miss that resize and the children
    // would stay without bounds.
    installRoot();

    setWantsKeyboardFocus (true);
    setResizable (false, false);
    setInterfaceSize (storedInterfaceSize());

    startTimer (100);
    startUpdateCheck();
}

void QuorvelEditor::installLookAndFeel (const juce::String& storedTheme)
{
    setLookAndFeel (&lookAndFeel);
    openEditors().add (this);
    // The framework finds typefaces through the default look and feel: so do the text editors,
    // menus and labels it builds, which then use the embedded faces.
    makeDefaultLookAndFeel (&lookAndFeel);

    // Only the exact name of theme 1 selects it; an empty or unknown text gives theme 0.
    selectTheme (storedTheme == themeName (1) ? 1 : 0);
    lookAndFeel.applyPalette();
}

void QuorvelEditor::buildPresetBar()
{
    presetBar = std::make_unique<PresetBar> (processor);
    presetBar->onError = [this] (const juce::String& text) { showToast (text, true); };
    presetBar->onNotice = [this] (const juce::String& text) { showToast (text, false); };
    root.addAndMakeVisible (*presetBar);
}

void QuorvelEditor::buildIntensityControl()
{
    auto& tree = processor.getParameterTree();
    intensityAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (tree, ids::intensity, intensitySlider);
    configureSlider (tree, ids::intensity, intensitySlider, "Intensity", palette().textSecondary);
    applyHeaderColours();
    // The value's text is painted by root, not by the slider, so a change has to repaint the
    // header strip as well.
    intensitySlider.onValueChange = [this]
    {
        intensityLabel.refresh();
        root.repaint (0, 0, root.getWidth(), juce::jmin (root.getHeight(), 48));
    };
    // Showing the label makes paintIntensityTexts leave out the painted value, and the repaint
    // removes it from under the entry box. Hiding the editor reverses both steps.
    intensitySlider.onEditRequest = [this]
    {
        intensityLabel.setVisible (true);
        intensityLabel.showEditor();
        root.repaint();
    };
    root.addAndMakeVisible (intensitySlider);

    intensityLabel.setFont (makeFont (11.0f, 0, 0.0f));
    intensityLabel.setJustificationType (juce::Justification::centredLeft);
    intensityLabel.onEditorHide = [this]
    {
        intensityLabel.setVisible (false);
        root.repaint();
    };
    root.addChildComponent (intensityLabel);
    intensityLabel.refresh();
}

void QuorvelEditor::buildIoAndMenuButtons (bool ioOpen)
{
    ioButton.setClickingTogglesState (true);
    ioButton.setTooltip ("Input / output: gain, meters, Link, Auto Gain and Delta.");
    // Without a notification the stored state does not count as a click, which would run
    // toggleIoPanel and so save the preference and resize during construction. The panel was built
    // while the button was still off; placePanels shows it at the first layout.
    ioButton.setToggleState (ioOpen, juce::dontSendNotification);
    ioButton.onClick = [this] { toggleIoPanel(); };
    root.addAndMakeVisible (ioButton);

    menuButton.setClickingTogglesState (false);
    menuButton.setTooltip ("Menu: hints, interface size, theme, the user manual and about.");
    menuButton.onClick = [this] { showMainMenu(); };
    root.addAndMakeVisible (menuButton);
}

void QuorvelEditor::buildOverlays()
{
    root.addChildComponent (aboutOverlay);
    root.addChildComponent (updateLink);
    // A theme change adds new panels to root later on; this keeps the update card above them.
    updateOverlay.setAlwaysOnTop (true);
    updateOverlay.onDownload = [this] (const quorvel::UpdateInfo& info) { updates.download (info); };
    updateOverlay.onSkip = [this] (const quorvel::UpdateInfo& info) { updates.skip (info); };
    updateOverlay.onLater = [this] { updates.remindLater(); };
    updateOverlay.onNotes = [this] (const quorvel::UpdateInfo& info) { updates.openNotes (info); };
    root.addChildComponent (updateOverlay);
}

void QuorvelEditor::buildStatusLine()
{
    statusLine = std::make_unique<StatusLine> (root, processor.getParameterTree());
    statusLine->updateLink = &updateLink;
    statusLine->onHintChanged = [this] { refreshStatusLine(); };
    statusLine->onError = [this] (const juce::String& text) { showToast (text, true); };
}

void QuorvelEditor::buildBypassButton()
{
    bypassButton.setTooltip ("Bypass: turns all processing off.");
    bypassButton.keepColour = true;
    bypassButton.parameterId = ids::bypass;
    bypassButton.setClickingTogglesState (true);
    // This also fires when the mouse enters or presses the button, which is why syncBypass returns
    // at once if the parameter has not changed. It is set before the attachment, so the
    // attachment's first update is seen too.
    bypassButton.onStateChange = [this] { syncBypass(); };
    bypassAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (processor.getParameterTree(),
                                                                                              ids::bypass, bypassButton);
    root.addAndMakeVisible (bypassButton);
}

void QuorvelEditor::installRoot()
{
    root.onPaint = [this] (juce::Graphics& g) { paintRoot (g); };
    root.onResized = [this] { layoutRoot(); };
    root.getProperties().set (property::popupHost, true);
    // Clicks on the background reach the editor, which takes the focus for the number keys.
    root.setInterceptsMouseClicks (false, true);
    addAndMakeVisible (root);
}

void QuorvelEditor::startUpdateCheck()
{
    // Both callbacks are in place before start, so a result that arrives early is not lost.
    updates.onInfoChanged = [this]
    {
        refreshStatusLine();
        updateOverlay.followUpdate (updates.currentInfo());
    };
    updates.showOverlay = [this] { showUpdateOverlay(); };
    updates.start ([this] { return processor.claimUpdateCheck(); });
}

QuorvelEditor::~QuorvelEditor()
{
    stopTimer();
    intensitySlider.endDrag();
    // The processor outlives its editor, so both taps are set to -1, the value selectModule uses
    // for a tap that the selected item does not need.
    processor.getModuleTap().source.exchange (-1);
    processor.getEqTap().source.exchange (-1);
    // A menu still open would draw with a look and feel that goes with this editor.
    dismissMenusDrawnWith (lookAndFeel);
    // This editor must leave the list before a new default is chosen, or getLast could return the
    // one being destroyed.
    openEditors().removeFirstMatchingValue (this);
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel)
        makeDefaultLookAndFeel (openEditors().isEmpty() ? nullptr : &openEditors().getLast()->lookAndFeel);
    // The look and feel is a member of this editor, and the framework requires that no component
    // still uses it when it is destroyed.
    setLookAndFeel (nullptr);
}

//==============================================================================
int QuorvelEditor::storedInterfaceSize() const
{
    // The size lives in the plug-in's state, not in the user settings, so it is restored with that
    // state. A state without the property reads as 100.
    return (int) processor.getParameterTree().state.getProperty (quorvel::stateIds::uiScale, 100);
}

void QuorvelEditor::setInterfaceSize (int percent)
{
    // The checked size is written back to the state. Otherwise a restored size that the check
    // changes would differ from appliedSize at every timer tick and be applied again and again.
    appliedSize = checkedInterfaceSize (percent);
    if (auto& state = processor.getParameterTree().state; state.isValid())
        state.setProperty (quorvel::stateIds::uiScale, appliedSize, nullptr);
    // The editor's size depends on the I/O button as well as on the percentage, so the button's
    // state must be up to date before this call.
    const auto size = editorSizeFor (appliedSize, ioButton.getToggleState());
    setBounds (getX(), getY(), size.x, size.y);
}

void QuorvelEditor::resized()
{
    // The scale comes from the height alone, because the width also changes with the I/O panel.
    // Root keeps its design size and the transform enlarges or shrinks it, so the layout code and
    // mouse positions inside root stay in design pixels.
    const float s = rootScaleFor (getHeight());
    root.setTransform (juce::AffineTransform::scale (s));
    root.setBounds (0, 0, designWidth + (ioButton.getToggleState() ? ioPanelWidth : 0), designHeight);
}

void QuorvelEditor::toggleIoPanel()
{
    // The default passed is the opposite of the new value, so a missing key never looks as if it
    // already held it. Opening the panel for the first time compares "false" with "true" and
    // stores the choice.
    savePreference ("ioOpen", ioButton.getToggleState(), ! ioButton.getToggleState());
    // The percentage stays the same, but the editor's size is computed anew for the button's new
    // state. The resize then reaches placePanels, which shows or hides the panel.
    setInterfaceSize (storedInterfaceSize());
}

void QuorvelEditor::savePreference (const juce::String& key, const juce::var& value, const juce::var& defaultValue)
{
    if (const auto error = storePreference (key, value, defaultValue); error.isNotEmpty())
        showToast (error, true);
}

//==============================================================================
void QuorvelEditor::buildPanels()
{
    auto& tree = processor.getParameterTree();
    // Runs at construction and again at each theme change. The old panels are destroyed first, so
    // root never holds two sets.
    moduleScene.reset();
    rack.reset();
    ioPanel.reset();

    moduleScene = makeModuleScene (tree, processor.getModuleTap(), processor.getEqTap());
    root.addAndMakeVisible (*moduleScene);

    rack = makeRack (tree);
    rack->setOrder (processor.getModuleOrder());
    rack->onOrderChanged = [this] (const quorvel::ModuleOrder& order) { processor.setModuleOrder (order); };
    rack->onSelect = [this] (int item) { selectModule (item); };
    root.addAndMakeVisible (*rack);

    // The veil is added once and kept over rebuilds. The new scene and rack would then lie above
    // it, so toFront puts it back over them; the I/O panel is added afterwards and stays above the
    // veil.
    if (bypassVeil.getParentComponent() != &root)
        root.addAndMakeVisible (bypassVeil);
    bypassVeil.setVisible (true);
    bypassVeil.toFront (false);

    // Needs both the scene and the rack, so it can only run once the two exist.
    selectModule (processor.getSelectedModule());

    ioPanel = std::make_unique<IoPanel> (tree, processor.getInputMeter(), processor.getOutputMeter());
    root.addChildComponent (*ioPanel);
    ioPanel->setVisible (ioButton.getToggleState());

    // On a rebuild the new panels have been added above the about overlay and a visible toast, so
    // these are raised again. At construction neither has a parent yet and the calls change
    // nothing.
    aboutOverlay.toFront (false);
    if (toast.isVisible())
        toast.toFront (false);
    // Records which theme the panels were built with; applyTheme and the timer compare it with the
    // current one to find editors that lag behind.
    builtTheme = currentTheme();
}

// Selecting the theme changes the palette for all editors in the process, so the order matters:
// select, rebuild this editor, rebuild the others, then save. A failed save only shows a toast and
// the theme stays applied.
void QuorvelEditor::applyTheme (int theme)
{
    selectTheme (theme);
    followTheme();
    // Every other open editor shares the palette: each rebuilds before it paints again.
    for (auto* other : openEditors())
        if (other != this && other->builtTheme != currentTheme())
            other->followTheme();
    // The empty default differs from each theme name, so the first choice is stored even if it is
    // the theme used without a setting.
    savePreference ("theme", themeName (currentTheme()), juce::String());
}

void QuorvelEditor::applyHeaderColours()
{
    // The cast gives the braced list a single pointer type, which the loop needs to deduce its
    // element type.
    for (auto* b : { &menuButton, &ioButton, static_cast<IconButton*> (&bypassButton) })
    {
        b->onColour = palette().textPrimary;
        b->repaint();
    }
    intensitySlider.setColour (juce::Slider::trackColourId, palette().textSecondary);
    // The entry box copies these when it opens.
    intensityLabel.setColour (juce::Label::textColourId, palette().textPrimary);
    styleEditableLabel (intensityLabel, palette().textSecondary);
}

void QuorvelEditor::followTheme()
{
    // The look and feel takes the new palette first, so everything built or notified after it sees
    // the new colours.
    lookAndFeel.applyPalette();
    applyHeaderColours();
    buildPanels();
    sendLookAndFeelChange();
    // Root's size has not changed, so no resize will place the new panels; without this call they
    // would keep empty bounds.
    layoutRoot();
    root.repaint();
}

//==============================================================================
void QuorvelEditor::layoutRoot()
{
    // The functions below dereference both pointers, so a layout that arrives before they are
    // built is ignored.
    if (rack == nullptr || presetBar == nullptr)
        return;

    const int captionWidth = juce::roundToInt (captionFont().getStringWidthFloat (intensityCaption));
    const auto l = layoutEditor (root.getWidth(), root.getHeight(), captionWidth);
    placeHeaderControls (l);
    placeOverlays (l);
    placePanels (l);
    toast.setBounds (l.toast);
}

void QuorvelEditor::placeHeaderControls (const EditorLayout& l)
{
    ioButton.setBounds (l.ioButton);
    menuButton.setBounds (l.menuButton);
    bypassButton.setBounds (l.bypassButton);
    presetBar->setBounds (l.presetBar);
    intensitySlider.setBounds (l.intensitySlider);
    intensityLabel.setBounds (l.intensityLabel);
}

void QuorvelEditor::placeOverlays (const EditorLayout& l)
{
    aboutOverlay.setBounds (l.aboutOverlay);
    updateLink.setBounds (l.updateLink);
    updateOverlay.setBounds (l.updateOverlay);
}

void QuorvelEditor::placePanels (const EditorLayout& l)
{
    ioPanel->setVisible (ioButton.getToggleState());
    ioPanel->setBounds (l.ioPanel);
    rack->setBounds (l.rack);
    moduleScene->setBounds (l.moduleScene);
    bypassVeil.setBounds (l.bypassVeil);
    // The veil draws in its own coordinates, so its origin is subtracted from the areas given in
    // root's. A scene at x = 20 under a veil at x = 8 becomes 12.
    bypassVeil.sceneArea = l.moduleScene.translated (-l.bypassVeil.getX(), -l.bypassVeil.getY()).toFloat();
    bypassVeil.rackArea = l.rack.translated (-l.bypassVeil.getX(), -l.bypassVeil.getY()).toFloat();
}

void QuorvelEditor::paintRoot (juce::Graphics& g)
{
    g.fillAll (palette().windowBackground);
    paintSceneGlow (g);

    const auto title = productTitle();
    const auto titleFont = makeFont (19.0f, 2, 0.27f);
    // The header texts are placed from the measured title width and the slider's current bounds,
    // so the controls must be laid out before the painted positions are right.
    const auto texts = layoutHeaderTexts (root.getWidth(), root.getHeight(), titleFont.getStringWidthFloat (title),
                                          intensitySlider.getBounds().toFloat());
    paintTitle (g, title, titleFont, texts);
    paintIntensityTexts (g, texts);

    if (statusLine != nullptr)
        statusLine->paint (g, updateLink.isVisible());
}

void QuorvelEditor::paintSceneGlow (juce::Graphics& g) const
{
    if (moduleScene == nullptr)
        return;
    juce::Path glow;
    glow.addRoundedRectangle (moduleScene->getBounds().toFloat(), 8.0f);
    // The glow is painted by root, beneath the children, so what shows of it is the part around
    // the scene's edge.
    drawPathShadow (g, glow, 1.0f, sheenColour(), false);
}

void QuorvelEditor::paintTitle (juce::Graphics& g, const juce::String& title, const juce::Font& titleFont,
                                const HeaderTexts& texts) const
{
    g.setFont (titleFont);
    g.setColour (palette().textPrimary);
    g.drawText (title, texts.title, juce::Justification::centredLeft, true);

    g.setFont (makeFont (11.0f, 0, 0.06f));
    g.setColour (palette().textDim);
    g.drawText (makerByline(), texts.byline, juce::Justification::centredLeft, true);
}

void QuorvelEditor::paintIntensityTexts (juce::Graphics& g, const HeaderTexts& texts) const
{
    g.setFont (captionFont());
    drawShadowedText (g, intensityCaption, texts.intensityCaption, juce::Justification::centredRight, palette().textSecondary);

    // The entry box stands in the value's place while it is open.
    if (intensityLabel.isVisible())
        return;
    g.setFont (makeFont (11.0f, 0, 0.0f));
    g.setColour (palette().textPrimary);
    g.drawText (juce::String (juce::roundToInt (intensitySlider.getValue())) + " %", texts.intensityValue,
                juce::Justification::centredLeft, true);
}

//==============================================================================
void QuorvelEditor::mouseDown (const juce::MouseEvent&)
{
    grabKeyboardFocus();
}

std::unique_ptr<juce::ComponentTraverser> QuorvelEditor::createKeyboardFocusTraverser()
{
    // The framework hands a click's focus to the first focusable child of the clicked part or of an
    // ancestor; a caption or a background would so give Up, Home and Return to a slider or a button.
    struct NoDefaultTraverser : juce::KeyboardFocusTraverser
    {
        // Only the default choice is overridden; the next and previous steps of keyboard
        // navigation stay those of the base class.
        juce::Component* getDefaultComponent (juce::Component*) override { return nullptr; }
    };
    return std::make_unique<NoDefaultTraverser>();
}

bool QuorvelEditor::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const bool plain = ! (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown());
    if (! plain)
        return false;

    // Escape counts as used only if cancelDrag reports that it did something; otherwise the key
    // goes on to the lookup below.
    if (key.getKeyCode() == juce::KeyPress::escapeKey && rack->cancelDrag())
        return true;

    // The lookup gets the rack's current order, so the item for a key can change when modules are
    // moved. A negative result means the key is not ours, and returning false passes it on to the
    // parent.
    if (const int item = rackItemForKey (key.getTextCharacter(), rack->getOrder()); item >= 0)
    {
        selectModule (item);
        return true;
    }
    return false;
}

void QuorvelEditor::selectModule (int index)
{
    // The choice goes into the state without an undo step, so it is saved with the plug-in and
    // getSelectedModule can report it.
    processor.getParameterTree().state.setProperty (quorvel::stateIds::selectedModule, index, nullptr);
    // At most one tap gets a source. Item 2 sets the module tap to 2 and the EQ tap to -1; item 5
    // sets them to -1 and 1; item 6 sets both to -1.
    processor.getModuleTap().source.exchange (index < 4 ? index : -1);
    processor.getEqTap().source.exchange (index == 4 ? 0 : index == 5 ? 1 : -1);
    moduleScene->setScene (index);
    rack->setSelected (index);
}

void QuorvelEditor::timerCallback()
{
    // The processor's order can change without the rack, for instance through a restored state, so
    // it is copied into the rack at each tick.
    rack->setOrder (processor.getModuleOrder());

    // The scene's current item is the record of what is shown. Selecting only on a difference
    // avoids setting the taps and the scene ten times a second.
    if (const int selected = processor.getSelectedModule(); selected != moduleScene->getCurrent())
        selectModule (selected);

    syncBypass();
    toast.expire();
    refreshStatusLine();

    // A host may restore a state into an open editor, with a size from anywhere.
    if (storedInterfaceSize() != appliedSize)
        setInterfaceSize (storedInterfaceSize());

    // Catches a palette that was switched without this editor being told; applyTheme normally
    // rebuilds the other editors directly.
    if (builtTheme != currentTheme())
        followTheme();
}

void QuorvelEditor::syncBypass()
{
    // The raw parameter value is a float, so 0.5 and above counts as on.
    const bool on = processor.getParameterTree().getRawParameterValue (ids::bypass)->load() >= 0.5f;
    if (on == lastBypass)
        return;
    lastBypass = on;
    // The flag must be set before the repaint, which also redraws root's children with it.
    lookAndFeel.greyscale = on;
    bypassVeil.setBypassed (on);
    root.repaint();
}

//==============================================================================
void QuorvelEditor::showMainMenu()
{
    MainMenuState state;
    const auto& info = updates.currentInfo();
    // Without a valid update the version stays empty, and buildMainMenu then leaves out the update
    // item and its separator.
    if (info.isValid())
        state.updateVersion = info.version;
    state.hintsOn = statusLine->hintsShown();
    state.uiScale = storedInterfaceSize();
    state.theme = currentTheme();
    state.manualAddress = manualAddress();

    MainMenuActions actions;
    // The current hint state is read when the item is chosen, not when the menu opens. The
    // captures of this are guarded by runMainMenuChoice, which first checks that the menu button,
    // a member of this editor, still exists.
    actions.toggleHints = [this] { setShowHints (! statusLine->hintsShown()); };
    actions.openManual = [] { quorvel::openLink (manualAddress(), false); };
    actions.showAbout = [this] { aboutOverlay.open(); };
    actions.showUpdate = [this] { showUpdateOverlay(); };
    actions.setInterfaceSize = [this] (int percent) { setInterfaceSize (percent); };
    actions.applyTheme = [this] (int theme) { applyTheme (theme); };
    // The full name is needed because the member function of the same name hides the free one.
    quorvel::ui::showMainMenu (menuButton, state, std::move (actions));
}

void QuorvelEditor::showToast (const juce::String& text, bool isError)
{
    toast.show (text, isError);
}

void QuorvelEditor::setShowHints (bool on)
{
    statusLine->setShowHints (on);
}

void QuorvelEditor::showUpdateOverlay()
{
    const auto& info = updates.currentInfo();
    // Nothing is shown or recorded as shown while there is no valid update.
    if (! info.isValid())
        return;
    updates.setOverlayShown();
    // The card is sized and filled before the fade starts, so its first frame already shows the
    // current update.
    updateOverlay.setBounds (root.getLocalBounds());
    updateOverlay.setInfo (info);
    updateOverlay.toFront (false);
    fadeInOverlay (updateOverlay);
}

void QuorvelEditor::refreshStatusLine()
{
    const auto notice = updateNotice (updates.currentInfo());
    // A hint takes precedence: the link is hidden while a hint is shown and comes back when the
    // hint is empty again.
    const bool visible = notice.isNotEmpty() && statusLine->getHint().isEmpty();
    const auto tooltip = notice.isNotEmpty() ? juce::String ("Download the new version") : juce::String();
    std::function<void()> action;
    // The update is looked up when the link is clicked, so the action never holds an outdated
    // copy.
    if (notice.isNotEmpty())
        action = [this] { updates.download (updates.currentInfo()); };

    // This runs at each timer tick, so root's bottom strip is repainted only when show returns
    // true. It has to be root, since paintRoot draws the status line and tells it whether the link
    // is visible.
    if (updateLink.show (notice, tooltip, std::move (action), visible))
    {
        const int band = juce::jmin (root.getHeight(), 24);
        root.repaint (0, root.getHeight() - band, root.getWidth(), band);
    }
}
