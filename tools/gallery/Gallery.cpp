// Renders every widget and icon of the editor's look in both themes into PNG files, so that a person
// can look at them, and prints how long painting each one takes.
//
//     quorvel_gallery <folder> [passes]

#include "TemporaryHome.h"
#include "PngFile.h"
#include "ParameterHost.h"
#include "engine/QuorvelProcessor.h"
#include "engine/state/UserSettings.h"
#include "engine/dsp/PeakMeter.h"
#include "ui/controls/ChoiceSelector.h"
#include "ui/look/ComponentProperties.h"
#include "ui/look/DrawingHelpers.h"
#include "ui/look/Fonts.h"
#include "ui/controls/GainFader.h"
#include "ui/controls/IconButton.h"
#include "ui/controls/Knob.h"
#include "ui/look/LookAndFeel.h"
#include "ui/look/Palette.h"
#include "ui/controls/ParamSlider.h"
#include "ui/presets/PresetBar.h"
#include "ui/scopes/PlotDrawing.h"
#include "ui/look/PopupMenus.h"
#include "ui/window/UpdateOverlay.h"
#include "ui/controls/ValueField.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "GraphScenes.h"
#include "EditorPartScenes.h"
#include "RackScenes.h"
#include "ScopeScenes.h"

namespace juce
{
// The framework's own step of its Linux message loop; the gallery runs no application loop.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
using namespace quorvel::ui;

// One entry of the gallery. The name also becomes part of the PNG's file name and selects entries
// for controlsRow(); the size is in unscaled pixels. The paint callbacks hold references to
// components on the Board, so an entry must not be painted once the Board is gone.
struct Widget
{
    juce::String name;
    int width, height;
    std::function<void (juce::Graphics&)> paint;
};

/** Every component the gallery paints lives here, under the look and feel. */
struct Board : juce::Component
{
    explicit Board (LookAndFeel& lf)
    {
        setLookAndFeel (&lf);
        setBounds (0, 0, 800, 600);
        // A second look beside the one the board is given, handed to single components by
        // greyWhenBypassed in makeWidgets().
        bypassed.greyscale = true;
    }
    // The framework requires that no component still points to a look when that look is destroyed.
    // Some components here use the member "bypassed", so they are detached one by one before the
    // members go.
    ~Board() override
    {
        for (auto& c : owned)
            c->setLookAndFeel (nullptr);
        setLookAndFeel (nullptr);
    }

    // Builds a component, sizes it and keeps it until the board goes. The returned reference stays
    // valid as more are added, because the vector moves the owning pointers and not the
    // components.
    template <typename C, typename... Args>
    C& make (int w, int h, Args&&... args)
    {
        auto c = std::make_unique<C> (std::forward<Args> (args)...);
        c->setSize (w, h);
        addAndMakeVisible (*c);
        auto& ref = *c;
        owned.push_back (std::move (c));
        return ref;
    }

    /** A parameter that lives as long as the components bound to it. */
    template <typename P, typename... Args>
    P& parameter (Args&&... args)
    {
        // The parameter belongs to the board alone and joins no processor, so two of them may
        // carry the same id.
        auto p = std::make_unique<P> (std::forward<Args> (args)...);
        auto& ref = *p;
        parameters.push_back (std::move (p));
        return ref;
    }

