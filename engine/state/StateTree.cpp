/*
 * Builds and edits the value trees that carry parameter values as children with an id and a value
 * property. carryUiScale answers with a deep copy, while sanitiseState and
 * setParameterValueInState write into the caller's tree and use makeParam when a child has to be
 * added. Both of these match children by id alone, not by type. No undo manager is passed, so
 * these edits are not recorded for undo.
 */
#include "engine/state/StateTree.h"

#include "engine/state/StateIds.h"

#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace quorvel
{
juce::ValueTree makeParam (const juce::String& id, double value)
{
    juce::ValueTree param (stateIds::param);
    param.setProperty (stateIds::id, id, nullptr);
    param.setProperty (stateIds::value, value, nullptr);
    return param;
}

juce::ValueTree carryUiScale (const juce::ValueTree& tree, const juce::ValueTree& from)
{
    // ValueTree objects are handles to shared data, so without createCopy the edit below would
    // reach the caller's tree.
    auto copy = tree.createCopy();
    const auto scale = from.getProperty (stateIds::uiScale);
    if (scale.isVoid())
        copy.removeProperty (stateIds::uiScale, nullptr);
    else
        copy.setProperty (stateIds::uiScale, scale, nullptr);
    return copy;
}

void sanitiseState (juce::ValueTree& tree, const juce::Array<juce::AudioProcessorParameter*>& parameters)
{
    if (! tree.isValid())
        return;

    tree.removeProperty (stateIds::defaultSource, nullptr);
    // Counts down because removing a child shifts the later ones to lower indexes.
    for (int i = tree.getNumChildren(); --i >= 0;)
        if (tree.getChild (i).hasType (stateIds::abSlots))
            tree.removeChild (i, nullptr);

    std::unordered_map<juce::String, const juce::RangedAudioParameter*> byId;
    for (auto* parameter : parameters)
        if (auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (parameter))
            byId.emplace (ranged->getParameterID(), ranged);

    std::unordered_set<juce::String> present;
    for (auto child : tree)
    {
        const auto found = byId.find (child.getProperty (stateIds::id).toString());
        if (found == byId.end())
            continue;
        // Counted as present before the value is looked at, so a child without a value is left as
        // it is and no second child is appended for its id.
        present.insert (found->first);
        if (! child.hasProperty (stateIds::value))
            continue;

        const auto& parameter = *found->second;
        const auto& range = parameter.getNormalisableRange();
        // In a tree read from XML the value is text, which the cast parses: "12.5" becomes 12.5.
        const double value = (double) child.getProperty (stateIds::value);

        // The framework reads the value as a float: a double beyond float range is not finite either.
        if (! std::isfinite (value) || std::abs (value) > (double) std::numeric_limits<float>::max())
            child.setProperty (stateIds::value, (double) parameter.convertFrom0to1 (parameter.getDefaultValue()), nullptr);
        else if (value < range.start || value > range.end)
            child.setProperty (stateIds::value, juce::jlimit ((double) range.start, (double) range.end, value), nullptr);
    }

    // The framework would give a parameter without a child its default. No child names a missing
    // one, so its child is simply added.
    for (auto* parameter : parameters)
        if (auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (parameter))
            if (present.count (ranged->getParameterID()) == 0)
                tree.appendChild (makeParam (ranged->getParameterID(), ranged->convertFrom0to1 (ranged->getValue())), nullptr);
}

void setParameterValueInState (juce::ValueTree& tree, const juce::String& id, double value)
{
    bool found = false;
    // Goes on after a match, so that a duplicate of the id cannot keep an old value.
    for (auto child : tree)
    {
        if (child.getProperty (stateIds::id).toString() == id)
        {
            child.setProperty (stateIds::value, value, nullptr);
            found = true;
        }
    }

    if (! found)
        tree.appendChild (makeParam (id, value), nullptr);
}
} // namespace quorvel
