#pragma once

#include "engine/EngineSettings.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>

namespace bench
{
/** Prints one line per measurement. */
class Reporter
{
public:
    /** Audio seconds processed per CPU second. */
    void realTimeFactor (const std::string& label, double factor);
    /** The same, beside the peak deviation from the stored reference render, in dBFS. */
    void realTimeFactor (const std::string& label, double factor, double deviationDb);
    /** A real-time factor beside the least it should reach, and whether it does. */
    void realTimeTarget (const std::string& label, double factor, double targetFactor);
    /** The same, and the peak deviation from the stored reference render, in dBFS. */
    void realTimeTarget (const std::string& label, double factor, double targetFactor, double deviationDb);
    /** A one-off cost, such as a preparation, in milliseconds. */
    void duration (const std::string& label, double seconds);
    /** A short cost, such as one analysis, in microseconds. */
    void microseconds (const std::string& label, double seconds);
    /** A cost in milliseconds beside its target, and whether it stays under it. */
    void duration (const std::string& label, double seconds, double targetSeconds);
    /** A share of one core in percent beside its target, and whether it stays under it. */
    void coreShare (const std::string& label, double share, double targetShare);
};

/** CPU time of this thread in seconds. */
double threadCpuSeconds();

/** Runs body once and returns the thread CPU seconds it took. */
double timeCpu (const std::function<void()>& body);

/** The median of runs timings of body, so that one preemption does not move the figure; between
    runs, untimed, when given. */
double medianSeconds (int runs, const std::function<void()>& body, const std::function<void()>& between = nullptr);

/** The median time of one paint of the whole component at a display scale, after one paint that fills
    the glyph caches. */
double paintSeconds (juce::Component& component, float scale, int runs = 301);

/** The highest of runs results of measure (real-time factors), so that a busy machine disturbs the figure less. */
double bestOf (int runs, const std::function<double()>& measure);

/** Sets a parameter to value in its own units, as a host would. */
void setParameter (juce::AudioProcessorValueTreeState& parameters, const juce::String& id, float value);

/** Every parameter's current value, as the processor reads them before a block. */
quorvel::EngineSettings readSettings (juce::AudioProcessorValueTreeState& parameters);

/** Every band of both equalisers on as a bell, 80 Hz to 20 kHz in steps of two octaves, +4 and -3 dB
    in turn: the equalisers of the whole-chain measurements. */
void switchBellsOn (juce::AudioProcessorValueTreeState& parameters);

/** A stereo signal of drum-like hits (decaying noise bursts with a pitched body, four per second). */
juce::AudioBuffer<float> makeDrumSignal (double sampleRate, double seconds, int channels = 2);

/** Feeds signal through process in blocks and returns the real-time factor. */
double measureBlocks (const juce::AudioBuffer<float>& signal, double sampleRate, int blockSize,
                      const std::function<void (juce::AudioBuffer<float>&)>& process);

/** Feeds 1 s of makeDrumSignal at sampleRate through process in blocks and returns the output: the
    fixed render that deviationDb compares. */
juce::AudioBuffer<float> renderBlocks (double sampleRate, int blockSize,
                                       const std::function<void (juce::AudioBuffer<float>&)>& process,
                                       int channels = 2);

/** Below this peak deviation in dBFS a render equals its reference (equal renders read -240). */
inline constexpr double equalToReferenceDb = -200.0;

/** Below this a render keeps its reference's sound: a processor whose maths library rounds a
    transcendental one bit differently moves a sample near full scale by about -150 dBFS, while the
    smallest change of a setting moves the render by far more (a crossover 0.01 Hz off: -85 dBFS). */
inline constexpr double sameSoundAsReferenceDb = -120.0;

/** The peak difference in dBFS between rendered and the reference render stored under name (below
    equalToReferenceDb when equal, +inf when there is none or its size differs). With --write-reference
    the render becomes the reference instead, and 0 is returned. */
double deviationDb (const std::string& name, const juce::AudioBuffer<float>& rendered);

struct Registration
{
    /** rendersReferences: the group compares renders with bench/reference, so --check-reference runs it. */
    Registration (const char* group, bool rendersReferences, std::function<void (Reporter&)> body);
};
} // namespace bench

#define QUORVEL_BENCH_CONCAT_(a, b) a##b
#define QUORVEL_BENCH_CONCAT(a, b) QUORVEL_BENCH_CONCAT_ (a, b)

#define QUORVEL_BENCH_GROUP_(group, rendersReferences)                                                        \
    static void QUORVEL_BENCH_CONCAT (benchBody, __LINE__) (bench::Reporter&);                                \
    static const bench::Registration QUORVEL_BENCH_CONCAT (benchRegistration, __LINE__) (                     \
        group, rendersReferences, QUORVEL_BENCH_CONCAT (benchBody, __LINE__));                                \
    static void QUORVEL_BENCH_CONCAT (benchBody, __LINE__) ([[maybe_unused]] bench::Reporter & reporter)

/** Registers a group of measurements: QUORVEL_BENCHMARK ("Equalisers") { reporter.realTimeFactor (...); } */
#define QUORVEL_BENCHMARK(group) QUORVEL_BENCH_GROUP_ (group, false)

/** Registers a group that also compares renders with their references through deviationDb. */
#define QUORVEL_BENCHMARK_WITH_REFERENCES(group) QUORVEL_BENCH_GROUP_ (group, true)
