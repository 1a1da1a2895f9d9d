/*
 * Looks up each parameter's value source once, at construction, so that reading a block's settings
 * needs only atomic loads and no search by name.
 */
#include "engine/ParameterBinder.h"

#include "engine/SettingsFields.h"

namespace quorvel
{
ParameterBinder::ParameterBinder (juce::AudioProcessorValueTreeState& parameters)
{
    EngineSettings probe;
    forEachParameterField (probe,
                  [&] (const FieldId& id, float&)
                  {
                      auto* source = parameters.getRawParameterValue (id.toString());
                      jassert (source != nullptr);
                      sources.push_back (source);
                  });
}

void ParameterBinder::read (EngineSettings& settings) const noexcept
{
    // Sources are matched by position alone: this walk must visit the fields in the same order as
    // the constructor's.
    size_t i = 0;
    forEachParameterField (settings, [&] (const FieldId&, float& field) { field = sources[i++]->load (std::memory_order_relaxed); });
}
} // namespace quorvel
