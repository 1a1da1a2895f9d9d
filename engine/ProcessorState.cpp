#include "engine/QuorvelProcessor.h"

juce::ValueTree QuorvelProcessor::getStateTree() const
{
    auto tree = const_cast<juce::AudioProcessorValueTreeState&> (parameters).copyState();
    tree.setProperty ("moduleOrder", quorvel::formatModuleOrder (moduleChain.getOrder()), nullptr);
    tree.setProperty ("eqQScale", 2, nullptr);
    return tree;
}

void QuorvelProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    destData.reset();
    if (auto xml = getStateTree().createXml())
        copyXmlToBinary (*xml, destData);
}

void QuorvelProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (parameters.state.getType()))
        return;

    parameters.replaceState (juce::ValueTree::fromXml (*xml));
    readModuleOrderFromState();
}

void QuorvelProcessor::setModuleOrder (const quorvel::ModuleOrder& order)
{
    if (! quorvel::isValidModuleOrder (order))
        return;

    moduleChain.setOrder (order);
    parameters.state.setProperty ("moduleOrder", quorvel::formatModuleOrder (order), nullptr);
    updateHostDisplay (ChangeDetails().withNonParameterStateChanged (true));
}

void QuorvelProcessor::readModuleOrderFromState()
{
    auto order = quorvel::defaultModuleOrder;
    quorvel::parseModuleOrder (parameters.state.getProperty ("moduleOrder").toString(), order);
    moduleChain.setOrder (order);
}
