/*
 * Checks who holds the keyboard after a mouse click or a Tab in the open editor. The first test
 * clicks a table of places and then types keys, expecting the editor or nobody to have focus and
 * no parameter to move; the filter graph is the exception and takes the keyboard. The second test
 * shows that sliders can still be reached with Tab. Both use a window with the input/output panel
 * open and a log of the host's gestures.
 */
#include "EditorWindow.h"
#include "TestProcessor.h"

#include "engine/ParameterIds.h"
#include "ui/look/ComponentProperties.h"
#include "ui/controls/ControlLayout.h"
#include "ui/graph/BandPanel.h"
#include "ui/graph/FilterGraph.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <typeinfo>

namespace quorvel::ui
{
namespace
{
using test::EditorWindow;

constexpr int noise = 0, eqIn = 4;

/** An editor with the input/output panel open and the host's view of every gesture. */
struct FocusWindow : EditorWindow
{
    // The setting is stored before open() so that the editor comes up with the panel already
    // showing.
    FocusWindow()
    {
        storeSetting ("ioOpen", true);
        processor.addListener (&log);
        open();
    }

    // The log belongs to this class and is gone before the base class is destroyed, so the editor
    // is closed and the listener removed while it still exists.
    ~FocusWindow()
    {
        close();
        processor.removeListener (&log);
    }

    std::vector<float> parameterValues()
    {
        std::vector<float> values;
        for (auto* p : processor.getParameters())
            values.push_back (p->getValue());
        return values;
    }

    // Compares with an earlier parameterValues() of the same processor, position by position, and
    // returns the ids that differ, separated by spaces. An empty text means that nothing changed.
    juce::String changedParameters (const std::vector<float>& before)
    {
        juce::StringArray changed;
        const auto now = parameterValues();
        const auto& params = processor.getParameters();
        for (size_t i = 0; i < now.size(); ++i)
            if (now[i] != before[i])
                changed.add (dynamic_cast<juce::RangedAudioParameter*> (params[(int) i])->getParameterID());
        return changed.joinIntoString (" ");
    }