    /** The look while the plug-in is bypassed: every module and accent colour grey. */
    LookAndFeel bypassed;
    // The order of these three matters: members are destroyed from the last to the first, so the
    // components go before the meters and parameters they refer to.
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> parameters;
    std::vector<std::unique_ptr<quorvel::PeakMeter>> meters;
    std::vector<std::unique_ptr<juce::Component>> owned;
};

// Start, target and current value are all put to 1, so the paint finds the animation at its end
// and not on its way.
void showRevealed (HoverAnimator& reveal) { reveal.value = reveal.target = reveal.from = 1.0f; }

// Reads the size at the time of the call, so a component must have its final size by then. The
// true tells the framework to ignore the component's own alpha; children are painted along with
// it.
Widget componentWidget (const juce::String& name, juce::Component& c)
{
    return { name, c.getWidth(), c.getHeight(), [&c] (juce::Graphics& g) { c.paintEntireComponent (g, true); } };
}

// Builds the components in their various states and returns an entry for each picture, in the
// order the contact sheet and the timing table will follow. Nothing is painted yet: the callbacks
// run later and read the palette and the parameters as they are then, so the theme must still be
// the one selected now.
std::vector<Widget> makeWidgets (Board& board, LookAndFeel& lf, quorvel::test::ParameterHost& host)
{
    std::vector<Widget> widgets;

    const auto button = [&] (const juce::String& name, const juce::String& text, auto setup)
    {
        auto& b = board.make<juce::TextButton> (110, 28, text);
        setup (b);
        widgets.push_back (componentWidget (name, b));
    };
    button ("text-button", "Save", [] (juce::TextButton&) {});
    // Sets the look of a hovered button directly, as no mouse takes part.
    button ("text-button-hover", "Save", [] (juce::TextButton& b) { b.setState (juce::Button::buttonOver); });
    button ("text-button-down", "Save", [] (juce::TextButton& b) { b.setState (juce::Button::buttonDown); });
    button ("text-button-primary", "Update", [] (juce::TextButton& b) { b.getProperties().set (property::primary, true); });
    button ("text-button-primary-disabled", "Update", [] (juce::TextButton& b) {
        b.getProperties().set (property::primary, true);
        b.setEnabled (false);
    });
    button ("text-button-toggle-on", "Link", [] (juce::TextButton& b) {
        // This flag is all that separates the toggle in its off state from the plain
        // "text-button", apart from the caption.
        b.setClickingTogglesState (true);
        b.setToggleState (true, juce::dontSendNotification);
    });
    button ("text-button-toggle-off", "Link", [] (juce::TextButton& b) { b.setClickingTogglesState (true); });
    button ("text-button-disabled", "Save", [] (juce::TextButton& b) { b.setEnabled (false); });

    const auto toggle = [&] (const juce::String& name, bool on, bool over)
    {
        auto& t = board.make<juce::ToggleButton> (24, 24);
        t.setColour (juce::ToggleButton::tickColourId, palette().accentGreen);
        // No listeners are to be told: the state is set for the picture alone.
        t.setToggleState (on, juce::dontSendNotification);
        if (over)
            t.setState (juce::Button::buttonOver);
        widgets.push_back (componentWidget (name, t));
    };
    toggle ("toggle-on", true, false);
    toggle ("toggle-off", false, false);
    toggle ("toggle-off-hover", false, true);

    const auto slider = [&] (const juce::String& name, juce::Slider::SliderStyle style, int w, int h,
                             double lo, double hi, double value, auto setup)
    {
        auto& s = board.make<juce::Slider> (w, h, style, juce::Slider::NoTextBox);
        // The range has to come before the value, because a slider clamps its value to the range
        // it has: -5 would become 0 in the framework's default range of 0 to 10 and stay there
        // when -12 to 12 follows.
        s.setRange (lo, hi);
        s.setValue (value, juce::dontSendNotification);
        s.setColour (juce::Slider::rotarySliderFillColourId, palette().accentOrange);
        setup (s);
        widgets.push_back (componentWidget (name, s));
    };
    const auto none = [] (juce::Slider&) {};
    // The framework's slider has no such settings, so they travel as component properties that the
    // look reads while drawing.
    const auto bipolar = [] (juce::Slider& s) { s.getProperties().set (property::bipolar, true); };
    const auto inactive = [] (juce::Slider& s) { s.getProperties().set (property::inactive, true); };
    slider ("linear-slider", juce::Slider::LinearHorizontal, 160, 24, 0, 1, 0.6, none);
    slider ("linear-slider-minimum", juce::Slider::LinearHorizontal, 160, 24, 0, 1, 0, none);
    slider ("linear-slider-bipolar", juce::Slider::LinearHorizontal, 160, 24, 0, 1, 0.3, bipolar);
    slider ("linear-slider-inactive", juce::Slider::LinearHorizontal, 160, 24, 0, 1, 0.6, inactive);
    slider ("rotary", juce::Slider::RotaryHorizontalVerticalDrag, 64, 64, 0, 1, 0.65, none);
    slider ("rotary-start", juce::Slider::RotaryHorizontalVerticalDrag, 64, 64, 0, 1, 0, none);
    // A range across zero without the bipolar property: -5 in -12 to 12 sits at 7/24, or about
    // 0.29, of the turn.
    slider ("rotary-signed-range", juce::Slider::RotaryHorizontalVerticalDrag, 64, 64, -12, 12, -5, none);
    slider ("rotary-inactive", juce::Slider::RotaryHorizontalVerticalDrag, 64, 64, 0, 1, 0.65, inactive);
    slider ("rotary-large", juce::Slider::RotaryHorizontalVerticalDrag, 120, 120, 0, 1, 0.4, none);

    const auto editor = [&] (const juce::String& name, bool field)
    {
        auto& e = board.make<juce::TextEditor> (160, 26);
        e.setText ("-12.5 dB", false);
        // The "field" case keeps the background the look supplies; the other one overrides it, to
        // show the editor on a colour of its own.
        if (! field)
            e.setColour (juce::TextEditor::backgroundColourId, palette().chipFill);
        widgets.push_back (componentWidget (name, e));
    };
    editor ("text-editor", true);
    editor ("text-editor-other-background", false);

    // The parts are drawn straight through the look's methods, without a menu, so they can be
    // pictured where no display exists. The y position runs down by each part's height, from 14 to
    // 149 of the 220 pixels.
    widgets.push_back ({ "popup-menu-parts", 220, 220, [&lf] (juce::Graphics& g) {
        lf.drawPopupMenuBackground (g, 220, 220);
        int y = 14;
        lf.drawPopupMenuSectionHeader (g, { 10, y, 200, 22 }, "Theme");
        y += 22;
        // The five flags mean separator, active, highlighted, ticked and has a submenu, so this is
        // the ticked item and the next one the highlighted one.
        lf.drawPopupMenuItem (g, { 10, y, 200, 26 }, false, true, false, true, false, "Graphite", {}, nullptr, nullptr);
        y += 26;
        lf.drawPopupMenuItem (g, { 10, y, 200, 26 }, false, true, true, false, false, "Chalk", "Ctrl+T", nullptr, nullptr);
        y += 26;
        lf.drawPopupMenuItem (g, { 10, y, 200, 9 }, true, true, false, false, false, {}, {}, nullptr, nullptr);
        y += 9;
        lf.drawPopupMenuItem (g, { 10, y, 200, 26 }, false, true, false, false, true, "Interface size", {}, nullptr, nullptr);
        y += 26;
        lf.drawPopupMenuItem (g, { 10, y, 200, 26 }, false, false, false, false, false, "Check for updates", {}, nullptr, nullptr);
    } });

    // The extra text is spliced into the JSON object after its last field, so it must be empty or
    // start with a comma.
    const auto updateCard = [&] (const juce::String& name, const juce::String& extra, int w = 600, int h = 330)
    {
        auto& overlay = board.make<UpdateOverlay> (w, h);
        overlay.setInfo (quorvel::UpdateInfo::parse (R"({ "version": "1.2.0", "downloadWindows": "https://example.test/q.zip")"
                                                     + extra + " }", false));
        widgets.push_back (componentWidget (name, overlay));
    };
    updateCard ("update-overlay", {});
    updateCard ("update-overlay-notes", R"(, "changelogUrl": "https://example.test/notes", "notes": ["Faster loudness model",
        "A long note that wraps inside the notes box because it does not fit on one line of the card at all", "Smaller presets"])");
    // Notes full of line breaks over the whole editor, and notes taller than the overlay leaves room for.
    const auto fiveNotes = [] (const juce::String& note)
    {
        // The note is put between quotes as it stands, so it must already be escaped for JSON.
        juce::StringArray notes;
        for (int i = 0; i < 5; ++i)
            notes.add ("\"" + note + "\"");
        return R"(, "changelogUrl": "https://example.test/notes", "notes": [)" + notes.joinIntoString (", ") + "]";
    };
    // The doubled backslash leaves a backslash and an n in the text, which the JSON parser turns
    // into a line break: 60 of them in each of the five notes.
    updateCard ("update-overlay-line-breaks", fiveNotes (juce::String::repeatedString ("a\\n", 60)), 1000, 560);
    updateCard ("update-overlay-clipped-notes",
                fiveNotes (juce::String::repeatedString ("Wide words wrap ", 7) + "here and there, filling the note"), 600, 345);

