#include "Bench.h"

#include "engine/dsp/PeakMeter.h"
#include "ui/ChoiceSelector.h"
#include "ui/GainFader.h"
#include "ui/LookAndFeel.h"
#include "ui/Palette.h"

namespace
{
using namespace quorvel::ui;

// Paints per timed run: one paint alone is too short for the CPU clock.
constexpr int paintsPerRun = 50;

/** Median time of one paint of the component at the given scale, as the editor's 150 % size draws it. */
double paintSeconds (juce::Component& c, LookAndFeel& lf, float scale)
{
    c.setLookAndFeel (&lf);
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) c.getWidth() * scale),
                       juce::roundToInt ((float) c.getHeight() * scale), true);
    const auto paintAll = [&]
    {
        for (int i = 0; i < paintsPerRun; ++i)
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            c.paintEntireComponent (g, true);
        }
    };
    paintAll(); // fills the glyph caches
    const double seconds = bench::medianSeconds (21, paintAll) / paintsPerRun;
    c.setLookAndFeel (nullptr);
    return seconds;
}
} // namespace

QUORVEL_BENCHMARK ("Control painting")
{
    for (const int theme : { 0, 1 })
    {
        selectTheme (theme);
        LookAndFeel lf;
        const std::string suffix = " at 150 %, " + themeName (theme).toStdString();

        juce::AudioParameterFloat gain ({ "inGain", 1 }, "Input Gain", juce::NormalisableRange<float> (-24.0f, 24.0f, 0.01f), 4.5f);
        quorvel::PeakMeter meter;
        GainFader fader ("In", gain, meter, palette().controlOn);
        fader.setSize (46, 360);
        meter.raise (1.2f);
        fader.tickMeter();
        for (int i = 0; i < 8; ++i)
        {
            meter.raise (0.3f);
            fader.tickMeter();
        }
        reporter.duration ("gain fader 46 x 360" + suffix, paintSeconds (fader, lf, 1.5f));

        juce::AudioParameterChoice type ({ "noiseType", 1 }, "Noise Type", { "White", "Pink", "Cassette", "Old Cassette" }, 2);
        ChoiceSelector segmented (type, palette().accentGreen);
        segmented.setSegmented (true);
        segmented.setSize (segmented.getIdealWidth() + 20, 24);
        reporter.duration ("choice selector, segmented, 4 entries" + suffix, paintSeconds (segmented, lf, 1.5f));

        ChoiceSelector pill (type, palette().accentGreen);
        pill.setSize (pill.getIdealWidth(), 22);
        pill.hover.value = pill.hover.target = pill.hover.from = 1.0f;
        reporter.duration ("choice selector, pill, hovered" + suffix, paintSeconds (pill, lf, 1.5f));
    }
}