    test::HostLog log;
};

// Casts to a reference, so a view of another type throws instead of handing on a null pointer.
FilterGraph& eqInGraph (QuorvelEditor& editor)
{
    return dynamic_cast<FilterGraph&> (editor.getModuleScene().getView (eqIn));
}

// Looks through direct children and gives null when the graph has no panel among them.
BandPanel* bandPanelOf (FilterGraph& graph)
{
    for (auto* c : graph.getChildren())
        if (auto* panel = dynamic_cast<BandPanel*> (c))
            return panel;
    return nullptr;
}

/** A point of c, in the editor's window, where a click lands on c itself and not on a child. */
std::optional<juce::Point<float>> bareSpotOf (EditorWindow& w, juce::Component& c)
{
    // Tries the centre of every second pixel, row by row: (1.5, 1.5), then (3.5, 1.5) and so on.
    // Comparing with c itself turns down points covered by a child or by something lying on top.
    for (int y = 1; y < c.getHeight(); y += 2)
        for (int x = 1; x < c.getWidth(); x += 2)
        {
            const auto p = w.at (c, { (float) x + 0.5f, (float) y + 0.5f });
            if (w.editor->getComponentAt (p.toInt()) == &c)
                return p;
        }
    return std::nullopt;
}

TEST (EditorFocus, NoClickHandsTheKeyboardToAControl)
{
    FocusWindow w;
    auto& editor = *w.editor;
    auto& rack = editor.getRack();
    auto& noiseColumn = rack.getColumn (noise);
    auto& levelKnob = *noiseColumn.knobs[0];
    // Guards the assumption that the first knob is the level knob, as the rows below name it.
    ASSERT_EQ (levelKnob.slider.getProperties()[property::hintParam].toString(), "noiseLevel");
    ParamSlider* paramSlider = nullptr;
    for (int m = 0; m < 4 && paramSlider == nullptr; ++m)
        if (! rack.getColumn (m).sliders.empty())
            paramSlider = rack.getColumn (m).sliders[0].get();
    ASSERT_NE (paramSlider, nullptr);
    auto& io = editor.getIoPanel();
    ASSERT_TRUE (io.isShowing());

    // The caption's place comes from the knob's own layout function, so the click follows if the
    // strip moves.
    const auto knobStrip = layoutKnob (levelKnob.getWidth(), levelKnob.getHeight()).strip.toFloat().getCentre();
    const auto columnSpot = bareSpotOf (w, noiseColumn);
    ASSERT_TRUE (columnSpot.has_value());
    const auto headerSpot = w.at (editor.getRoot(), { 300.0f, 4.0f });
    // This spot is clicked before each row to give the editor the keyboard, so it must hit the
    // editor itself.
    ASSERT_EQ (editor.getComponentAt (headerSpot.toInt()), &editor);

    // Set-up and spot are functions because they run inside the loop, when the rows before have
    // already changed the editor. The order of rows matters: the handle row selects the input EQ
    // and makes a band, the band panel and empty plot rows build on that, and the pill's switch
    // row goes back to the noise module.
    struct Case
    {
        const char* name;
        std::function<void()> setUp;
        std::function<juce::Point<float>()> spot;
        bool choosesTheGraph = false; // the graph takes the keyboard on a click: its keys edit its bands
    } cases[] = {
        { "Level knob", {}, [&] { return w.centreOf (levelKnob.slider); } },
        { "Level knob's caption", {}, [&] { return w.at (levelKnob, knobStrip); } },
        { "parameter slider's caption", {}, [&] { return w.at (*paramSlider, { 4.0f, 6.0f }); } },
        { "column background", {}, [&] { return *columnSpot; } },
        { "pill name", {}, [&] { return w.at (noiseColumn.pill, { 8.0f, noiseColumn.pill.getHeight() / 2.0f }); } },
        { "In fader", {}, [&] { return w.centreOf (io.getInFader()); } },
        { "intensity bar", {}, [&] { return w.centreOf (editor.getIntensitySlider()); } },
        { "header", {}, [&] { return headerSpot; } },
        { "selector", {}, [&]
          {
              auto* selector = editor.getModuleScene().getSelector (noise);
              return selector != nullptr ? w.at (*selector, { 6.0f, selector->getHeight() / 2.0f }) : juce::Point<float>();
          } },
        { "scope", {}, [&] { return w.centreOf (editor.getModuleScene().getView (noise)); } },
        { "graph's band handle", [&]
          {
              editor.selectModule (eqIn);
              const std::pair<const char*, float> band[] = { { "Type", 2.0f }, { "Freq", 1000.0f }, { "Gain", 6.0f }, { "On", 1.0f } };
              for (const auto& [suffix, value] : band)
                  w.setParameter (makeBandParamId ("in", 0, suffix), value);
              EditorWindow::pumpPastAPoll();
          },
          [&]
          {
              auto& graph = eqInGraph (editor);
              // Built from the graph's present size and view, so the point for 1000 and 6.0 lands
              // on the handle of the band just set.
              const GraphGeometry g ((float) graph.getWidth(), (float) graph.getHeight(), graph.view);
              return w.at (graph, { g.xFor (1000.0f), g.yFor (6.0f) });
          },
          true },
        { "band panel", {}, [&]
          {
              auto* panel = bandPanelOf (eqInGraph (editor));
              const auto spot = panel != nullptr ? bareSpotOf (w, *panel) : std::nullopt;
              return spot.value_or (juce::Point<float>());
          } },
        { "graph's empty plot", {}, [&] { return w.at (eqInGraph (editor), { 300.0f, 60.0f }); }, true },
        { "module pill's switch", [&] { editor.selectModule (noise); },
          [&] { return w.at (noiseColumn.pill, { noiseColumn.pill.getWidth() - 6.0f, noiseColumn.pill.getHeight() / 2.0f }); } },
        { "Delta button", {}, [&]
          {
              for (auto* c : io.getChildren())
                  if (auto* b = dynamic_cast<juce::Button*> (c); b != nullptr && b->getButtonText() == "Delta")
                      return w.centreOf (*b);
              return juce::Point<float>();
          } },
        // Last: it veils the scene.
        { "Bypass button", {}, [&] { return w.centreOf (editor.getBypassButton()); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each click starts from the editor holding the keyboard, as after a click on the background.
        w.window->click (headerSpot);
        // False asks about the editor itself; a focused child would not do.
        ASSERT_TRUE (editor.hasKeyboardFocus (false));
        if (c.setUp)
            c.setUp();
        const auto spot = c.spot();
        ASSERT_NE (editor.getComponentAt (spot.toInt()), nullptr);
        w.window->click (spot);
        // The wait gives a focus change that comes late the time to show.
        EditorWindow::pumpPastAPoll();

        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        if (c.choosesTheGraph)
        {
            EXPECT_EQ (focused, &eqInGraph (editor));
            // The key test is skipped here, since the graph's keys are meant to edit bands.
            continue;
        }
        EXPECT_TRUE (focused == nullptr || focused == &editor)
            << "the keyboard went to " << (focused != nullptr ? typeid (*focused).name() : "");

        // Taken after the click, because clicking a switch or button may itself change a
        // parameter; from here on only the keys can.
        const auto before = w.parameterValues();
        w.log.clear();
        for (const auto key : { juce::KeyPress::upKey, juce::KeyPress::homeKey, juce::KeyPress::returnKey })
            w.window->key (juce::KeyPress (key));
        EditorWindow::pumpPastAPoll();
        EXPECT_EQ (w.changedParameters (before), "");
        EXPECT_EQ (w.log.sequence(), "") << "no gesture opens";
    }
}

TEST (EditorFocus, TabStillReachesTheSlidersWithTheirRing)
{
    FocusWindow w;
    auto& slider = w.editor->getRack().getColumn (noise).knobs[0]->slider;
    ASSERT_TRUE (slider.getWantsKeyboardFocus());

    // From the intensity bar, as a host hands the keyboard on by Tab, to the next sliders in turn.
    w.editor->getIntensitySlider().grabKeyboardFocus();
    int slidersReached = 0;
    // Other controls may lie between sliders, so Tabs that land elsewhere are not counted. The
    // limit of 40 ends the loop if the focus never gets to a second slider.
    for (int i = 0; i < 40 && slidersReached < 2; ++i)
    {
        w.window->key (juce::KeyPress (juce::KeyPress::tabKey));
        if (auto* reached = dynamic_cast<DragSlider*> (juce::Component::getCurrentlyFocusedComponent()))
        {
            ++slidersReached;
            // The ring is checked on arrival, while the slider still has the focus.
            EXPECT_TRUE (property::isSet (*reached, property::focusRing));
        }
    }
    EXPECT_EQ (slidersReached, 2);
}

} // namespace
} // namespace quorvel::ui
