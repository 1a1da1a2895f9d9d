#pragma once

#include "engine/dsp/ScopeTap.h"
#include "ui/rack/ModuleScene.h"
#include "ui/rack/Rack.h"

#include <array>
#include <memory>

namespace quorvel::ui
{

/** The four module columns as the rack shows them, by module index, in the current palette's colours. */
std::array<RackColumn::Spec, 4> makeRackColumnSpecs();

/** The rack with its four columns and the EQ In and EQ Out tiles on the parameter tree. */
std::unique_ptr<Rack> makeRack (juce::AudioProcessorValueTreeState& tree);

/** The module scene with the level and spectrum scopes on the module ring and the two EQ graphs on the
    EQ ring, in rack item order. */
std::unique_ptr<ModuleScene> makeModuleScene (juce::AudioProcessorValueTreeState& tree, quorvel::ScopeTap& moduleTap,
                                              quorvel::ScopeTap& eqTap);

} // namespace quorvel::ui
