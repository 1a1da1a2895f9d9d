#include "Bench.h"

#include "engine/QuorvelProcessor.h"
#include "ui/Knob.h"
#include "ui/LookAndFeel.h"
#include "ui/Palette.h"
#include "ui/ParamSlider.h"
#include "ui/ValueField.h"

namespace
{
/** Median time of one paint of the control at the given display scale. */
double paintSeconds (juce::Component& control, float scale)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) control.getWidth() * scale),
                       juce::roundToInt ((float) control.getHeight() * scale), true);
    const auto paintOnce = [&]
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        control.paintEntireComponent (g, true);
    };
    paintOnce(); // fills the glyph caches
    return bench::medianSeconds (301, paintOnce);
}
} // namespace

QUORVEL_BENCHMARK ("Editor controls: one paint at 150 %")
{
    using namespace quorvel::ui;
    QuorvelProcessor processor;
    auto& tree = processor.getParameterTree();

    for (const int theme : { 0, 1 })
    {
        selectTheme (theme);
        LookAndFeel lf;
        Knob knob (tree, "satDrive", "Drive", palette().accentOrange);
        knob.setBounds (0, 0, 72, 82);
        ParamSlider slider (tree, "crushBalance", {}, palette().accentMauve, true, "Rate", "Bits");
        slider.setBounds (0, 0, 120, 32);
        slider.adjustReveal.reveal.value = 1.0f;
        ValueField field (tree, "inP2Freq", "Frequency", {}, palette().accentGrey);
        field.setBounds (0, 0, 72, 22);

        const auto name = themeName (theme).toStdString();
        for (juce::Component* c : { (juce::Component*) &knob, (juce::Component*) &slider, (juce::Component*) &field })
        {
            c->setLookAndFeel (&lf);
            const std::string label = c == &knob ? "knob 72 x 82" : c == &slider ? "parameter slider 120 x 32, value shown" : "value field 72 x 22";
            reporter.duration (label + ", " + name, paintSeconds (*c, 1.5f));
            c->setLookAndFeel (nullptr);
        }
    }
    selectTheme (0);
}
