/*
 * Builds the rack and the module scene from tables that tie each item to its parameter ids, label
 * and accent colour. Rack and scene number their items alike, 0..3 for the modules, 4 for EQ In
 * and 5 for EQ Out, so an index means the same item in both. The palette is read while building,
 * which is why a change of theme has to build the panels again.
 */
#include "ui/window/RackPanels.h"

#include "engine/ParameterIds.h"
#include "ui/look/Palette.h"
#include "ui/graph/FilterGraph.h"
#include "ui/scopes/SpectrumVisualiser.h"
#include "ui/scopes/WaveformVisualiser.h"

namespace quorvel::ui
{
namespace ids = quorvel::parameterIds;
namespace
{
// The defaults describe a plain control without end captions. The crusher's balance instead leaves
// its label empty and names its two ends, "Rate" and "Bits".
RackColumn::ControlSpec control (const char* id, const char* label, bool bipolar = false, const char* left = "",
                                 const char* right = "")
{
    return { id, label, bipolar, left, right };
}
} // namespace

std::array<RackColumn::Spec, 4> makeRackColumnSpecs()
{
    const auto& pal = palette();
    // The number that opens each entry is the slot makeRack puts the column in, so the four must
    // stay distinct and within 0..3.
    return { {
        { 0, "Noise", pal.accentGreen, ids::noiseOn,
          { control (ids::noiseLevel, "Level", true), control (ids::noiseTone, "Tone", true), control (ids::noiseAttack, "Attack"),
            control (ids::noiseLength, "Release", true), control (ids::noiseWidth, "Width") },
          false },
        { 1, "Saturation", pal.accentOrange, ids::satOn,
          { control (ids::satDrive, "Drive"), control (ids::satCharacter, "Character"), control (ids::satTone, "Tone", true),
            control (ids::satMix, "Mix") },
          false },
        { 2, "Crusher", pal.accentMauve, ids::crushOn,
          { control (ids::crushAmount, "Amount"), control (ids::crushBalance, "", true, "Rate", "Bits"),
            control (ids::crushFilter, "Filter", true, "LP", "HP") },
          false },
        { 3, "Transient", pal.accentBlue, ids::trOn, { control (ids::trAttack, "Attack", true), control (ids::trRelease, "Release", true) }, true },
    } };
}

std::unique_ptr<Rack> makeRack (juce::AudioProcessorValueTreeState& tree)
{
    std::array<std::unique_ptr<RackColumn>, 4> columns;
    for (auto& spec : makeRackColumnSpecs())
    {
        // Read before the spec is moved from: an assignment evaluates its right side first, so
        // spec.index written inside the brackets below would be read after the move.
        const auto index = (size_t) spec.index;
        columns[index] = std::make_unique<RackColumn> (tree, std::move (spec));
    }
    auto right = std::make_unique<EqEnd> (tree, ids::outputSide, 5, "EQ Out");
    auto left = std::make_unique<EqEnd> (tree, ids::inputSide, 4, "EQ In");
    return std::make_unique<Rack> (std::move (columns), std::move (left), std::move (right));
}

std::unique_ptr<ModuleScene> makeModuleScene (juce::AudioProcessorValueTreeState& tree, quorvel::ScopeTap& moduleTap,
                                              quorvel::ScopeTap& eqTap)
{
    const auto& pal = palette();
    // Made ahead of the table because the added trace is switched on through the concrete type,
    // before ownership passes to the scene.
    auto noise = std::make_unique<WaveformVisualiser> (tree, moduleTap, pal.accentGreen, ids::noiseOn);
    noise->enableAddedTrace();
    noise->repaint();

    // Yields a pointer to the value the tree owns, so the tree must outlive the scene.
    const auto raw = [&tree] (const juce::String& id) { return tree.getRawParameterValue (id); };
    // The position in this array is the rack item index, so reordering entries would show the
    // wrong scene. The fourth value is the item's type parameter, nullptr where it has none.
    std::array<ModuleScene::Scene, 6> scenes { {
        { std::move (noise), "Noise", pal.accentGreen, tree.getParameter (ids::noiseType), raw (ids::noiseOn) },
        { std::make_unique<SpectrumVisualiser> (tree, moduleTap, pal.accentOrange, ids::satOn), "Saturation", pal.accentOrange,
          tree.getParameter (ids::satType), raw (ids::satOn) },
        { std::make_unique<SpectrumVisualiser> (tree, moduleTap, pal.accentMauve, ids::crushOn), "Crusher", pal.accentMauve,
          nullptr, raw (ids::crushOn) },
        { std::make_unique<WaveformVisualiser> (tree, moduleTap, pal.accentBlue, ids::trOn), "Transient", pal.accentBlue,
          nullptr, raw (ids::trOn) },
        { std::make_unique<FilterGraph> (tree, ids::inputSide, pal.accentGrey, eqTap), "EQ In", pal.accentGrey, nullptr, raw (eqOnParamId (ids::inputSide)) },
        { std::make_unique<FilterGraph> (tree, ids::outputSide, pal.accentGrey, eqTap), "EQ Out", pal.accentGrey, nullptr, raw (eqOnParamId (ids::outputSide)) },
    } };
    return std::make_unique<ModuleScene> (std::move (scenes));
}

} // namespace quorvel::ui
