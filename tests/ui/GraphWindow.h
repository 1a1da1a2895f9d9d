/*
 * Puts the processor's two filter graphs into one real window and lets tests drive them as a host
 * and a user would. Parameter changes go in through setBand, frame advances a fake clock and makes
 * both graphs take up the change, and the log records what the host is told. Setup and setBand end
 * by clearing the log, so a test sees only the events of its own actions. Points from at follow
 * the in graph's current view, and choose operates an open menu through its accessibility actions.
 */
#pragma once

#include "RealWindow.h"
#include "TemporaryHome.h"
#include "TestProcessor.h"
#include "UiTestSupport.h"

#include "engine/ParameterLayout.h"
#include "engine/QuorvelProcessor.h"
#include "ui/look/ComponentProperties.h"
#include "ui/look/LookAndFeel.h"
#include "ui/graph/FilterGraph.h"

#include <gtest/gtest.h>

namespace quorvel::ui::test
{
inline constexpr int lowCut = 0, bell = 2, highCut = 5;
inline constexpr float graphW = 960.0f, graphH = 302.0f;
// The "out" graph sits under the "in" graph, in the same window.
inline constexpr float outTop = 310.0f;

/** The plug-in's processor with its "in" and "out" graphs in a real window marked as popup host, and
    the host's view of every gesture. */
struct GraphWindow
{
    GraphWindow()
    {
        processor.addListener (&log);
        root.setLookAndFeel (&lf);
        // The height is 310 + 302 = 612, which leaves a gap of 8 pixels between the graphs.
        root.setSize ((int) graphW, (int) (outTop + graphH));
        root.getProperties().set (property::popupHost, true);
        auto& tree = processor.getParameterTree();
        in = std::make_unique<FilterGraph> (tree, "in", palette().accentGrey, processor.getEqTap());
        out = std::make_unique<FilterGraph> (tree, "out", palette().accentGrey, processor.getEqTap());
        in->setBounds (0, 0, (int) graphW, (int) graphH);
        out->setBounds (0, (int) outTop, (int) graphW, (int) graphH);
        root.addAndMakeVisible (*in);
        root.addAndMakeVisible (*out);
        window = std::make_unique<RealWindow> (root);
        // One frame brings the graphs up to the processor's initial state, and clearing the log
        // then drops whatever the setup caused.
        frame();
        log.clear();
    }

    ~GraphWindow()
    {
        // Open menus are dismissed first, and the messages this causes are delivered while the
        // window and graphs still exist.
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages();
        window.reset();
        in.reset();
        out.reset();
        // Detaches root from lf, so that no component refers to the look when it is destroyed.
        root.setLookAndFeel (nullptr);
        // The log is declared after the processor and so destroyed before it, and must not stay
        // registered as a listener.
        processor.removeListener (&log);
    }

    // The result is dereferenced without a check, so prefix, band and suffix must name an existing
    // parameter.
    juce::RangedAudioParameter& param (const char* prefix, int band, const char* suffix)
    {
        return *processor.getParameterTree().getParameter (makeBandParamId (prefix, band, suffix));
    }

    float value (const char* prefix, int band, const char* suffix)
    {
        auto& p = param (prefix, band, suffix);
        // getValue is normalised to 0 to 1, and the conversion returns the parameter's own units.
        return p.convertFrom0to1 (p.getValue());
    }

    /** Sets a band as the host would, outside any gesture, shows it on the next frame and clears the log. */
    void setBand (const char* prefix, int band, int type, float hz, float gain, float q, int slope = 1, bool bypassed = false)
    {
        // All seven parameters are written each time, so nothing remains from an earlier setBand,
        // and the band is always switched on.
        const std::pair<const char*, float> values[] = { { "Type", (float) type }, { "Freq", hz }, { "Gain", gain }, { "Q", q },
                                                         { "Slope", (float) slope }, { "Byp", bypassed ? 1.0f : 0.0f }, { "On", 1.0f } };
        for (const auto& [suffix, v] : values)
            param (prefix, band, suffix).setValueNotifyingHost (param (prefix, band, suffix).convertTo0to1 (v));
        frame();
        log.clear();
    }

    void frame()
    {
        // Time moves by a sixtieth of a second per call without waiting, and both graphs get the
        // same time.
        clock.advance (1.0 / 60.0);
        in->onFrame (clock.seconds());
        out->onFrame (clock.seconds());
    }

    /** The parameter IDs of the log's events of a kind, in order. */
    juce::StringArray ids (HostLog::Kind kind) const
    {
        juce::StringArray result;
        // The cast is needed because getParameters is not const. The parameters are only read, and
        // an event's index is a position in this list.
        const auto& params = const_cast<QuorvelProcessor&> (processor).getParameters();
        for (const auto& e : log.events)
            if (e.kind == kind)
                result.add (dynamic_cast<juce::RangedAudioParameter*> (params[e.index])->getParameterID());
        return result;
    }

    /** Where the in graph shows a frequency and level. */
    juce::Point<float> at (float hz, float db) const
    {
        // Built anew on each call from the current view, so a point taken before a zoom or scroll
        // must be asked for again. As the in graph sits at the origin, the point also holds for
        // root.
        const GraphGeometry g (graphW, graphH, in->view);
        return { g.xFor (hz), g.yFor (db) };
    }

    // Gives the first marked child of root, or null when no menu is open.
    juce::Component* menuWindow() const
    {
        for (auto* c : root.getChildren())
            if (property::isSet (*c, property::menuWindowMark))
                return c;
        return nullptr;
    }

    void choose (const juce::String& text)
    {
        if (auto* w = menuWindow())
            for (auto* item : w->getChildren())
                if (auto* h = item->getAccessibilityHandler(); h != nullptr && h->getTitle() == text)
                {
                    // Pressing may close the menu and remove its items, so the loop is left right
                    // afterwards without touching them again.
                    h->getActions().invoke (juce::AccessibilityActionType::press);
                    RealWindow::pump (20);
                    return;
                }
        // Records the failure, but the calling test goes on.
        ADD_FAILURE() << "no menu item " << text;
    }

    // Declared first, so it is built before the processor and outlives it.
    const TemporaryHome home;
    FakeClock clock;
    QuorvelProcessor processor;
    HostLog log;
    LookAndFeel lf;
    juce::Component root;
    // Declared after the processor, whose parameter tree and EQ tap they are built on.
    std::unique_ptr<FilterGraph> in, out;
    std::unique_ptr<RealWindow> window;
};

// Keeps the order of the suffixes, so the result can be compared directly with ids for the in
// graph.
inline juce::StringArray bandIds (int band, std::initializer_list<const char*> suffixes)
{
    juce::StringArray ids;
    for (const auto* s : suffixes)
        ids.add (makeBandParamId ("in", band, s));
    return ids;
}

} // namespace quorvel::ui::test