    // Drawn by the look's helper functions alone, without any component on the board; the colours
    // come from the palette at the time of painting.
    widgets.push_back ({ "shading", 320, 120, [] (juce::Graphics& g) {
        drawPanel (g, { 10, 10, 90, 60 }, 0.0f);
        drawPanel (g, { 110, 10, 90, 60 }, 1.0f);
        drawRecessedField (g, { 210, 10, 100, 26 }, 3.0f);
        drawDropShadow (g, { 220, 50, 80, 40 }, 8.0f, 12.0f, 1.0f);
        g.setColour (palette().popupBackground);
        g.fillRoundedRectangle ({ 220, 50, 80, 40 }, 8.0f);
        drawCardShadow (g, { 20, 84, 70, 20 }, 4.0f);
        fillPathWithShadow (g, makeRoundedRect ({ 120, 84, 70, 20 }, 4.0f), palette().accentBlue);
        g.setFont (makeFont (12.0f, 1, 0.0f));
        drawShadowedText (g, "Shadowed text that is too long", { 10, 104, 300, 14 }, juce::Justification::centredLeft,
                          palette().textPrimary);
    } });

    static std::vector<LegendChip> chips { { "Input", palette().accentGrey, true, {} },
                                           { "Output", palette().accentOrange, true, {} },
                                           { "Hidden", palette().accentBlue, false, {} } };
    widgets.push_back ({ "plot", 520, 260, [&board] (juce::Graphics& g) {
        const juce::Rectangle<float> area (0, 0, 520, 260);
        g.setColour (palette().fieldBackground);
        g.fillRect (area);
        ViewRange v;
        v.bottomDb = -18.0f;
        v.topDb = 18.0f;
        // The grids leave out the top 24 pixels, which the legend row and the chips take, so they
        // get 236 of the 260 in height.
        drawDecibelGrid (g, area.withTrimmedTop (24), v, true);
        drawFrequencyGrid (g, area.withTrimmedTop (24), v);
        drawLegendRow (g, board, area.withHeight (24).withWidth (300), chips);
        drawChipRow (g, { 330, 3 }, "View|Spectrum|Hold|2 s", true);
        drawResetZoomChip (g, area);
    } });

