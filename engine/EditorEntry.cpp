#include "engine/QuorvelProcessor.h"

// Until the plug-in's own editor lands, the host's generic one shows the parameters.
juce::AudioProcessorEditor* QuorvelProcessor::createEditor() { return new juce::GenericAudioProcessorEditor (*this); }
