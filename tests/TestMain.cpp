#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    // Without an application object the framework installs no X error handler, and a bare X server
    // kills the process on its first window: pretend there is one.
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    const juce::ScopedJuceInitialiser_GUI framework;

    // Every new processor reads the user's Default preset: no test may reach the real user's folders.
    const TemporaryHome home;

    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
