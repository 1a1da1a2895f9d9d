#include "ui/update/WebClientProbe.h"

#if JUCE_USE_CURL && JUCE_LOAD_CURL_SYMBOLS_LAZILY
 #include <dlfcn.h>
#endif

namespace quorvel
{

juce::StringArray webClientLibraryNames()
{
   #if JUCE_USE_CURL && JUCE_LOAD_CURL_SYMBOLS_LAZILY
    return { "libcurl.so", "libcurl.so.4", "libcurl.so.3" };
   #else
    return {};
   #endif
}

bool webClientLoads (const juce::StringArray& names)
{
   #if JUCE_USE_CURL && JUCE_LOAD_CURL_SYMBOLS_LAZILY
    // The functions the framework's curl client loads, all of which it calls without a check.
    static const char* const functions[] = {
        "curl_easy_init",       "curl_easy_setopt",      "curl_easy_cleanup",       "curl_easy_getinfo",
        "curl_multi_add_handle", "curl_multi_cleanup",   "curl_multi_fdset",        "curl_multi_info_read",
        "curl_multi_init",      "curl_multi_perform",    "curl_multi_remove_handle", "curl_multi_timeout",
        "curl_slist_append",    "curl_slist_free_all",   "curl_version_info",
    };

    for (const auto& name : names)
    {
        // Never unloaded: the framework opens the same library again, and a TLS library that libcurl
        // brought in should not be torn down and set up twice in the host.
        auto* library = dlopen (name.toRawUTF8(), RTLD_LOCAL | RTLD_NOW | RTLD_NODELETE);
        if (library == nullptr)
            continue;

        bool complete = true;
        for (const auto* function : functions)
            complete = complete && dlsym (library, function) != nullptr;
        dlclose (library);
        return complete;
    }
    return false;
   #else
    // The client is built into the library.
    juce::ignoreUnused (names);
    return true;
   #endif
}

bool webClientAvailable()
{
    static const bool available = webClientLoads (webClientLibraryNames());
    return available;
}

} // namespace quorvel
