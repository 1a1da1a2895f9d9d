/*
 * Paints the filter graph in four states to picture files: hovered, with a band selected, with the
 * EQ off, and in the middle of a sketched stroke. The parameters are set first, then a synthetic
 * drum signal goes through the tap while the graph is stepped with made-up frame times, and after
 * that mouse events built by hand bring about each state before it is painted. One graph and one
 * tap serve all four pictures, so each step starts from what the one before it left behind.
 */
#include "GraphScenes.h"
#include "ScopeScenes.h"

#include "engine/ParameterLayout.h"
#include "engine/dsp/EqBandDesign.h"
#include "engine/dsp/ScopeTap.h"
#include "ui/look/Palette.h"
#include "ui/graph/FilterGraph.h"

#include <cmath>
#include <vector>

namespace gallery
{
namespace
{
using namespace quorvel::ui;

constexpr double rate = 48000.0;
// One display frame at 60 Hz: 48000 / 60 = 800 samples, in step with the 1 / 60 s that t gains per
// block.
constexpr int frameSamples = 800;

// Takes plain values, such as 900 for the frequency, and maps them to the 0 to 1 range that
// setValueNotifyingHost expects. The tree must hold all seven ids of the band.
void setBand (juce::AudioProcessorValueTreeState& tree, int band, const quorvel::EqBandSettings& b, bool bypassed)
{
    const auto set = [&] (const char* suffix, float v)
    {
        auto* p = tree.getParameter (quorvel::makeBandParamId ("in", band, suffix));
        p->setValueNotifyingHost (p->convertTo0to1 (v));
    };
    set ("Type", (float) b.type);
    set ("Freq", b.frequency);
    set ("Gain", b.gainDb);
    set ("Q", b.q);
    set ("Slope", (float) b.slope);
    set ("Byp", bypassed ? 1.0f : 0.0f);
    set ("On", 1.0f);
}

} // namespace

void feedGraph (FilterGraph& graph, quorvel::ScopeTap& tap)
{
    juce::Random random (5);
    std::vector<float> before (frameSamples), after (frameSamples);
    // The after signal stands in for the EQ's output: the hits with their lows raised by a one-pole.
    float state = 0.0f;
    double t = 1.0;
    for (int f = 0; f < 240; ++f)
    {
        for (int i = 0; i < frameSamples; ++i)
        {
            const int n = f * frameSamples + i;
            // A hit starts every 24000 samples, or half a second: n = 30000 gives 6000 / 48000 =
            // 0.125 s into the second hit.
            const double s = (n % 24000) / rate;
            const float x = 0.7f * (float) std::exp (-s / 0.06)
                                * (0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 180.0 * s)
                                   + 0.5f * (random.nextFloat() * 2.0f - 1.0f));
            before[(size_t) i] = x;
            // Where x changes slowly, state follows it and the after signal comes to about 1.2 x;
            // the fastest changes hardly reach state and leave about 0.7 x. state is declared
            // outside the frame loop so that the filter runs on across block edges.
            state += 0.35f * (x - state);
            after[(size_t) i] = 0.6f * x + 0.6f * state;
        }
        tap.push (before.data(), after.data(), frameSamples, 0.0, 0.0);
        t += 1.0 / 60.0;
        graph.onFrame (t);
    }
}

namespace
{

void moveTo (FilterGraph& graph, juce::Point<float> p)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    graph.mouseMove ({ source, p, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &graph, &graph, juce::Time(), p, juce::Time(), 0, false });
}
juce::MouseEvent pointerAt (FilterGraph& graph, juce::Point<float> p)
{
    // The press position is p as well, so an event shows no distance from its own drag start; the
    // stroke lies in the successive positions alone.
    return { juce::Desktop::getInstance().getMainMouseSource(), p, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
             0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &graph, &graph, juce::Time(), p, juce::Time(), 1, false };
}

/** Frames until the fitter has answered the stroke drawn so far, for at most two seconds. */
void waitForFit (FilterGraph& graph, double& t)
{
    const auto shown = graph.sketchTarget();
    // The sleep gives the fitter real time: 400 rounds of 5 ms make the two seconds. A target that
    // is empty or equal to the one at entry counts as no answer yet, so a new fit identical to the
    // old one waits out the limit.
    for (int i = 0; i < 400 && (graph.sketchTarget().empty() || graph.sketchTarget() == shown); ++i)
    {
        juce::Thread::sleep (5);
        t += 1.0 / 60.0;
        graph.onFrame (t);
    }
}

