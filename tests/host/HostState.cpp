/*
 * Unpacks and rebuilds the XML that JUCE's VST3 hosting wraps around a plug-in's state, so that a
 * test can read the plug-in's own part or replace it with a text of its own.
 */
#include "HostState.h"

#include <gtest/gtest.h>

juce::MemoryBlock componentStateOf (const juce::MemoryBlock& hostState)
{
    // Stays empty when the host state is not XML or has no component part.
    juce::MemoryBlock component;
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* part = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (part->getAllSubText());
    return component;
}

juce::MemoryBlock hostStateWith (const juce::MemoryBlock& template_, const juce::String& stateText)
{
    juce::MemoryBlock blob;
    {
        // The layout getXmlFromBinary expects: magic, byte count without the terminator, text,
        // zero byte. The inner scope ends the stream, which trims blob to what was written, before
        // blob is read.
        juce::MemoryOutputStream out (blob, false);
        out.write ("VC2!", 4);
        out.writeInt ((int) stateText.getNumBytesAsUTF8());
        out.write (stateText.toRawUTF8(), stateText.getNumBytesAsUTF8());
        out.writeByte (0);
    }

    auto xml = juce::AudioProcessor::getXmlFromBinary (template_.getData(), (int) template_.getSize());
    EXPECT_NE (xml, nullptr);
    juce::MemoryBlock result;
    if (xml == nullptr)
        return result;

    // Without a separate controller part, the component text is what the plug-in gets restored
    // from.
    xml->deleteAllChildElementsWithTagName ("IEditController");
    if (auto* part = xml->getChildByName ("IComponent"))
    {
        part->deleteAllTextElements();
        part->addTextElement (blob.toBase64Encoding());
    }
    juce::AudioProcessor::copyXmlToBinary (*xml, result);
    return result;
}

std::unique_ptr<juce::XmlElement> pluginStateXml (HostedPlugin& plugin)
{
    juce::MemoryBlock hostState;
    plugin->getStateInformation (hostState);
    const auto component = componentStateOf (hostState);
    return juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize());
}