    widgets.push_back ({ "level-grid", 300, 200, [] (juce::Graphics& g) {
        const juce::Rectangle<float> area (0, 0, 300, 200);
        g.setColour (palette().fieldBackground);
        g.fillRect (area);
        ViewRange v;
        // This range lies wholly at or below 0 dB, where the plot above has it in the middle of
        // -18 to 18.
        v.bottomDb = -90.0f;
        v.topDb = 0.0f;
        drawDecibelGrid (g, area, v, false);
    } });

    const auto icon = [&] (const juce::String& name, int id, auto setup)
    {
        auto& b = board.make<IconButton> (24, 24, name, id, palette().textPrimary);
        setup (b);
        // Asked after the setup, because it is the setup that turns the chip style on.
        if (b.chipStyle)
            b.onColour = palette().fieldText;
        widgets.push_back (componentWidget (name, b));
    };
    const auto idle = [] (IconButton&) {};
    const auto hovered = [] (IconButton& b) { b.hover.value = b.hover.target = b.hover.from = 1.0f; };
    const auto toggled = [] (IconButton& b) { b.setToggleState (true, juce::dontSendNotification); };
    const auto chip = [] (IconButton& b) { b.chipStyle = true; b.setToggleState (true, juce::dontSendNotification); };
    // Four icons in four states give 16 entries. The first pair is spelled out so that the list's
    // type can be deduced from it, and the names start from a juce::String because two plain
    // literals cannot be added.
    for (auto [id, label] : { std::pair { 0, "power" }, { 2, "menu" }, { 3, "io" }, { 4, "pencil" } })
    {
        icon (juce::String ("icon-") + label, id, idle);
        icon (juce::String ("icon-") + label + "-hover", id, hovered);
        icon (juce::String ("icon-") + label + "-on", id, toggled);
        icon (juce::String ("icon-") + label + "-chip", id, chip);
    }

    const auto power = [&] (const juce::String& name, bool on, bool keep)
    {
        auto& b = board.make<PowerButton> (24, 24, name, palette().accentGreen);
        b.setToggleState (on, juce::dontSendNotification);
        b.keepColour = keep;
        widgets.push_back (componentWidget (name, b));
    };
    power ("power-button-on", true, false);
    power ("power-button-off", false, false);
    power ("power-button-keep-colour", true, true);

    const auto link = [&] (const juce::String& name, bool over, bool enabled)
    {
        auto& l = board.make<TextLink> (120, 22, "What's new");
        l.setButtonText ("What's new");
        // The disabled link is given the hover state too, and before it is disabled, so the
        // picture shows what remains of a hover on a dead link.
        if (over)
            l.setState (juce::Button::buttonOver);
        l.setEnabled (enabled);
        widgets.push_back (componentWidget (name, l));
    };
    link ("text-link", false, true);
    link ("text-link-hover", true, true);
    link ("text-link-disabled", true, false);

    // The editor's controls, on the plug-in's own parameters and texts.
    auto& tree = host.parameters;
    // The controls read these values from the shared tree, so widgets bound to the same id all
    // show the same value: the four drive knobs below cannot differ in it. A state that needs
    // another value needs another parameter, as the faders have.
    host.set ("satDrive", 14.0f);
    host.set ("noiseTone", -4.0f);
    host.set ("crushBalance", 30.0f);
    host.set ("satMix", 80.0f);
    host.set ("inP2Freq", 2400.0f);
    host.set ("inP2Q", 0.71f);

    // Setup runs on the finished knob, so it can override what binding to the parameter has set.
    const auto knob = [&] (const juce::String& name, const juce::String& id, const juce::String& label, juce::Colour colour,
                           auto setup)
    {
        auto& k = board.make<Knob> (72, 82, tree, id, label, colour);
        setup (k);
        widgets.push_back (componentWidget (name, k));
    };
    knob ("knob", "satDrive", "Drive", palette().accentOrange, [] (Knob&) {});
    knob ("knob-bipolar", "noiseTone", "Tone", palette().accentGreen,
          [] (Knob& k) { k.slider.getProperties().set (property::bipolar, true); });
    knob ("knob-revealed", "satDrive", "Drive", palette().accentOrange, [] (Knob& k) { showRevealed (k.adjustReveal.reveal); });
    knob ("knob-inactive", "satDrive", "Drive", palette().accentOrange, [] (Knob& k) { k.setActive (false); });

