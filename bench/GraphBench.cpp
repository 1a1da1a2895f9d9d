/*
 * Times the painting of an equaliser graph into an image, with no window. Five bands go into a
 * processor's parameter tree, and the graph is built over that tree and a scope tap. No audio runs
 * through the processor: the tap is what carries samples to the graph. The response calculation is
 * then timed on its own, to set against the cost of a whole frame.
 */
#include "Bench.h"

#include "engine/ParameterLayout.h"
#include "engine/QuorvelProcessor.h"
#include "ui/look/LookAndFeel.h"
#include "ui/look/Palette.h"
#include "ui/graph/FilterGraph.h"

#include <cmath>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
// One sixtieth of a second at 48 kHz (48000 / 60 = 800), matching the 1/60 s time step in
// oneFrame; change the two together.
constexpr int frameSamples = 800;

void setBand (juce::AudioProcessorValueTreeState& tree, int band, const quorvel::EqBandSettings& b)
{
    const std::pair<const char*, float> values[] = { { "Type", (float) b.type }, { "Freq", b.frequency }, { "Gain", b.gainDb },
                                                     { "Q", b.q }, { "Slope", (float) b.slope }, { "On", 1.0f } };
    // The prefix "in" must match the one given to FilterGraph, or the graph would follow other
    // parameters than those set here.
    for (const auto& [suffix, v] : values)
        bench::setParameter (tree, quorvel::makeBandParamId ("in", band, suffix), v);
}

/** Mean time of one display frame of the graph: the push of a frame of samples, the frame step and a
    paint at the given scale, with the pointer over the plot so the crosshair and click preview show. */
double graphFrameSeconds (quorvel::ui::FilterGraph& graph, quorvel::ScopeTap& tap, float scale)
{
    const auto signal = bench::makeDrumSignal (rate, 4.0, 1);
    std::vector<float> after ((size_t) signal.getNumSamples());
    // A saturated copy gives the second spectrum its own shape: a sample of 0.5 becomes tanh (1),
    // about 0.76.
    for (int i = 0; i < signal.getNumSamples(); ++i)
        after[(size_t) i] = std::tanh (2.0f * signal.getSample (0, i));

    juce::Image image (juce::Image::ARGB, juce::roundToInt (960 * scale), juce::roundToInt (302 * scale), true);
    int offset = 0;
    double t = 1.0;
    const auto oneFrame = [&]
    {
        tap.push (signal.getReadPointer (0) + offset, after.data() + (size_t) offset, frameSamples, 0.0, 0.0);
        // Wrapping one frame short of the end keeps offset + 800 inside the signal: with 192000
        // samples the offset climbs to 190400, then returns to 0.
        offset = (offset + frameSamples) % (signal.getNumSamples() - frameSamples);
        t += 1.0 / 60.0;
        graph.onFrame (t);
        // A new context per frame starts without a transform, so the scale doesn't build up from
        // frame to frame.
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        graph.paintEntireComponent (g, true);
    };
    // Two seconds of frames pass untimed, which keeps the first paints out of the figure.
    for (int i = 0; i < 120; ++i)
        oneFrame();
    // Each timed run is 60 frames, so a median run of 90 ms gives 1.5 ms per frame.
    return bench::medianSeconds (15, [&] { for (int i = 0; i < 60; ++i) oneFrame(); }) / 60.0;
}
} // namespace

QUORVEL_BENCHMARK ("EQ graph: one display frame at 960 x 302 (five bands, both spectra, total curve), and the total curve alone")
{
    using namespace quorvel::ui;
    QuorvelProcessor processor;
    auto& tree = processor.getParameterTree();
    const quorvel::EqBandSettings bands[] = { { 0, 40.0f, 0.0f, 1.5f, 3 }, { 1, 120.0f, 3.0f, 0.8f, 1 }, { 2, 900.0f, -5.0f, 1.8f, 1 },
                                              { 3, 3000.0f, 2.0f, 1.0f, 1 }, { 5, 14000.0f, 0.0f, 1.0f, 8 } };
    for (int i = 0; i < 5; ++i)
        setBand (tree, i, bands[i]);

    // The theme is chosen before palette() is read for the graph. lf and tap are declared ahead of
    // the graph, so they outlive it.
    selectTheme (0);
    LookAndFeel lf;
    quorvel::ScopeTap tap;
    tap.prepare (rate);
    FilterGraph graph (tree, "in", palette().accentGrey, tap);
    graph.setLookAndFeel (&lf);
    graph.setSize (960, 302);
    graph.setVisible (true);
    const auto p = juce::Point<float> (600.0f, 200.0f);
    graph.mouseMove ({ juce::Desktop::getInstance().getMainMouseSource(), p, {}, 0, 0, 0, 0, 0, &graph, &graph,
                       juce::Time(), p, juce::Time(), 0, false });

    reporter.duration ("graph frame at 100 %", graphFrameSeconds (graph, tap, 1.0f));
    reporter.duration ("graph frame at 150 %", graphFrameSeconds (graph, tap, 1.5f));

    const auto geo = graph.geometry();
    // Both edges count, hence the extra one: 949 columns mean a width that rounds to 948. The
    // labels below hold that number as text and don't follow a change of size.
    const int columns = juce::roundToInt (geo.plot.getWidth()) + 1;
    std::vector<float> curve ((size_t) columns);
    const double curveSeconds = bench::medianSeconds (101, [&]
                                                      {
                                                          for (int i = 0; i < columns; ++i)
                                                              curve[(size_t) i] = graph.responseAt (geo.frequencyAt (geo.plot.getX() + (float) i));
                                                      });
    reporter.duration ("responseAt at each of the 949 columns", curveSeconds);
    reporter.duration ("responseCurve, the 949 columns as paint draws them",
                       bench::medianSeconds (101, [&] { graph.responseCurve(); }));
    graph.setLookAndFeel (nullptr);
}
