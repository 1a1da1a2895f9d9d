/*
 * Looks up the atomic behind each settings field once, at construction, and copies the values
 * across on each read. A value finds its field by position alone, so forEachParameterField must
 * visit the same fields in the same order in both passes.
 */
#include "engine/ParameterBinder.h"

#include "engine/SettingsFields.h"

#include <type_traits>

namespace quorvel
{
ParameterBinder::ParameterBinder (juce::AudioProcessorValueTreeState& parameters)
{
    EngineSettings probe;
    forEachParameterField (probe,
                  [&] (const FieldId& id, auto&)
                  {
                      auto* source = parameters.getRawParameterValue (id.toString());
                      jassert (source != nullptr);
                      sources.push_back (source);
                  });
}

void ParameterBinder::read (EngineSettings& settings) const noexcept
{
    size_t i = 0;
    forEachParameterField (settings,
                           [&] (const FieldId&, auto& field)
                           {
                               const float value = sources[i++]->load (std::memory_order_relaxed);
                               // field is a reference, so decltype gives bool& for a switch;
                               // compared with plain bool the test would fail and a raw 0.2 would
                               // convert to true.
                               if constexpr (std::is_same_v<decltype (field), bool&>)
                                   field = isSwitchOn (value);
                               else
                                   field = value;
                           });
}
} // namespace quorvel