    // In these cases a slider has either a label or a text at each end; the one with end texts
    // gets an empty label.
    const auto paramSlider = [&] (const juce::String& name, const juce::String& id, const juce::String& label, bool bipolar,
                                  const juce::String& left, const juce::String& right, auto setup)
    {
        auto& p = board.make<ParamSlider> (120, 32, tree, id, label, palette().accentMauve, bipolar, left, right);
        setup (p);
        widgets.push_back (componentWidget (name, p));
    };
    const auto plain = [] (ParamSlider&) {};
    const auto revealed = [] (ParamSlider& p) { showRevealed (p.adjustReveal.reveal); };
    paramSlider ("param-slider", "satMix", "Mix", false, {}, {}, plain);
    paramSlider ("param-slider-revealed", "satMix", "Mix", false, {}, {}, revealed);
    paramSlider ("param-slider-end-texts", "crushBalance", {}, true, "Rate", "Bits", plain);
    paramSlider ("param-slider-end-texts-revealed", "crushBalance", {}, true, "Rate", "Bits", revealed);
    paramSlider ("param-slider-inactive", "satMix", "Mix", false, {}, {}, [] (ParamSlider& p) { p.setActive (false); });
    paramSlider ("param-slider-inactive-revealed", "satMix", "Mix", false, {}, {}, [] (ParamSlider& p) {
        // Deactivated first and revealed second, so that the forced reveal is the last word on the
        // animator.
        p.setActive (false);
        showRevealed (p.adjustReveal.reveal);
    });

    // Value fields sit on the band panel's dark field.
    const auto field = [&] (const juce::String& name, const juce::String& id, const juce::String& prefix, bool enabled)
    {
        auto& f = board.make<ValueField> (72, 22, tree, id, id, prefix, palette().accentGrey);
        f.setEnabled (enabled);
        // The fill belongs to the entry's paint callback, so it is part of the time and
        // allocations measured for these widgets.
        widgets.push_back ({ name, f.getWidth(), f.getHeight(), [&f] (juce::Graphics& g) {
            g.fillAll (palette().fieldBackground);
            f.paintEntireComponent (g, true);
        } });
    };
    field ("value-field", "inP2Freq", {}, true);
    field ("value-field-prefix", "inP2Q", "Q ", true);
    field ("value-field-disabled", "inP2Q", "Q ", false);

    const auto greyWhenBypassed = [&] (juce::Component& c, bool bypassed)
    {
        // A look set on the component itself overrides the one inherited from the board; ~Board()
        // takes it off again.
        if (bypassed)
            c.setLookAndFeel (&board.bypassed);
    };

    // Choices are set by index, counted from 0: 1 is the second choice and 2 the third.
    host.set ("satType", 1.0f);
    host.set ("noiseType", 2.0f);
    host.set ("inP1Slope", 2.0f);
    const auto selector = [&] (const juce::String& name, const juce::String& id, juce::Colour colour, bool segmented,
                               bool keepCase, bool hovered, bool bypassed)
    {
        // The width of 10 is a placeholder: the ideal width is asked for further down, once the
        // style and the letter case are set.
        auto& s = board.make<ChoiceSelector> (10, 24, *tree.getParameter (id), colour);
        s.setSegmented (segmented);
        s.setKeepCase (keepCase);
        if (! segmented && keepCase)
            s.setJustification (juce::Justification::centredLeft);
        // A segmented selector gets 24 pixels beyond its ideal width, a pill at least 110. An
        // ideal width of 80 would give 104 by 28 for the first and 110 by 24 for the second.
        s.setSize (segmented ? s.getIdealWidth() + 24 : juce::jmax (s.getIdealWidth(), 110), segmented ? 28 : 24);
        if (hovered)
            s.hover.value = s.hover.target = s.hover.from = 1.0f;
        greyWhenBypassed (s, bypassed);
        if (! keepCase)
        {
            widgets.push_back (componentWidget (name, s));
            return;
        }
        // The plain style is made for the band panel's dark field.
        widgets.push_back ({ name, s.getWidth(), s.getHeight(), [&s] (juce::Graphics& g) {
            g.fillAll (palette().fieldBackground);
            s.paintEntireComponent (g, true);
        } });
    };
    selector ("selector-segmented", "satType", palette().accentOrange, true, false, false, false);
    selector ("selector-segmented-four", "noiseType", palette().accentGreen, true, false, false, false);
    selector ("selector-segmented-bypassed", "noiseType", palette().accentGreen, true, false, false, true);
    selector ("selector-pill", "noiseType", palette().accentGreen, false, false, false, false);
    selector ("selector-pill-hover", "noiseType", palette().accentGreen, false, false, true, false);
    selector ("selector-pill-keep-case", "inP1Slope", palette().accentGrey, false, true, false, false);
    selector ("selector-pill-keep-case-hover", "inP1Slope", palette().accentGrey, false, true, true, false);

