/*
 * Paints parts of the editor's window into picture files, one scene per block, and adds up the
 * failures that writeScene reports. A scene prepares its component by hand, since no editor runs
 * here, lays it on a Backdrop of the picture's size and drops both at the end of its block. The
 * panel scene also changes parameters in the caller's tree, which outlives it, and so puts them to
 * 0 when it is done.
 */
#include "EditorPartScenes.h"
#include "ScopeScenes.h"

#include "ui/window/AboutOverlay.h"
#include "ui/window/BypassVeil.h"
#include "ui/window/IoPanel.h"
#include "ui/look/Palette.h"
#include "ui/window/StatusLine.h"
#include "ui/window/Toast.h"

namespace gallery
{
namespace
{
using namespace quorvel::ui;

// Takes the value in the parameter's own units, such as 6 for a gain, and converts it, as the host
// call expects 0 to 1. The id must name a parameter of the tree.
void setValue (juce::AudioProcessorValueTreeState& tree, const char* id, float v)
{
    auto* p = tree.getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (v));
}

/** The editor's background with a child painted over it, as the root shows it. */
struct Backdrop : juce::Component
{
    // The child is referenced, not owned, so it has to outlive the backdrop; the scenes declare it
    // first for that reason.
    Backdrop (juce::Component& child, int w, int h, std::function<void (juce::Graphics&)> extra = {}) : paintExtra (std::move (extra))
    {
        setSize (w, h);
        addAndMakeVisible (child);
    }
    void paint (juce::Graphics& g) override
    {
        // A component paints its children after itself, so the fill and the extra drawing end up
        // beneath the child.
        g.fillAll (palette().windowBackground);
        if (paintExtra)
            paintExtra (g);
    }
    std::function<void (juce::Graphics&)> paintExtra;
};
} // namespace

int writeEditorPartScenes (juce::AudioProcessorValueTreeState& tree, LookAndFeel& lf, const juce::File& folder,
                           const juce::String& prefix)
{
    int failures = 0;
    {
        quorvel::PeakMeter in, out;
        // Read as linear peaks, 0.5 is about -6 dB and 1.4 about +2.9 dB, so one meter stays below
        // zero and the other goes over it.
        in.raise (0.5f);
        out.raise (1.4f);
        IoPanel panel (tree, in, out);
        panel.setBounds (8, 8, 116, 476);
        // A tick by hand brings the raised peak into the fader before the picture is taken.
        panel.getInFader().tickMeter();
        panel.getOutFader().tickMeter();
        Backdrop back (panel, 132, 492);
        setValue (tree, "inGain", 6.0f);
        setValue (tree, "outGain", 0.0f);
        failures += writeScene (back, lf, folder, prefix + "io-panel");
        setValue (tree, "ioLink", 1.0f);
        setValue (tree, "autoGain", 1.0f);
        failures += writeScene (back, lf, folder, prefix + "io-panel-linked");
        // The link is switched off first, so the two gains return to 0 independently.
        for (const auto* id : { "ioLink", "autoGain", "inGain", "outGain" })
            setValue (tree, id, 0.0f);
    }
    {
        // The status line is drawn by a function and is no component, so an empty child stands in
        // and the drawing comes in as the backdrop's extra.
        juce::Component none;
        const auto statusLine = [&] (const juce::String& name, const juce::String& hint)
        {
            Backdrop back (none, 1000, 40, [hint] (juce::Graphics& g) { paintStatusLine (g, 40, hint, false); });
            failures += writeScene (back, lf, folder, prefix + name);
        };
        statusLine ("status-line-hint", "Output: level coming out of Quorvel.");
        // An empty hint leaves the line to show the version.
        statusLine ("status-line-version", {});
    }
    for (const auto& [name, text, isError] : { std::tuple { "toast-notice", "Preset saved", false },
                                               { "toast-error", "Could not save preferences to /home/user/.config/DRENIK/Quorvel.settings", true } })
    {
        Toast toast;
        toast.setBounds (20, 7, 560, 26);
        toast.show (text, isError);
        Backdrop back (toast, 600, 40);
        failures += writeScene (back, lf, folder, prefix + name);
    }
    {
        AboutOverlay about;
        about.setBounds (0, 0, 1000, 560);
        about.setVisible (true);
        Backdrop back (about, 1000, 560);
        failures += writeScene (back, lf, folder, prefix + "about-overlay");
    }
    {
        BypassVeil veil;
        veil.setBounds (12, 52, 976, 476);
        // Both areas count from the veil's own corner at (12, 52): the rack's y of 320 becomes 372
        // on the backdrop, where the matching panel is filled below.
        veil.sceneArea = { 0.0f, 0.0f, 976.0f, 310.0f };
        veil.rackArea = { 0.0f, 320.0f, 976.0f, 156.0f };
        veil.setBypassed (true);
        // Stand-ins for the scene's and the rack's panels under the veil.
        Backdrop back (veil, 1000, 540, [] (juce::Graphics& g)
        {
            g.setColour (palette().panelFill);
            g.fillRoundedRectangle ({ 12.0f, 52.0f, 976.0f, 310.0f }, 8.0f);
            g.fillRoundedRectangle ({ 12.0f, 372.0f, 976.0f, 156.0f }, 8.0f);
        });
        failures += writeScene (back, lf, folder, prefix + "bypass-veil");
    }
    return failures;
}
} // namespace gallery
