/*
 * Paints the effect rack at rest and in mid-drag, then the module scene once for each of its six
 * items. The clock is replaced by a value that moves only when this code adds to it, so the moment
 * at which a glide is caught doesn't depend on how fast the machine runs. The scene's scopes and
 * graphs are fed from two taps by the helpers of the other scenes.
 */
#include "RackScenes.h"
#include "GraphScenes.h"
#include "ScopeScenes.h"

#include "ui/look/Clock.h"
#include "ui/window/RackPanels.h"

namespace gallery
{
namespace
{
using namespace quorvel::ui;

// Returned by reference so that the caller can advance the time the clock source reads. It isn't
// set back: a second run starts at 1000.14.
double& frozenSeconds()
{
    static double t = 1000.0;
    return t;
}

void setValue (juce::AudioProcessorValueTreeState& tree, const char* id, float v)
{
    auto* p = tree.getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (v));
}
} // namespace

int writeRackScenes (juce::AudioProcessorValueTreeState& tree, LookAndFeel& lf, const juce::File& folder,
                     const juce::String& prefix)
{
    // Frozen time, so that the drag picture catches its glides at the same point on every run.
    setClockSource ([] { return frozenSeconds(); });
    for (const auto* id : { "noiseOn", "satOn", "trOn", "inEqOn", "outEqOn" })
        setValue (tree, id, 1.0f);
    setValue (tree, "crushOn", 0.0f);
    setValue (tree, "outP3On", 1.0f);
    setValue (tree, "outP3Gain", -6.0f);
    setValue (tree, "outP3Freq", 2500.0f);

    int failures = 0;
    {
        auto rack = makeRack (tree);
        rack->setSize (976, 156);
        rack->setSelected (1);
        // Ticked by hand, since this function doesn't run a message loop that would fire the
        // timers before the picture.
        for (auto* tile : { &rack->getLeftEnd(), &rack->getRightEnd() })
            tile->timerCallback();
        failures += writeScene (*rack, lf, folder, prefix + "rack");

        // The noise column dragged past the second slot's edge, 140 ms into the saturation column's glide.
        auto& noise = rack->getColumn (0);
        noise.onDragStart (0, rack->localPointToGlobal (juce::Point<float> (120.0f, 150.0f)));
        noise.onDragMove (rack->localPointToGlobal (juce::Point<float> (240.0f, 150.0f)));
        frozenSeconds() += 0.14;
        // The clock must move before this step, which then sees the 140 ms as elapsed.
        rack->step();
        failures += writeScene (*rack, lf, folder, prefix + "rack-dragging");
        rack->cancelDrag();
    }

    quorvel::ScopeTap moduleTap, eqTap;
    moduleTap.prepare (48000.0);
    eqTap.prepare (48000.0);
    auto scene = makeModuleScene (tree, moduleTap, eqTap);
    scene->setSize (976, 310);
    const char* names[] = { "noise", "saturation", "crusher", "transient", "eq-in", "eq-out" };
    for (int item = 0; item < 6; ++item)
    {
        scene->setScene (item);
        auto& view = scene->getView (item);
        // The view's type decides the feed: each kind takes its own signal and tap.
        if (auto* scope = dynamic_cast<Visualiser*> (&view))
            feed (*scope, moduleTap, moduleSignal (item), 4.0);
        else if (auto* graph = dynamic_cast<FilterGraph*> (&view))
            feedGraph (*graph, eqTap);
        failures += writeScene (*scene, lf, folder, prefix + "module-scene-" + names[item]);
    }
    // Destroyed while the taps and the frozen clock it was built with are still in place.
    scene.reset();
    setClockSource (nullptr);
    return failures;
}
} // namespace gallery