    // Builds a fader with a parameter and a meter of its own and plays the peaks into it, one tick
    // per peak, so the picture shows the meter as it stands after the last one. An empty list
    // leaves it untouched.
    const auto fader = [&] (const juce::String& name, const juce::String& caption, float gainDb, bool meterOnLeft,
                            std::initializer_list<float> peaks, bool bypassed)
    {
        // A gain parameter of each fader's own, so that every one can show another value.
        auto& p = board.parameter<juce::AudioParameterFloat> (juce::ParameterID { caption.toLowerCase() + "Gain", 1 }, caption,
                                                              juce::NormalisableRange<float> (-24.0f, 24.0f, 0.01f), gainDb);
        // Stored before the fader is made, which is handed a reference to it; the meter stays at
        // its address when the vector grows.
        board.meters.push_back (std::make_unique<quorvel::PeakMeter>());
        auto& meter = *board.meters.back();
        auto& f = board.make<GainFader> (46, 360, caption, p, meter, palette().controlOn);
        f.meterOnLeft = meterOnLeft;
        for (const float peak : peaks)
        {
            meter.raise (peak);
            f.tickMeter();
        }
        greyWhenBypassed (f, bypassed);
        widgets.push_back (componentWidget (name, f));
    };
    // A hit, then a quieter tail: the bar has fallen below the held peak.
    const auto hitThenTail = { 0.9f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f };
    // The list is one peak of 0.9 and ten of 0.2, so the fader is painted eleven ticks in.
    fader ("fader-in", "In", 4.5f, true, hitThenTail, false);
    fader ("fader-out", "Out", -7.3f, false, hitThenTail, false);
    fader ("fader-over-zero", "Out", 0.0f, false, { 1.5f, 0.5f, 0.5f, 0.5f }, false);
    fader ("fader-silent", "In", -24.0f, true, {}, false);
    fader ("fader-bypassed", "In", 4.5f, true, hitThenTail, true);

    juce::ignoreUnused (lf);
    return widgets;
}

/** A real menu, opened inside a popup host, as the editor shows it. */
juce::Image snapshotMenu (LookAndFeel& lf)
{
    // Opens the menu over a small host, takes the picture while it is open, and closes it again
    // before the host and the target button go out of scope.
    juce::Component host;
    host.setLookAndFeel (&lf);
    host.setBounds (0, 0, 300, 260);
    // Has to be set before the menu is shown, as it marks this component as the place to open it
    // in.
    host.getProperties().set (property::popupHost, true);
    host.setOpaque (true);

    struct Fill : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (palette().windowBackground); }
    } background;
    background.setBounds (host.getLocalBounds());
    // Added before the target button, so it lies behind it.
    host.addAndMakeVisible (background);

    juce::TextButton target ("Preset");
    target.setBounds (40, 20, 120, 26);
    host.addAndMakeVisible (target);

    juce::PopupMenu sub;
    sub.addItem (11, "75 %");
    sub.addItem (12, "100 %", true, true);
    juce::PopupMenu menu;
    menu.addSectionHeader ("Theme");
    // The tick follows the current theme, so the pictures of the two themes differ in it as well
    // as in colour.
    menu.addItem (1, "Graphite", true, currentTheme() == 0);
    menu.addItem (2, "Chalk", true, currentTheme() == 1);
    menu.addSeparator();
    menu.addSubMenu ("Interface size", sub);
    menu.addItem (3, "Check for updates", false);
    // Returns with the menu still open, which the snapshot below depends on; the choice itself is
    // of no interest, so the callback is empty.
    showPopupMenu (menu, juce::PopupMenu::Options().withTargetComponent (&target), {});

    // Taken at the same scale of 2 that contactSheet() uses, so the menu can stand beside the
    // widgets there unscaled.
    auto image = host.createComponentSnapshot (host.getLocalBounds(), true, 2.0f);

    juce::PopupMenu::dismissAllActiveMenus();
    // Closing a menu leaves messages behind. They are worked off here while the host and the
    // button still exist, until the queue is empty; the limit of 200 ends the loop should new ones
    // keep coming.
    for (int i = 0; i < 200 && juce::dispatchNextMessageOnSystemQueue (true); ++i) {}
    // Detached here because the host would otherwise still point to the caller's look while it is
    // being destroyed.
    host.setLookAndFeel (nullptr);
    return image;
}

// Scales the drawing itself and not a finished picture, so text and lines stay sharp at 1.5 or 3.
juce::Image render (const Widget& w, float scale)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) w.width * scale),
                       juce::roundToInt ((float) w.height * scale), true);
    juce::Graphics g (image);
    // Filled before the transform is added, so the fill covers the whole image whatever the
    // rounding of its size.
    g.fillAll (palette().windowBackground);
    g.addTransform (juce::AffineTransform::scale (scale));
    w.paint (g);
    return image;
}

