/*
 * Assembles the rack and the module scene from the parameter tree. The column specs pair each
 * module with its parameter ids, colour and controls, and makeRack turns them into columns between
 * two EQ tiles. makeModuleScene builds one visualiser per rack item. The indices tie both
 * together: 0 to 3 are the modules, 4 is EQ In and 5 is EQ Out.
 */
#include "ui/RackPanels.h"

#include "ui/Palette.h"
#include "ui/graph/FilterGraph.h"
#include "ui/graph/SpectrumVisualiser.h"
#include "ui/graph/WaveformVisualiser.h"

namespace quorvel::ui
{
namespace
{
// Fills a ControlSpec in field order. The captions reach the screen only for controls that become
// sliders, since the column does not hand them to knobs.
RackColumn::ControlSpec control (const char* id, const char* label, bool bipolar = false, const char* left = "",
                                 const char* right = "")
{
    return { id, label, bipolar, left, right };
}
} // namespace

// Array position and Spec index must agree. The first control listed becomes the knob: Noise gets
// one knob and four sliders, while Transient, with allKnobs set, gets two knobs.
std::array<RackColumn::Spec, 4> makeRackColumnSpecs()
{
    const auto& pal = palette();
    return { {
        { 0, "Noise", pal.accentGreen, "noiseOn",
          { control ("noiseLevel", "Level", true), control ("noiseTone", "Tone", true), control ("noiseAttack", "Attack"),
            control ("noiseLength", "Release", true), control ("noiseWidth", "Width") },
          false },
        { 1, "Saturation", pal.accentOrange, "satOn",
          { control ("satDrive", "Drive"), control ("satCharacter", "Character"), control ("satTone", "Tone", true),
            control ("satMix", "Mix") },
          false },
        { 2, "Crusher", pal.accentMauve, "crushOn",
          { control ("crushAmount", "Amount"), control ("crushBalance", "", true, "Rate", "Bits"),
            control ("crushFilter", "Filter", true, "LP", "HP") },
          false },
        { 3, "Transient", pal.accentBlue, "trOn", { control ("trAttack", "Attack", true), control ("trRelease", "Release", true) }, true },
    } };
}

std::unique_ptr<Rack> makeRack (juce::AudioProcessorValueTreeState& tree)
{
    std::array<std::unique_ptr<RackColumn>, 4> columns;
    for (auto& spec : makeRackColumnSpecs())
    {
        // Read before the spec is moved into its column, and used as the slot so that each column
        // can be found by module index.
        const auto index = (size_t) spec.index;
        columns[index] = std::make_unique<RackColumn> (tree, std::move (spec));
    }
    // The numbers 4 and 5 are what setSelected compares with and what a click on a tile reports.
    auto right = std::make_unique<EqEnd> (tree, "out", 5, "EQ Out");
    auto left = std::make_unique<EqEnd> (tree, "in", 4, "EQ In");
    return std::make_unique<Rack> (std::move (columns), std::move (left), std::move (right));
}

std::unique_ptr<ModuleScene> makeModuleScene (juce::AudioProcessorValueTreeState& tree, quorvel::ScopeTap& moduleTap,
                                              quorvel::ScopeTap& eqTap)
{
    const auto& pal = palette();
    // Built ahead of the array because enableAddedTrace has to be called on it before ownership
    // passes to the scene.
    auto noise = std::make_unique<WaveformVisualiser> (tree, moduleTap, pal.accentGreen, "noiseOn");
    noise->enableAddedTrace();
    noise->repaint();

    // Yields a pointer to the parameter's live value, not a copy, so the tree must outlive the
    // scenes; an unknown id yields null.
    const auto raw = [&tree] (const juce::String& id) { return tree.getRawParameterValue (id); };
    // Follows the rack's item indices 0 to 5, not the processing order. The modules read moduleTap
    // and the two filter graphs eqTap; items without a type parameter pass null.
    std::array<ModuleScene::Scene, 6> scenes { {
        { std::move (noise), "Noise", pal.accentGreen, tree.getParameter ("noiseType"), raw ("noiseOn") },
        { std::make_unique<SpectrumVisualiser> (tree, moduleTap, pal.accentOrange, "satOn"), "Saturation", pal.accentOrange,
          tree.getParameter ("satType"), raw ("satOn") },
        { std::make_unique<SpectrumVisualiser> (tree, moduleTap, pal.accentMauve, "crushOn"), "Crusher", pal.accentMauve,
          nullptr, raw ("crushOn") },
        { std::make_unique<WaveformVisualiser> (tree, moduleTap, pal.accentBlue, "trOn"), "Transient", pal.accentBlue,
          nullptr, raw ("trOn") },
        { std::make_unique<FilterGraph> (tree, "in", pal.accentGrey, eqTap), "EQ In", pal.accentGrey, nullptr, raw ("inEqOn") },
        { std::make_unique<FilterGraph> (tree, "out", pal.accentGrey, eqTap), "EQ Out", pal.accentGrey, nullptr, raw ("outEqOn") },
    } };
    return std::make_unique<ModuleScene> (std::move (scenes));
}

} // namespace quorvel::ui
