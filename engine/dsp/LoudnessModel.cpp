#include "engine/dsp/LoudnessModel.h"

namespace quorvel
{
// The measurement is not built yet: the model answers unity and its thread is never started.
LoudnessModel::LoudnessModel (juce::AudioProcessorValueTreeState&, ModuleChain&) : juce::Thread ("Quorvel loudness model") {}

LoudnessModel::~LoudnessModel() { stopThread (2000); }

void LoudnessModel::prepare (double) {}

void LoudnessModel::measure() { doneCounter.store (requestCounter.load()); }

void LoudnessModel::run() {}
} // namespace quorvel
