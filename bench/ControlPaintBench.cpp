/*
 * Times single paints of six editor controls at a scale of 1.5, once for each of two themes. The
 * controls are bound to the parameters of one processor, put by hand into a state worth painting,
 * and then passed in turn to paintSeconds, whose median is reported. No window is opened, since
 * the painting goes to an image.
 */
#include "Bench.h"

#include "engine/QuorvelProcessor.h"
#include "ui/controls/ChoiceSelector.h"
#include "ui/controls/GainFader.h"
#include "ui/controls/Knob.h"
#include "ui/look/LookAndFeel.h"
#include "ui/look/Palette.h"
#include "ui/controls/ParamSlider.h"
#include "ui/controls/ValueField.h"

QUORVEL_BENCHMARK ("Editor controls: one paint at 150 %")
{
    using namespace quorvel::ui;
    QuorvelProcessor processor;
    auto& tree = processor.getParameterTree();

    for (const int theme : { 0, 1 })
    {
        // Must come before the controls are built, because they receive their colours from
        // palette() in the constructor.
        selectTheme (theme);
        LookAndFeel lf;
        Knob knob (tree, "satDrive", "Drive", palette().accentOrange);
        knob.setBounds (0, 0, 72, 82);
        ParamSlider slider (tree, "crushBalance", {}, palette().accentMauve, true, "Rate", "Bits");
        slider.setBounds (0, 0, 120, 32);
        slider.adjustReveal.reveal.value = 1.0f;
        ValueField field (tree, "inP2Freq", "Frequency", {}, palette().accentGrey);
        field.setBounds (0, 0, 72, 22);

        // The editor's fader, with a meter bar that has fallen below its held peak.
        auto& meter = processor.getInputMeter();
        GainFader fader ("In", *tree.getParameter ("inGain"), meter, palette().controlOn);
        fader.setBounds (0, 0, 46, 360);
        // One peak above full scale, then eight at 0.3, with a tick after each, so that the bar
        // falls while the peak is still held.
        for (const float peak : { 1.2f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f })
        {
            meter.raise (peak);
            fader.tickMeter();
        }
        ChoiceSelector segmented (*tree.getParameter ("noiseType"), palette().accentGreen);
        segmented.setSegmented (true);
        segmented.setBounds (0, 0, segmented.getIdealWidth() + 24, 28);
        ChoiceSelector pill (*tree.getParameter ("inP1Slope"), palette().accentGrey);
        pill.setKeepCase (true);
        pill.setBounds (0, 0, pill.getIdealWidth(), 24);
        // Set directly, as no pointer is there to cause the hover.
        pill.hover.value = pill.hover.target = pill.hover.from = 1.0f;

        const std::pair<juce::Component*, const char*> controls[] = {
            { &knob, "knob 72 x 82" },
            { &slider, "parameter slider 120 x 32, value shown" },
            { &field, "value field 72 x 22" },
            { &fader, "gain fader 46 x 360, meter and peak hold" },
            { &segmented, "choice selector, segmented, 4 entries" },
            { &pill, "choice selector, pill, hovered" },
        };
        const auto name = themeName (theme).toStdString();
        for (const auto& [c, label] : controls)
        {
            // The controls have no parent to inherit a look from. It is taken away again after the
            // paint, since lf lasts only for this pass of the loop.
            c->setLookAndFeel (&lf);
            reporter.duration (std::string (label) + ", " + name, bench::paintSeconds (*c, 1.5f));
            c->setLookAndFeel (nullptr);
        }
    }
    // The theme is not tied to an object here, so without this the groups that run later would
    // start with theme 1.
    selectTheme (0);
}
