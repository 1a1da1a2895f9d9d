/*
 * Brings older state trees up to date through a chain of small steps, each taking the tree the
 * step before it returned. A step first tests whether it has work to do; if not, it hands back the
 * same tree, otherwise it edits a new one and leaves its argument alone. An invalid tree passes
 * through the whole chain unchanged.
 */
#include "engine/state/StateUpgrade.h"

#include "engine/ParameterIds.h"
#include "engine/state/StateIds.h"
#include "engine/state/StateTree.h"

#include <cmath>

namespace quorvel
{
namespace
{
    // The first match wins. An invalid tree has no children and so gives -1.
    int indexOfChildWithId (const juce::ValueTree& tree, const juce::String& id)
    {
        for (int i = 0; i < tree.getNumChildren(); ++i)
            if (tree.getChild (i).getProperty (stateIds::id).toString() == id)
                return i;
        return -1;
    }

    double valueOf (const juce::ValueTree& child) { return (double) child.getProperty (stateIds::value); }

    juce::ValueTree renameRoot (const juce::ValueTree& tree)
    {
        if (tree.getType().toString() != "Formwright")
            return tree;

        // A tree's type is fixed when it is created, so a new root is needed. The children are
        // copied because a node has one parent, and appending the originals would take them out of
        // the argument.
        juce::ValueTree renamed ("Quorvel");
        renamed.copyPropertiesFrom (tree, nullptr);
        for (const auto& child : tree)
            renamed.appendChild (child.createCopy(), nullptr);
        return renamed;
    }

    bool isEqQId (const juce::String& id)
    {
        return (id.startsWith (parameterIds::inputSide) || id.startsWith (parameterIds::outputSide))
               && id.endsWith (parameterIds::bandQ);
    }

    // Earlier versions stored the EQ band Q on a scale 1/sqrt(2) of today's.
    juce::ValueTree convertQScale (const juce::ValueTree& tree)
    {
        if (! tree.isValid() || tree.hasProperty (stateIds::eqQScale))
            return tree;

        auto copy = tree.createCopy();
        for (auto child : copy)
        {
            if (child.getType() != stateIds::param || ! isEqQId (child.getProperty (stateIds::id).toString()))
                continue;

            // A stored 1.0 becomes about 1.414; 13.0 would become about 18.38 and is held at 18.
            const double scaled = valueOf (child) * juce::MathConstants<double>::sqrt2;
            child.setProperty (stateIds::value, scaled < 18.0 ? scaled : 18.0, nullptr); // NaN gives 18
        }
        // Set even when no Q was found. Without this mark a second pass would scale the values
        // again.
        copy.setProperty (stateIds::eqQScale, 2, nullptr);
        return copy;
    }

    juce::ValueTree limitNoiseTone (const juce::ValueTree& tree)
    {
        for (int i = 0; i < tree.getNumChildren(); ++i)
        {
            const auto child = tree.getChild (i);
            if (child.getType() == stateIds::param && child.getProperty (stateIds::id).toString() == parameterIds::noiseTone
                && std::abs (valueOf (child)) > 12.0)
            {
                // Resets to 0 instead of limiting: 12.0 stays, 12.5 becomes 0. The copy keeps the
                // child order, so i is still the right index.
                auto copy = tree.createCopy();
                copy.getChild (i).setProperty (stateIds::value, 0.0, nullptr);
                return copy;
            }
        }
        return tree;
    }
} // namespace

juce::ValueTree migrateSaturationTone (const juce::ValueTree& tree)
{
    if (! tree.isValid() || indexOfChildWithId (tree, parameterIds::satTone) >= 0)
        return tree;

    auto copy = tree.createCopy();

    const int typeIndex = indexOfChildWithId (copy, parameterIds::satType);
    // A missing type counts as Tube, which keeps the tone at 0.
    const bool tape = typeIndex >= 0 && valueOf (copy.getChild (typeIndex)) >= 0.5;

    const int characterIndex = indexOfChildWithId (copy, parameterIds::satCharacter);
    const double c = characterIndex >= 0 ? valueOf (copy.getChild (characterIndex)) * 0.01 : 0.3;

    double tone = 0.0;
    if (tape)
    {
        // With the fallback c = 0.3 the ratio is 1.9 / 1.3, so x is about 3.3 and the tone about
        // -3.3. For c of 0 or more, x stays below 9.55. A NaN, as from c = -0.5, fails the
        // comparison below and gives -12.
        const double x = 20.0 * std::log10 ((3.0 * c + 1.0) / (c + 1.0));
        tone = x < 12.0 ? -x : -12.0;
        // A negative character, which no earlier version wrote, would give a boost without bound.
        tone = juce::jmin (tone, 12.0);
    }

    copy.appendChild (makeParam (parameterIds::satTone, tone), nullptr);
    return copy;
}

juce::ValueTree addMissingNoiseLength (const juce::ValueTree& tree)
{
    if (! tree.isValid() || indexOfChildWithId (tree, parameterIds::noiseLength) >= 0)
        return tree;

    auto copy = tree.createCopy();
    copy.appendChild (makeParam (parameterIds::noiseLength, 0.0), nullptr);
    return copy;
}

juce::ValueTree upgradeState (const juce::ValueTree& tree)
{
    auto result = renameRoot (tree);
    result = convertQScale (result);
    result = migrateSaturationTone (result);
    result = addMissingNoiseLength (result);
    return limitNoiseTone (result);
}
} // namespace quorvel
