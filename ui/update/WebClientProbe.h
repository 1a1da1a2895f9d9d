#pragma once

#include <juce_core/juce_core.h>

namespace quorvel
{

/** The libraries that the framework's web client opens at run time, in the order it tries them
    (libcurl's names on Linux); empty where the client is built in. */
juce::StringArray webClientLibraryNames();

/** Whether the first of names that opens holds every function the framework's web client calls. The
    framework keeps the first library that opens and, when a function is missing there, calls
    through an empty table as soon as a web stream is made. */
bool webClientLoads (const juce::StringArray& names);

/** webClientLoads (webClientLibraryNames()), found once for the process: no web stream may be made
    while it is false. */
bool webClientAvailable();

} // namespace quorvel
