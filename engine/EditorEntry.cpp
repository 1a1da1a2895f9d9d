/*
 * Creates the plugin's editor for this processor; the caller owns it.
 */
#include "engine/QuorvelProcessor.h"
#include "ui/QuorvelEditor.h"

juce::AudioProcessorEditor* QuorvelProcessor::createEditor() { return new QuorvelEditor (*this); }
