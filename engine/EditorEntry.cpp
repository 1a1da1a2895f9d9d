/*
 * Builds the plug-in's editor on request; the caller owns the returned object.
 */
#include "engine/QuorvelProcessor.h"
#include "ui/window/QuorvelEditor.h"

juce::AudioProcessorEditor* QuorvelProcessor::createEditor() { return new QuorvelEditor (*this); }
