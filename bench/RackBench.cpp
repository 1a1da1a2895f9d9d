#include "Bench.h"

#include "engine/QuorvelProcessor.h"
#include "ui/look/LookAndFeel.h"
#include "ui/look/Palette.h"
#include "ui/window/RackPanels.h"

QUORVEL_BENCHMARK ("Module rack: one paint at 976 x 156, and one drag-preview frame (move, glide step, paint)")
{
    using namespace quorvel::ui;
    QuorvelProcessor processor;
    auto& tree = processor.getParameterTree();
    for (const auto* id : { "noiseOn", "satOn", "crushOn", "trOn" })
        bench::setParameter (tree, id, 1.0f);
    bench::switchBellsOn (tree);

    for (const int theme : { 0, 1 })
    {
        selectTheme (theme);
        LookAndFeel lf;
        auto rack = makeRack (tree);
        rack->setSize (976, 156);
        rack->setLookAndFeel (&lf);
        const auto name = themeName (theme).toStdString();

        for (const auto& [scale, label] : { std::pair { 1.0f, "100 %" }, { 1.5f, "150 %" } })
        {
            reporter.duration ("rack paint, " + std::string (label) + ", " + name, bench::paintSeconds (*rack, scale));

            // The noise column swept to and fro over the first three slots, so that the preview keeps
            // changing and the other columns keep gliding.
            auto& noise = rack->getColumn (0);
            noise.onDragStart (0, rack->localPointToGlobal (juce::Point<float> (120.0f, 150.0f)));
            int frame = 0;
            const auto dragFrame = [&]
            {
                const float x = 120.0f + (float) (frame++ % 48) * 10.0f;
                noise.onDragMove (rack->localPointToGlobal (juce::Point<float> (x, 150.0f)));
                rack->step();
            };
            juce::Image image (juce::Image::ARGB, juce::roundToInt (976 * scale), juce::roundToInt (156 * scale), true);
            const auto oneFrame = [&]
            {
                dragFrame();
                juce::Graphics g (image);
                g.addTransform (juce::AffineTransform::scale (scale));
                rack->paintEntireComponent (g, true);
            };
            oneFrame();
            reporter.duration ("drag-preview frame, " + std::string (label) + ", " + name, bench::medianSeconds (301, oneFrame));
            rack->cancelDrag();
            // A layout pass snaps every column home and ends the lift, so the next paint is a resting rack.
            rack->resized();
        }
        rack->setLookAndFeel (nullptr);
    }
    selectTheme (1);
}