/** All widgets of a theme on one sheet, each under its name. */
juce::Image contactSheet (const std::vector<Widget>& widgets, const juce::Image& menu)
{
    // The gaps and the caption height are in pixels of the sheet, so they do not grow with the
    // scale.
    constexpr int sheetWidth = 1600, gap = 16, caption = 16;
    constexpr float scale = 2.0f;

    std::vector<juce::Image> images;
    // Everything is rendered before the sheet is made, because its height is known only when all
    // the positions are.
    for (const auto& w : widgets)
        images.push_back (render (w, scale));
    if (menu.isValid())
        images.push_back (menu);

    std::vector<juce::Point<int>> positions;
    int x = gap, y = gap, rowHeight = 0;
    for (const auto& image : images)
    {
        // Cells are at least 150 wide to leave room for the name. A button of 110 is 220 wide at
        // scale 2, so cells start at 16, 252, 488, 724, 960 and 1196; a seventh at 1432 would end
        // at 1652, past 1584, and opens a new row. The second test keeps an image that is too wide
        // for any row from leaving an empty one above it.
        if (x + juce::jmax (image.getWidth(), 150) > sheetWidth - gap && x > gap)
        {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        positions.push_back ({ x, y });
        x += juce::jmax (image.getWidth(), 150) + gap;
        // The tallest image decides the row, with its caption: that row of buttons is 56 + 16 = 72
        // high, and the next one starts at 16 + 72 + 16 = 104.
        rowHeight = juce::jmax (rowHeight, image.getHeight() + caption);
    }

    juce::Image sheet (juce::Image::ARGB, sheetWidth, y + rowHeight + gap, true);
    juce::Graphics g (sheet);
    g.fillAll (palette().windowBackground);
    g.setFont (makeFont (11.0f, 0, 0.0f));
    for (size_t i = 0; i < images.size(); ++i)
    {
        const auto p = positions[i];
        g.drawImageAt (images[i], p.x, p.y + caption);
        g.setColour (palette().textSecondary);
        // The menu was appended after the widgets, so an index past their end can only be the
        // menu, which has no Widget to name it.
        g.drawText (i < widgets.size() ? widgets[i].name : juce::String ("popup-menu"),
                    p.x, p.y, juce::jmax (images[i].getWidth(), 150), caption, juce::Justification::centredLeft);
    }
    return sheet;
}

/** The editor's controls in a row at one display scale, to judge them at the sizes users see. */
juce::Image controlsRow (const std::vector<Widget>& widgets, float scale)
{
    constexpr int gap = 8;
    std::vector<juce::Image> images;
    int width = gap, height = 0;
    // The name's beginning decides what belongs here, so renaming a widget can drop it from the
    // row or bring it in.
    for (const auto& w : widgets)
        if (w.name.startsWith ("knob") || w.name.startsWith ("param-slider") || w.name.startsWith ("value-field")
            || w.name.startsWith ("selector") || w.name.startsWith ("fader"))
        {
            images.push_back (render (w, scale));
            // The width starts with one gap and gains another after each image, so both ends of
            // the row have a margin.
            width += images.back().getWidth() + gap;
            height = juce::jmax (height, images.back().getHeight());
        }

    juce::Image row (juce::Image::ARGB, width, height + 2 * gap, true);
    juce::Graphics g (row);
    g.fillAll (palette().windowBackground);
    int x = gap;
    for (const auto& image : images)
    {
        g.drawImageAt (image, x, gap);
        x += image.getWidth() + gap;
    }
    return row;
}

// Goes through both themes and, for each, builds the widgets, writes the pictures and measures the
// painting. A file that cannot be written is counted and the work goes on; the result is 0 or 1
// for use as the exit code.
int run (const juce::File& folder, int passes)
{
    // A folder that already exists counts as success, so a second run writes into the same one.
    if (! folder.createDirectory())
    {
        std::fprintf (stderr, "Cannot create %s\n", folder.getFullPathName().toRawUTF8());
        return 1;
    }

    // The preset bar looks up the preset folder: a home of its own keeps the user's untouched.
    const TemporaryHome home;
    {
        // Saved and closed in a scope of its own before the processor is made, and after the
        // temporary home is in place, so the user's own settings file is not the one written.
        auto settings = quorvel::openUserSettings();
        settings->setValue ("factoryPresetSet", 2);
        settings->save();
    }
    QuorvelProcessor processor;

    int failures = 0;
    for (const int theme : { 0, 1 })
    {
        // Comes first in the loop, since the look, the components and the callbacks all take their
        // colours from the current theme. The look, the host and the board follow in that order so
        // that they are destroyed in reverse, the board's components before what they refer to.
        selectTheme (theme);
        LookAndFeel lf;
        quorvel::test::ParameterHost host;
        Board board (lf);
        auto widgets = makeWidgets (board, lf, host);
        const auto prefix = themeName (theme).toLowerCase() + "-";

        // The bar reads the name at every paint, so each widget sets it first.
        const auto presetBar = [&] (const juce::String& name, const juce::String& presetName, int width)
        {
            // The bars share one processor and so one preset name. The callback keeps its own copy
            // of the name, because it runs long after this lambda's arguments are gone.
            auto& bar = board.make<PresetBar> (width, 28, processor);
            widgets.push_back ({ name, width, 28, [&bar, &processor, presetName] (juce::Graphics& g)
                                 {
                                     processor.setPresetName (presetName);
                                     bar.paintEntireComponent (g, true);
                                 } });
        };
        presetBar ("preset-bar", "Clap - Grit", 272);
        presetBar ("preset-bar-long", "Open hat - A very long name that does not fit the bar", 272);
        presetBar ("preset-bar-narrow", "Init", 40);
        for (const auto& [scale, label] : { std::pair { 1.0f, "100" }, { 1.5f, "150" } })
            for (size_t i = widgets.size() - 3; i < widgets.size(); ++i)
                if (! writePng (render (widgets[i], scale), folder.getChildFile (prefix + widgets[i].name + "-" + label + ".png")))
                    ++failures;

        // These go out at three times the size, without a scale in the file name, the three preset
        // bars among them.
        for (const auto& w : widgets)
            if (! writePng (render (w, 3.0f), folder.getChildFile (prefix + w.name + ".png")))
                ++failures;
        // The scenes work on the tree that the board's controls are bound to. A value that a scene
        // leaves changed would therefore show in the contact sheet, the control rows and the
        // timings below.
        failures += gallery::writeScopeScenes (host.parameters, lf, folder, prefix);
        failures += gallery::writeGraphScenes (host.parameters, lf, folder, prefix);
        failures += gallery::writeRackScenes (host.parameters, lf, folder, prefix);
        failures += gallery::writeEditorPartScenes (host.parameters, lf, folder, prefix);

        // A real menu places itself on a display; without one (no X server) it is left out.
        juce::Image menu;
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
        {
            menu = snapshotMenu (lf);
            if (! writePng (menu, folder.getChildFile (prefix + "popup-menu.png")))
                ++failures;
        }
        else if (theme == 0)
        {
            // Said for the first theme only, so the message does not appear twice.
            std::printf ("No display: the popup menu is left out (run under xvfb-run to include it)\n");
        }
        // Without a display the menu is still a null image here, which contactSheet() leaves out.
        if (! writePng (contactSheet (widgets, menu), folder.getChildFile (prefix + "all.png")))
            ++failures;
        for (const auto& [scale, label] : { std::pair { 1.0f, "100" }, { 1.5f, "150" } })
            if (! writePng (controlsRow (widgets, scale), folder.getChildFile (prefix + "controls-" + label + ".png")))
                ++failures;

        // One warm-up pass fills the glyph caches; then every widget is painted once per pass.
        std::vector<juce::Image> targets;
        // The images are made beforehand, at scale 1, so that creating them is not measured.
        for (const auto& w : widgets)
            targets.emplace_back (juce::Image::ARGB, w.width, w.height, true);

        std::vector<double> seconds (widgets.size(), 0.0);
        std::vector<long> allocations (widgets.size(), 0);
        // Runs one pass more than asked for: with 200 passes a widget is painted 201 times, and
        // pass 0 goes unmeasured.
        for (int pass = 0; pass <= passes; ++pass)
        {
            for (size_t i = 0; i < widgets.size(); ++i)
            {
                // Set up before the counter and the clock are read, so the cost of the context
                // itself stays out of the figures.
                juce::Graphics g (targets[i]);
                const long before = allocationsSoFar();
                const auto start = std::chrono::steady_clock::now();
                widgets[i].paint (g);
                const auto end = std::chrono::steady_clock::now();
                if (pass > 0)
                {
                    seconds[i] += std::chrono::duration<double> (end - start).count();
                    // Overwritten and not summed: the figure printed is that of the last pass,
                    // when caches have had the most time to fill. The counter is global, so an
                    // allocation made by another thread during the paint would be included.
                    allocations[i] = allocationsSoFar() - before;
                }
            }
        }

        double total = 0.0;
        std::printf ("%s theme: time to paint each widget once (mean of %d passes)%s\n",
                     themeName (theme).toRawUTF8(), passes, countsAllocations ? ", heap allocations per paint" : "");
        for (size_t i = 0; i < widgets.size(); ++i)
        {
            // The mean in microseconds: 0.01 s over 200 passes gives 50. Dividing relies on main()
            // passing at least 1.
            const double us = seconds[i] / passes * 1e6;
            total += us;
            if (countsAllocations)
                std::printf ("  %-32s %8.1f us  %4ld\n", widgets[i].name.toRawUTF8(), us, allocations[i]);
            else
                std::printf ("  %-32s %8.1f us\n", widgets[i].name.toRawUTF8(), us);
        }
        // The sum of the means, that is the time to paint the whole set once.
        std::printf ("  %-32s %8.1f us for %zu widgets\n\n", "all", total, widgets.size());
    }

    std::printf ("PNG files in %s\n", folder.getFullPathName().toRawUTF8());
    return failures == 0 ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        // A wrong call returns 2, which keeps it apart from the 1 that run() returns for a folder
        // or file it could not write.
        std::fprintf (stderr, "Usage: %s <folder> [passes]\n", argv[0]);
        return 2;
    }

    // As in the tests: without an application object the framework installs no X error handler.
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    // Must exist before any component is made and outlast them all, so it is created here and
    // run() does the rest inside its lifetime.
    const juce::ScopedJuceInitialiser_GUI framework;

    // A relative path is taken from the working directory, while an absolute one is used as it is.
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    // Text that is no number reads as 0 and is raised to 1, as is a negative count; without the
    // argument it is 200.
    const int passes = argc > 2 ? juce::jmax (1, std::atoi (argv[2])) : 200;
    return run (folder, passes);
}
