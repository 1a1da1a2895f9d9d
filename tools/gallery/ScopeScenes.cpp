/*
 * Generates the test signals, plays them into the scopes and paints components to picture files. A
 * signal is a function from a sample index to a before and after pair; feed calls it for each
 * index in turn, pushes the blocks into the tap and lets the scope take a frame after each block.
 * Once enough has been played, writeScene paints the component at two sizes. The noise generators
 * live as long as the program, so the exact noise depends on which signals were played earlier.
 */
#include "ScopeScenes.h"
#include "PngFile.h"

#include "engine/dsp/ScopeTap.h"
#include "ui/look/Palette.h"
#include "ui/scopes/SpectrumVisualiser.h"
#include "ui/scopes/WaveformVisualiser.h"

#include <cmath>
#include <functional>
#include <vector>

namespace gallery
{
namespace
{
using namespace quorvel::ui;

constexpr double rate = 48000.0;
constexpr int frameSamples = 800;
// 120 bpm in 4/4: the bar phase runs over four bars of two seconds.
constexpr double phasePerSample = 1.0 / (4.0 * 2.0 * rate);

} // namespace

void feed (Visualiser& scope, quorvel::ScopeTap& tap, const Signal& signal, double seconds)
{
    std::vector<float> before (frameSamples), after (frameSamples);
    double t = 1.0;
    int played = 0;
    // 4.5 seconds make 4.5 * 48000 / 800 = 270 frames. The length is rounded to whole frames, so a
    // run under half a frame plays nothing.
    for (int f = 0; f < juce::roundToInt (seconds * rate / frameSamples); ++f)
    {
        for (int i = 0; i < frameSamples; ++i)
            std::tie (before[(size_t) i], after[(size_t) i]) = signal (played + i);
        // Passes the bar phase at the block's first sample and its step per sample. It counts on
        // from 0 without wrapping: after 4.5 s it stands at 216000 / 384000 = 0.5625.
        tap.push (before.data(), after.data(), frameSamples, played * phasePerSample, phasePerSample);
        played += frameSamples;
        t += 1.0 / 60.0;
        scope.frame (t);
    }
}

namespace
{

/** A tone with two partials over a little noise, and the same through a soft clipper, which adds harmonics. */
std::pair<float, float> saturatedTone (int i)
{
    // Kept between calls, so asking for the same index twice gives different noise; the tones
    // depend on i alone.
    static juce::Random random (7);
    const double t = i / rate;
    const float x = 0.35f * (float) std::sin (juce::MathConstants<double>::twoPi * 180.0 * t)
                    + 0.12f * (float) std::sin (juce::MathConstants<double>::twoPi * 1400.0 * t)
                    + 0.004f * (random.nextFloat() - 0.5f);
    // Dividing by tanh (2.5) keeps full scale at full scale, while quiet samples gain about 2.5
    // times: x = 0.35 comes out near 0.71.
    return { x, std::tanh (2.5f * x) / std::tanh (2.5f) };
}

/** A hit on every beat: a noise burst with a body that decays over 40 ms. */
float hit (int i)
{
    // One generator serves both shapedHit and hitWithNoise, so each call from either moves the
    // sequence on.
    static juce::Random random (11);
    const int beat = (int) (rate / 2.0);
    const double t = (i % beat) / rate;
    // The third beat of each bar is quieter, so the fold shows its bar.
    const float level = (i / beat) % 4 == 2 ? 0.35f : 0.8f;
    return level * (float) std::exp (-t / 0.04) * (0.6f * (float) std::sin (juce::MathConstants<double>::twoPi * 190.0 * t)
                                                  + 0.4f * (random.nextFloat() * 2.0f - 1.0f));
}

/** The hit with its first 6 ms raised and its tail lowered, as the transient shaper does. */
std::pair<float, float> shapedHit (int i)
{
    const float x = hit (i);
    const double t = (i % (int) (rate / 2.0)) / rate;
    // The first 288 samples of a beat (0.006 * 48000) are raised and sample 288 is the first to be
    // lowered. The switch follows the time in the beat, not the level.
    return { x, x * (t < 0.006 ? 1.7f : 0.45f) };
}

/** The hit with a noise tail added after it. */
std::pair<float, float> hitWithNoise (int i)
{
    static juce::Random random (13);
    const float x = hit (i);
    const double t = (i % (int) (rate / 2.0)) / rate;
    // The tail fades three times more slowly than the hit, 120 ms against 40 ms, so it stands out
    // once the hit has died away. It has the same strength on the quiet beat.
    return { x, x + 0.12f * (float) std::exp (-t / 0.12) * (random.nextFloat() * 2.0f - 1.0f) };
}

} // namespace

// Indices follow the item order of the module scene. Items 1 and 2, the saturation and the
// crusher, share the saturated tone, as does an index without a case of its own.
Signal moduleSignal (int module)
{
    switch (module)
    {
        case 0: return hitWithNoise;
        case 3: return shapedHit;
        default: return saturatedTone;
    }
}

int writeScene (juce::Component& scope, LookAndFeel& lf, const juce::File& folder, const juce::String& name)
{
    int failures = 0;
    scope.setLookAndFeel (&lf);
    for (const auto& [scale, label] : { std::pair { 1.0f, "100" }, { 1.5f, "150" } })
    {
        // A 960 x 302 component gives 960 x 302 and 1440 x 453 pixels. The transform below scales
        // the drawing itself, so text and lines are rendered at the larger size instead of being
        // stretched.
        juce::Image image (juce::Image::ARGB, juce::roundToInt (scope.getWidth() * scale),
                           juce::roundToInt (scope.getHeight() * scale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        scope.paintEntireComponent (g, true);
        if (! writePng (image, folder.getChildFile (name + "-" + label + ".png")))
            ++failures;
    }
    // Undoes the assignment above, so the component falls back to its inherited look between
    // pictures. The caller must not rely on a look it had set on the component before.
    scope.setLookAndFeel (nullptr);
    return failures;
}
int writeScopeScenes (juce::AudioProcessorValueTreeState& tree, LookAndFeel& lf, const juce::File& folder,
                      const juce::String& prefix)
{
    for (const auto* id : { "satOn", "noiseOn", "trOn" })
        if (auto* p = tree.getParameter (id))
            p->setValueNotifyingHost (1.0f);

    int failures = 0;
    const auto& pal = palette();
    {
        quorvel::ScopeTap tap;
        tap.prepare (rate);
        SpectrumVisualiser scope (tree, tap, pal.accentOrange, "satOn");
        scope.setSize (960, 302);
        scope.setVisible (true);
        feed (scope, tap, saturatedTone, 4.0);
        failures += writeScene (scope, lf, folder, prefix + "scope-spectrum");

        // The second picture reuses what the scope has already taken in; only the view changes, so
        // no further signal is played.
        scope.view.zoomFrequency (0.5f, 1000.0f);
        failures += writeScene (scope, lf, folder, prefix + "scope-spectrum-zoomed");
    }

    struct Level
    {
        const char* name;
        juce::Colour colour;
        const char* enableId;
        bool added;
        int viewMode;
        Signal signal;
    };
    // Both transient entries use the same signal and differ only in viewMode, which lets their
    // pictures be compared.
    for (const auto& level : { Level { "transient-static", pal.accentBlue, "trOn", false, 0, shapedHit },
                               Level { "transient-dynamic", pal.accentBlue, "trOn", false, 1, shapedHit },
                               Level { "noise-static", pal.accentGreen, "noiseOn", true, 0, hitWithNoise } })
    {
        // A fresh tap for each entry keeps the previous signal out of the next picture. It is
        // declared before the scope so that it outlives it.
        quorvel::ScopeTap tap;
        tap.prepare (rate);
        WaveformVisualiser scope (tree, tap, level.colour, level.enableId);
        // The gallery shows fixed views, whatever the user's settings say.
        scope.settings = {};
        // Must come after the reset above, which would otherwise wipe the mode.
        scope.settings.viewMode = level.viewMode;
        if (level.added)
            scope.enableAddedTrace();
        scope.setSize (960, 302);
        scope.setVisible (true);
        feed (scope, tap, level.signal, 4.5);
        failures += writeScene (scope, lf, folder, prefix + "scope-level-" + level.name);
    }
    return failures;
}
} // namespace gallery
