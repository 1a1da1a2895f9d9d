/*
 * Gives JUCE's plugin wrapper a new processor, which the wrapper then owns.
 */
#include "engine/QuorvelProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuorvelProcessor();
}
