#pragma once

#include "engine/dsp/ScopeTap.h"
#include "ui/look/LookAndFeel.h"
#include "ui/scopes/Visualiser.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace gallery
{
/** One sample of the signal before and after a module. */
using Signal = std::function<std::pair<float, float> (int)>;

/** Plays seconds of signal through the ring, one display frame at a time, as the editor would see it. */
void feed (quorvel::ui::Visualiser& scope, quorvel::ScopeTap& tap, const Signal& signal, double seconds);

/** A test signal that shows what a module does: noise added to hits, a shaped hit, or a saturated tone. */
Signal moduleSignal (int module);

/** Paints the component at 100 % and 150 % into <name>-100.png and <name>-150.png; returns the number
    of files that could not be written. */
int writeScene (juce::Component& scene, quorvel::ui::LookAndFeel& lf, const juce::File& folder, const juce::String& name);

/** The module scopes, each fed with a fixed test signal through a capture ring as the audio thread
    would fill it, painted at 100 % and 150 % into <prefix>scope-<name>-<size>.png. The parameter
    tree must hold the module on parameters. Returns the number of files that could not be written. */
int writeScopeScenes (juce::AudioProcessorValueTreeState& tree, quorvel::ui::LookAndFeel& lf,
                      const juce::File& folder, const juce::String& prefix);
} // namespace gallery
