/*
 * Saves and restores everything the plugin keeps: the parameter tree plus properties such as the
 * module order and preset name. Both ways in, the host's blob and preset text, follow the same
 * order: upgrade, check the root type, sanitise, replace the state, then pass the module order to
 * the chain. A host restore takes over all values, while a preset load keeps the current bypass
 * and delta.
 */
#include "engine/QuorvelProcessor.h"

#include "engine/ParameterIds.h"

#include "engine/state/StateIds.h"
#include "engine/state/StateText.h"
#include "engine/state/StateTree.h"
#include "engine/state/StateUpgrade.h"

namespace
{
juce::AudioProcessor::ChangeDetails nonParameterStateChanged()
{
    return juce::AudioProcessor::ChangeDetails().withNonParameterStateChanged (true);
}
} // namespace

juce::ValueTree QuorvelProcessor::getStateTree() const
{
    // copyState() is not const, as it first writes pending parameter values into the tree, hence
    // the cast. The properties below go into the copy only.
    auto tree = const_cast<juce::AudioProcessorValueTreeState&> (parameters).copyState();
    tree.setProperty (quorvel::stateIds::moduleOrder, quorvel::formatModuleOrder (moduleChain.getOrder()), nullptr);
    tree.setProperty (quorvel::stateIds::eqQScale, 2, nullptr);
    return tree;
}

juce::String QuorvelProcessor::getStateXml() const
{
    return quorvel::formatStateText (getStateTree());
}

void QuorvelProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    destData.reset();
    if (auto xml = getStateTree().createXml())
        copyXmlToBinary (*xml, destData);
}

void QuorvelProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = quorvel::parseStateBlob (data, sizeInBytes);
    if (xml == nullptr)
        return;

    // Hosts may hand back the root in another letter case. What is kept must carry the exact name, or
    // every preset and Default saved from it afterwards would no longer load.
    const auto& tag = xml->getTagName();
    if (tag.equalsIgnoreCase ("Quorvel"))
        xml->setTagName ("Quorvel");
    else if (tag.equalsIgnoreCase ("Formwright"))
        xml->setTagName ("Formwright");
    else
        return;

    // Upgraded before the type check, so the check judges the result. On failure the current state
    // stays as it was.
    auto tree = quorvel::upgradeState (juce::ValueTree::fromXml (*xml));
    if (! tree.isValid() || tree.getType() != parameters.state.getType())
        return;

    // Has to precede replaceState, which hands the tree's values to the parameters at once.
    quorvel::sanitiseState (tree, getParameters());
    parameters.replaceState (tree);
    readModuleOrderFromState();
}

bool QuorvelProcessor::loadStateXml (const juce::String& xmlText)
{
    // Returns false, with nothing changed, when the text does not yield a tree of this plugin's
    // type.
    auto tree = quorvel::upgradeState (quorvel::parseStateTree (xmlText));
    if (! tree.isValid() || tree.getType() != parameters.state.getType())
        return false;

    quorvel::sanitiseState (tree, getParameters());

    auto* deltaParam = parameters.getParameter (quorvel::parameterIds::delta);
    const float bypassNow = bypassParameter->getValue();
    const float deltaNow = deltaParam->getValue();

    // The live switches go into the tree itself, so that they never change for a moment in between.
    quorvel::setParameterValueInState (tree, quorvel::parameterIds::bypass, bypassParameter->convertFrom0to1 (bypassNow));
    // The tree holds plain values while getValue() gives 0 to 1, so both switches are converted
    // first.
    quorvel::setParameterValueInState (tree, quorvel::parameterIds::delta, deltaParam->convertFrom0to1 (deltaNow));

    parameters.replaceState (quorvel::carryUiScale (tree, parameters.state));

    bypassParameter->setValueNotifyingHost (bypassNow);
    deltaParam->setValueNotifyingHost (deltaNow);

    readModuleOrderFromState();
    // The module order and preset name are not parameters, so the host has to be told separately
    // that its session changed.
    updateHostDisplay (nonParameterStateChanged());
    return true;
}

// Kept as a property of the state, so it is saved with the session.
void QuorvelProcessor::setPresetName (const juce::String& name)
{
    parameters.state.setProperty (quorvel::stateIds::presetName, name, nullptr);
}

// An invalid order is ignored. The chain and the state are updated together, so the two agree.
void QuorvelProcessor::setModuleOrder (const quorvel::ModuleOrder& order)
{
    if (! quorvel::isValidModuleOrder (order))
        return;

    moduleChain.setOrder (order);
    parameters.state.setProperty (quorvel::stateIds::moduleOrder, quorvel::formatModuleOrder (order), nullptr);
    updateHostDisplay (nonParameterStateChanged());
}

// Must run after replaceState, since it reads the live state. The order starts out as the default,
// which gives the parser a complete order to overwrite.
void QuorvelProcessor::readModuleOrderFromState()
{
    auto order = quorvel::defaultModuleOrder;
    quorvel::parseModuleOrder (parameters.state.getProperty (quorvel::stateIds::moduleOrder).toString(), order);
    moduleChain.setOrder (order);
}

// Puts parameters, module order and preset name back to their defaults. Bypass and delta are left
// alone, as in a preset load, so the way the user is listening does not change.
void QuorvelProcessor::resetToInit()
{
    const auto* deltaParam = parameters.getParameter (quorvel::parameterIds::delta);

    for (auto* parameter : getParameters())
    {
        if (parameter == bypassParameter || parameter == deltaParam)
            continue;

        // The gesture frames each change as a complete edit, which hosts use when recording
        // automation.
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
        parameter->endChangeGesture();
    }

    setModuleOrder (quorvel::defaultModuleOrder);
    setPresetName ("Init");
}
