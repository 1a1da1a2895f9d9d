#pragma once

#include "HostedPlugin.h"

#include <memory>

/** The plug-in's own state inside the host's saved state: the "IComponent" part of it. */
juce::MemoryBlock componentStateOf (const juce::MemoryBlock& hostState);

/** A host state like template_ that hands the plug-in exactly the given state text as its blob. */
juce::MemoryBlock hostStateWith (const juce::MemoryBlock& template_, const juce::String& stateText);

/** The plug-in's state XML as the host saves it now. */
std::unique_ptr<juce::XmlElement> pluginStateXml (HostedPlugin& plugin);
