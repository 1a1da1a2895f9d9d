#include "OfflineSettings.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <juce_events/juce_events.h>

#if JUCE_LINUX
 #include <dlfcn.h>
#endif

int main (int argc, char** argv)
{
#if JUCE_LINUX
    // The framework opens libX11 at run time and closes it at exit, which leaves what the library still
    // holds unreachable: the leak checker would report it as ours. Keep the library loaded for good.
    dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NODELETE);
#endif

    // Without an application object the framework installs no X error handler, and a bare X server
    // kills the process on its first window: pretend there is one.
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    const juce::ScopedJuceInitialiser_GUI framework;

    // Every new processor reads the user's Default preset: no test may reach the real user's folders.
    const TemporaryHome home;
    keepUpdateCheckOffline();
#if ! JUCE_WINDOWS
    // The web client takes a proxy from the environment: the loopback test servers are never asked
    // through one.
    setenv ("no_proxy", "127.0.0.1", 1);
#endif

    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
