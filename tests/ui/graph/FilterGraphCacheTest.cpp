#include "GraphWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace quorvel::ui
{
namespace
{
using test::GraphWindow;

/** Spectra as the analyser holds them, shifted by offset dB, so that a graph shows its traces. */
void setSpectra (FilterGraph& g, float offset)
{
    if (g.analyser.fftSize == 0)
        g.analyser.prepare (48000.0);
    for (size_t k = 0; k < g.analyser.inputSpectrum.size(); ++k)
    {
        const float x = (float) k;
        g.analyser.inputSpectrum[k] = offset - 25.0f - 20.0f * std::log10 (1.0f + x / 50.0f) + 6.0f * std::sin (x * 0.37f);
        g.analyser.outputSpectrum[k] = g.analyser.inputSpectrum[k] - 4.0f + 5.0f * std::sin (x * 0.05f);
    }
    g.analyser.hasSignal = true;
}

/** The graph painted as the editor's window paints it: scaled, at a position within a pixel. */
juce::Image picture (FilterGraph& g, float scale = 1.1f)
{
    juce::Image image (juce::Image::ARGB, (int) std::ceil ((float) g.getWidth() * scale) + 2,
                       (int) std::ceil ((float) g.getHeight() * scale) + 2, true);
    juce::Graphics context (image);
    context.addTransform (juce::AffineTransform::scale (scale).translated (0.3f, 0.7f));
    context.reduceClipRegion (g.getLocalBounds());
    g.paintEntireComponent (context, true);
    return image;
}

/** The in graph with bands, traces and a first picture made, so its caches are warm. */
struct WarmGraph : GraphWindow
{
    WarmGraph()
    {
        setBand ("in", 0, 1, 90.0f, -4.0f, 0.7f);
        setBand ("in", 1, test::bell, 1000.0f, 6.0f, 1.5f);
        setBand ("in", 3, test::highCut, 12000.0f, 0.0f, 1.0f, 3);
        // Off the in graph, wherever an earlier test left the pointer: a fresh graph has no hover.
        window->moveTo ({ 500.0f, 600.0f });
        frame();
        setSpectra (*in, 0.0f);
        picture (*in);
    }

    /** A graph that has cached nothing, in the in graph's state. */
    juce::Image freshPicture (float scale = 1.1f)
    {
        FilterGraph fresh (processor.getParameterTree(), "in", palette().accentGrey, processor.getEqTap());
        fresh.setLookAndFeel (&lf);
        fresh.setBounds (in->getBounds());
        fresh.view = in->view;
        fresh.legend = in->legend;
        fresh.analyser.prepare (in->analyser.sampleRate);
        fresh.analyser.inputSpectrum = in->analyser.inputSpectrum;
        fresh.analyser.outputSpectrum = in->analyser.outputSpectrum;
        fresh.analyser.hasSignal = in->analyser.hasSignal;
        auto image = picture (fresh, scale);
        fresh.setLookAndFeel (nullptr);
        return image;
    }
};

TEST (FilterGraphCache, EveryChangeOfWhatTheGraphShowsReachesItsPicture)
{
    struct Case { const char* name; std::function<void (WarmGraph&)> change; } cases[] = {
        { "nothing", [] (WarmGraph&) {} },
        { "a band moves", [] (WarmGraph& w) { w.setBand ("in", 1, test::bell, 2500.0f, -3.0f, 3.0f); } },
        { "a band is bypassed", [] (WarmGraph& w) { w.setBand ("in", 1, test::bell, 1000.0f, 6.0f, 1.5f, 1, true); } },
        { "the EQ goes off", [] (WarmGraph& w)
          { w.processor.getParameterTree().getParameter ("inEqOn")->setValueNotifyingHost (0.0f); w.frame(); } },
        { "the spectra move", [] (WarmGraph& w) { setSpectra (*w.in, -12.0f); } },
        { "the signal stops", [] (WarmGraph& w) { w.in->analyser.hasSignal = false; } },
        { "Pre is hidden", [] (WarmGraph& w) { w.in->legend[0].on = false; } },
        { "the view zooms", [] (WarmGraph& w) { w.in->view.zoomFrequency (0.5f, 1000.0f); w.in->resized(); } },
        { "the graph narrows", [] (WarmGraph& w) { w.in->setSize (700, 260); } } };
    for (const int theme : { 0, 1 })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + ", theme " + juce::String (theme));
            const test::ThemeScope scope (theme);
            WarmGraph w;
            c.change (w);
            const auto shown = picture (*w.in);
            EXPECT_TRUE (test::samePixels (shown, w.freshPicture(), shown.getBounds()));
        }
}

TEST (FilterGraphCache, ThemeAndScaleChangesReachThePicture)
{
    WarmGraph w;
    {
        const test::ThemeScope other (1 - currentTheme());
        const auto shown = picture (*w.in);
        EXPECT_TRUE (test::samePixels (shown, w.freshPicture(), shown.getBounds())) << "theme";
    }
    const auto large = picture (*w.in, 1.65f);
    EXPECT_TRUE (test::samePixels (large, w.freshPicture (1.65f), large.getBounds())) << "150 %";
}

TEST (FilterGraphCache, HoverAndSelectionLeaveNoTraceOnceGone)
{
    WarmGraph w;
    const auto before = picture (*w.in);
    w.window->moveTo (w.in->handlePosition (1));
    w.frame();
    setSpectra (*w.in, 0.0f); // a frame lets the analyser's levels fall
    EXPECT_FALSE (test::samePixels (before, picture (*w.in), before.getBounds())) << "the hovered handle grows";
    w.window->click (w.in->handlePosition (1));
    w.window->moveTo (w.at (400.0f, 3.0f));
    w.frame();
    setSpectra (*w.in, 0.0f); // a frame lets the analyser's levels fall
    EXPECT_FALSE (test::samePixels (before, picture (*w.in), before.getBounds())) << "crosshair and selection";
    w.in->deselectAll();
    w.window->moveTo ({ 500.0f, 600.0f });
    w.frame();
    setSpectra (*w.in, 0.0f); // a frame lets the analyser's levels fall
    const auto after = picture (*w.in);
    EXPECT_TRUE (test::samePixels (before, after, before.getBounds()));
}
} // namespace
} // namespace quorvel::ui
