#include "Bench.h"

#include "engine/QuorvelProcessor.h"
#include "ui/look/LookAndFeel.h"
#include "ui/look/Palette.h"
#include "ui/scopes/SpectrumAnalyser.h"
#include "ui/scopes/SpectrumVisualiser.h"
#include "ui/scopes/WaveformVisualiser.h"

#include <cmath>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int frameSamples = 800; // one 60 Hz display frame at 48 kHz
constexpr int framesPerRun = 120;

/** A drum-like test signal before a module and a softly clipped copy after it. */
struct Signal
{
    std::vector<float> before, after;

    explicit Signal (int n) : before ((size_t) n), after ((size_t) n)
    {
        juce::Random random (3);
        for (int i = 0; i < n; ++i)
        {
            const double t = (i % 24000) / rate;
            const float x = 0.8f * (float) std::exp (-t / 0.05)
                                * (0.6f * (float) std::sin (juce::MathConstants<double>::twoPi * 190.0 * t)
                                   + 0.4f * (random.nextFloat() * 2.0f - 1.0f));
            before[(size_t) i] = x;
            after[(size_t) i] = std::tanh (2.0f * x) / std::tanh (2.0f);
        }
    }
};

/** Time of one analysis: a push of one hop at a rate where the High resolution has the given order. */
double analysisSeconds (double sampleRate, int order)
{
    quorvel::ui::SpectrumAnalyser analyser;
    analyser.prepare (sampleRate);
    jassert (analyser.order == order);
    const Signal signal ((1 << order) / 8);
    for (int i = 0; i < 16; ++i)
        analyser.push (signal.before, signal.after, sampleRate);
    juce::ignoreUnused (order);
    return bench::medianSeconds (201, [&] { analyser.push (signal.before, signal.after, sampleRate); });
}

/** Mean time of one display frame of a scope: the audio thread's push of a frame of samples, the
    frame step (drain, analysis, animation) and a paint at 100 %. */
double frameSeconds (quorvel::ui::Visualiser& scope, quorvel::ScopeTap& tap, quorvel::ui::LookAndFeel& lf)
{
    scope.setLookAndFeel (&lf);
    scope.setSize (960, 302);
    scope.setVisible (true);

    const Signal signal ((int) rate * 4);
    juce::Image image (juce::Image::ARGB, 960, 302, true);
    size_t offset = 0;
    double t = 1.0;
    const auto oneFrame = [&]
    {
        tap.push (signal.before.data() + offset, signal.after.data() + offset, frameSamples, offset / 384000.0, 1.0 / 384000.0);
        offset = (offset + frameSamples) % (signal.before.size() - frameSamples);
        t += 1.0 / 60.0;
        scope.frame (t);
        juce::Graphics g (image);
        scope.paintEntireComponent (g, true);
    };
    // Four seconds first, so the history and the static window are full.
    for (int i = 0; i < 240; ++i)
        oneFrame();

    const double seconds = bench::medianSeconds (15, [&] { for (int i = 0; i < framesPerRun; ++i) oneFrame(); }) / framesPerRun;
    scope.setLookAndFeel (nullptr);
    return seconds;
}
} // namespace

QUORVEL_BENCHMARK ("Scopes: one analysis, and one display frame (push of 800 samples, frame step, paint at 960 x 302)")
{
    using namespace quorvel::ui;
    reporter.microseconds ("spectrum analysis, order 13 (8192 points, 48 kHz), both spectra", analysisSeconds (48000.0, 13));
    reporter.microseconds ("spectrum analysis, order 16 (65536 points, 384 kHz), both spectra", analysisSeconds (384000.0, 16));

    QuorvelProcessor processor;
    auto& tree = processor.getParameterTree();
    for (const auto* id : { "satOn", "trOn", "noiseOn" })
        bench::setParameter (tree, id, 1.0f);

    selectTheme (0);
    LookAndFeel lf;
    {
        quorvel::ScopeTap tap;
        tap.prepare (rate);
        SpectrumVisualiser scope (tree, tap, palette().accentOrange, "satOn");
        reporter.duration ("spectrum scope frame", frameSeconds (scope, tap, lf));
    }
    for (const int mode : { 0, 1 })
    {
        quorvel::ScopeTap tap;
        tap.prepare (rate);
        WaveformVisualiser scope (tree, tap, palette().accentBlue, "trOn");
        scope.settings = {};
        scope.settings.viewMode = mode;
        reporter.duration (mode == 0 ? "level scope frame, static 1 bar" : "level scope frame, dynamic 4 s",
                           frameSeconds (scope, tap, lf));
    }
    {
        quorvel::ScopeTap tap;
        tap.prepare (rate);
        WaveformVisualiser scope (tree, tap, palette().accentGreen, "noiseOn");
        scope.settings = {};
        scope.enableAddedTrace();
        reporter.duration ("level scope frame, added trace, static 1 bar", frameSeconds (scope, tap, lf));
    }
}