/** A stroke from the floor at the left, over a bump, to a lifted top, held before its release with the
    preview still gliding towards the fit of its last part. */
void drawStroke (FilterGraph& graph)
{
    const auto geo = graph.geometry();
    const auto at = [&] (float hz, float db) { return juce::Point<float> (geo.xFor (hz), geo.yFor (db)); };
    const juce::Point<float> corners[] = { { geo.plot.getX() + 2.0f, geo.plotBottom() - 2.0f }, at (70.0f, -12.0f), at (200.0f, 1.0f),
                                           at (900.0f, -3.0f), at (3000.0f, 6.0f), at (6000.0f, 1.0f), at (14000.0f, 3.0f) };
    // Starts beyond the 5.0 at which feedGraph leaves the frame time, so that time only moves
    // forward. Both waits and the glide carry on the same t.
    double t = 10.0;
    graph.getDrawButton().setToggleState (true, juce::dontSendNotification);
    graph.mouseDown (pointerAt (graph, corners[0]));
    for (size_t i = 1; i < std::size (corners); ++i)
    {
        for (int k = 1; k <= 10; ++k)
            graph.mouseDrag (pointerAt (graph, corners[i - 1] + (corners[i] - corners[i - 1]) * ((float) k / 10.0f)));
        // At the fifth corner, 3000 Hz and 6 dB, the first fit is awaited, so that the preview has
        // something to glide from when the fit of the longer stroke arrives.
        if (i == 4)
            waitForFit (graph, t);
    }
    waitForFit (graph, t);
    // Part of the 30 ms glide towards the new fit.
    for (int i = 0; i < 4; ++i)
    {
        juce::Thread::sleep (5);
        t += 1.0 / 60.0;
        graph.onFrame (t);
    }
}
} // namespace

int writeGraphScenes (juce::AudioProcessorValueTreeState& tree, LookAndFeel& lf, const juce::File& folder,
                      const juce::String& prefix)
{
    const std::vector<quorvel::EqBandSettings> set { { 0, 45.0f, 0.0f, 1.6f, 3 }, { 1, 110.0f, 3.5f, 0.8f, 1 },
                                                    { 2, 900.0f, -5.0f, 1.8f, 1 }, { 2, 3200.0f, 4.0f, 2.5f, 1 },
                                                    { 4, 9000.0f, 2.5f, 0.7f, 1 } };
    for (int i = 0; i < 5; ++i)
        setBand (tree, i, set[(size_t) i], i == 3);
    tree.getParameter ("inEqOn")->setValueNotifyingHost (1.0f);

    int failures = 0;
    quorvel::ScopeTap tap;
    tap.prepare (rate);
    FilterGraph graph (tree, "in", palette().accentGrey, tap);
    graph.setSize (960, 302);
    graph.setVisible (true);
    feedGraph (graph, tap);

    moveTo (graph, { 600.0f, 120.0f });
    failures += writeScene (graph, lf, folder, prefix + "eq-graph");

    graph.selectBand (2, false);
    moveTo (graph, graph.handlePosition (2));
    failures += writeScene (graph, lf, folder, prefix + "eq-graph-selected");

    graph.deselectAll();
    // The pointer was last on the handle of band 2, so it is moved outside and its exit reported
    // before the next picture.
    moveTo (graph, { -10.0f, -10.0f });
    graph.mouseExit ({ juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0, 0, 0, 0, 0, &graph, &graph, juce::Time(), {}, juce::Time(), 0, false });
    tree.getParameter ("inEqOn")->setValueNotifyingHost (0.0f);
    failures += writeScene (graph, lf, folder, prefix + "eq-graph-off");
    tree.getParameter ("inEqOn")->setValueNotifyingHost (1.0f);

    drawStroke (graph);
    failures += writeScene (graph, lf, folder, prefix + "eq-graph-sketch");
    // drawStroke sends no mouse-up, so the stroke is still open here and is ended by cancelling
    // it.
    graph.cancelSketch();
    return failures;
}
} // namespace gallery
