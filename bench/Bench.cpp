/*
 * Collects the groups of measurements that register themselves before main and runs the ones the
 * command line selects, handing each a Reporter that prints its figures. Timings rest on the CPU
 * clock of the calling thread, while renderBlocks and deviationDb turn a fixed signal into a
 * render and store it or compare it with its reference. Two flags, set by main before any group
 * runs, steer this: under checkReferences the timings shrink to a single run or none, and
 * deviationDb gathers the names from which reportReferenceCheck makes the exit status.
 */
#include "Bench.h"
#include "BenchHome.h"

#include "engine/ParameterBinder.h"
#include "engine/ParameterLayout.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>
#include <vector>

namespace bench
{
namespace
{
    struct Group
    {
        std::string name;
        // A check run skips groups without this flag, so a group that calls deviationDb but leaves
        // it false has its references reported as compared with nothing.
        bool rendersReferences = false;
        std::function<void (Reporter&)> body;
    };

    bool writeReferences = false;
    // --check-reference: only the renders run, each compared with its reference; nothing is timed.
    bool checkReferences = false;
    // Filled by deviationDb in render order. A differing name stands in both lists, so the first
    // one counts all comparisons.
    std::vector<std::string> checkedReferences, differingReferences;

    // For costs, where lower is better. The target itself is a miss: 0.149 s against 0.150 s is
    // met, 0.150 s is not.
    const char* verdict (double value, double target) { return value < target ? "met" : "MISSED"; }

    std::vector<Group>& groups()
    {
        // Built on first use: the Registration objects of different source files are constructed
        // in no fixed order, so a plain global vector might not exist yet when the first of them
        // appends.
        static std::vector<Group> all;
        return all;
    }
} // namespace

Registration::Registration (const char* group, bool rendersReferences, std::function<void (Reporter&)> body)
{
    // Groups run in the order they are appended, which is not fixed between source files, so no
    // group may rely on another having run before it.
    groups().push_back ({ group, rendersReferences, std::move (body) });
}

void Reporter::realTimeFactor (const std::string& label, double factor)
{
    if (checkReferences)
        return;
    std::printf ("  %-64s %10.1f x real time\n", label.c_str(), factor);
    // Flushed line by line, so that a long run shows its progress even when the output goes to a
    // pipe.
    std::fflush (stdout);
}

void Reporter::realTimeFactor (const std::string& label, double factor, double deviationDb)
{
    if (checkReferences)
    {
        // The factor is left out because measureBlocks returns 0 in a check run. By the two limits
        // -240 reads "equal", -150 "same sound" and -85 "DIFFERS".
        std::printf ("  %-64s %7.1f dBFS from reference: %s\n", label.c_str(), deviationDb,
                     deviationDb < equalToReferenceDb ? "equal"
                     : deviationDb < sameSoundAsReferenceDb ? "same sound" : "DIFFERS");
        std::fflush (stdout);
        return;
    }
    std::printf ("  %-64s %10.1f x real time, %7.1f dBFS from reference\n", label.c_str(), factor, deviationDb);
    std::fflush (stdout);
}

void Reporter::realTimeTarget (const std::string& label, double factor, double targetFactor)
{
    // Higher is better here, so reaching the target exactly counts as met, unlike in verdict.
    std::printf ("  %-64s %10.1f x real time, target at least %gx: %s\n", label.c_str(), factor, targetFactor,
                 factor >= targetFactor ? "met" : "MISSED");
    std::fflush (stdout);
}

void Reporter::realTimeTarget (const std::string& label, double factor, double targetFactor, double deviationDb)
{
    std::printf ("  %-64s %10.1f x real time, target at least %gx: %s, %7.1f dBFS from reference\n", label.c_str(),
                 factor, targetFactor, factor >= targetFactor ? "met" : "MISSED", deviationDb);
    std::fflush (stdout);
}

void Reporter::duration (const std::string& label, double seconds)
{
    // A check run times a body just once, which gives no figure worth printing.
    if (checkReferences)
        return;
    std::printf ("  %-64s %10.3f ms\n", label.c_str(), seconds * 1000.0);
    std::fflush (stdout);
}

void Reporter::microseconds (const std::string& label, double seconds)
{
    if (checkReferences)
        return;
    std::printf ("  %-64s %10.1f us\n", label.c_str(), seconds * 1e6);
    std::fflush (stdout);
}

void Reporter::duration (const std::string& label, double seconds, double targetSeconds)
{
    if (checkReferences)
        return;
    std::printf ("  %-64s %10.3f ms, target under %g ms: %s\n", label.c_str(), seconds * 1000.0, targetSeconds * 1000.0,
                 verdict (seconds, targetSeconds));
    std::fflush (stdout);
}

void Reporter::coreShare (const std::string& label, double share, double targetShare)
{
    if (checkReferences)
        return;
    // Both shares are fractions: 0.05 is printed as 5 %.
    std::printf ("  %-64s %10.1f %% of a core, target under %g %%: %s\n", label.c_str(), share * 100.0, targetShare * 100.0,
                 verdict (share, targetShare));
    std::fflush (stdout);
}

double threadCpuSeconds()
{
    timespec t {};
    // This clock advances only while the calling thread executes, so sleep and preemption are not
    // counted. Two readings can be subtracted only if the same thread took both.
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

double timeCpu (const std::function<void()>& body)
{
    const double start = threadCpuSeconds();
    // Work that body hands to other threads does not show in the result.
    body();
    return threadCpuSeconds() - start;
}

double medianSeconds (int runs, const std::function<void()>& body, const std::function<void()>& between)
{
    std::vector<double> times;
    // Even a check run calls body once, so whatever it sets up for later code still happens.
    for (int i = 0; i < (checkReferences ? 1 : runs); ++i)
    {
        times.push_back (timeCpu (body));
        if (between != nullptr)
            between();
    }
    std::sort (times.begin(), times.end());
    // With 21 runs this is index 10, the true middle; with an even count, such as 4, it is the
    // upper of the two middle values. runs must be at least 1, or there is no element to read.
    return times[times.size() / 2];
}

namespace
{
    // A reference render: channels and samples as two 32-bit integers, then each channel's floats.
    double peakDeviationDb (const juce::File& file, const juce::AudioBuffer<float>& rendered)
    {
        const int channels = rendered.getNumChannels(), samples = rendered.getNumSamples();
        juce::MemoryBlock data;
        // The size is checked first, so the reads below stay inside the data: a stereo render of
        // 48000 samples takes 8 + 4 * 96000 = 384008 bytes.
        if (! file.loadFileAsData (data) || data.getSize() != 8 + sizeof (float) * (size_t) (channels * samples))
            return std::numeric_limits<double>::infinity();
        juce::MemoryInputStream in (data, false);
        // The byte count alone cannot tell 2 channels of 100 samples from 1 channel of 200, hence
        // the header is compared too.
        if (in.readInt() != channels || in.readInt() != samples)
            return std::numeric_limits<double>::infinity();

        // Two floats are as long as the 8-byte header. The channels follow one after another, so
        // with 48000 samples, sample 10 of channel 1 is at index 48010.
        const auto* stored = static_cast<const float*> (data.getData()) + 2;
        double peak = 0.0;
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < samples; ++i)
                peak = std::max (peak, std::abs ((double) rendered.getSample (c, i) - stored[c * samples + i]));
        // The floor keeps the logarithm finite: identical renders give 20 * log10 (1e-12) = -240.
        return 20.0 * std::log10 (std::max (peak, 1.0e-12));
    }

    // After a --check-reference run: the renders that differ, and the stored references nothing rendered.
    int reportReferenceCheck (bool everyGroupRan)
    {
        const auto stored = juce::File (QUORVEL_BENCH_REFERENCE_DIR).findChildFiles (juce::File::findFiles, false, "*.f32");
        auto failures = differingReferences;
        // After a filtered run many references are rightly untouched, so unmatched files count as
        // failures only when no filter was given.
        for (const auto& file : everyGroupRan ? stored : juce::Array<juce::File>())
        {
            const auto name = file.getFileNameWithoutExtension().toStdString();
            if (std::find (checkedReferences.begin(), checkedReferences.end(), name) == checkedReferences.end())
                failures.push_back (name + " (stored, but no render compares with it)");
        }

        std::printf ("%d renders compared with %d references: ", (int) checkedReferences.size(), stored.size());
        if (failures.empty())
        {
            std::printf ("every render equals its reference\n");
            return 0;
        }
        std::printf ("%d differ\n", (int) failures.size());
        for (const auto& name : failures)
            std::printf ("  %s\n", name.c_str());
        return 1;
    }
} // namespace

double deviationDb (const std::string& name, const juce::AudioBuffer<float>& rendered)
{
    const auto file = juce::File (QUORVEL_BENCH_REFERENCE_DIR).getChildFile (name + ".f32");
    const int channels = rendered.getNumChannels(), samples = rendered.getNumSamples();

    if (writeReferences)
    {
        // This layout must stay in step with peakDeviationDb: channel count, sample count, then
        // the channels in full, one by one.
        juce::MemoryOutputStream out;
        out.writeInt (channels);
        out.writeInt (samples);
        for (int c = 0; c < channels; ++c)
            out.write (rendered.getReadPointer (c), sizeof (float) * (size_t) samples);
        file.getParentDirectory().createDirectory();
        file.replaceWithData (out.getData(), out.getDataSize());
        return 0.0;
    }

    const double deviation = peakDeviationDb (file, rendered);
    checkedReferences.push_back (name);
    // Negated rather than written as >=, so that a NaN would count as differing too; the +inf of
    // an absent or mismatched reference does so either way.
    if (! (deviation < sameSoundAsReferenceDb))
        differingReferences.push_back (name);
    return deviation;
}

double paintSeconds (juce::Component& component, float scale, int runs)
{
    // The image has the size in display pixels: a 72 x 82 component at scale 1.5 gets 108 x 123.
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) component.getWidth() * scale),
                       juce::roundToInt ((float) component.getHeight() * scale), true);
    const auto paintOnce = [&]
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        component.paintEntireComponent (g, true);
    };
    paintOnce();
    return medianSeconds (runs, paintOnce);
}

double bestOf (int runs, const std::function<double()>& measure)
{
    double best = 0.0;
    for (int run = 0; run < (checkReferences ? 1 : runs); ++run)
        best = std::max (best, measure());
    return best;
}

void setParameter (juce::AudioProcessorValueTreeState& parameters, const juce::String& id, float value)
{
    auto* parameter = parameters.getParameter (id);
    // The host-side call takes a normalised value, so the plain one is converted through the
    // parameter's own range. id must exist in the tree, since the pointer is used directly.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

quorvel::EngineSettings readSettings (juce::AudioProcessorValueTreeState& parameters)
{
    quorvel::EngineSettings settings;
    quorvel::ParameterBinder (parameters).read (settings);
    return settings;
}

void switchBellsOn (juce::AudioProcessorValueTreeState& parameters)
{
    for (const char* side : { "in", "out" })
        for (int band = 0; band < quorvel::numEqBands; ++band)
        {
            const auto id = [&] (const char* suffix) { return quorvel::makeBandParamId (side, band, suffix); };
            setParameter (parameters, id ("On"), 1.0f);
            // Each band lies two octaves above the last: 80, 320, 1280, 5120 Hz and so on.
            setParameter (parameters, id ("Freq"), 80.0f * std::pow (4.0f, (float) band));
            setParameter (parameters, id ("Gain"), band % 2 == 0 ? 4.0f : -3.0f);
        }
}

juce::AudioBuffer<float> makeDrumSignal (double sampleRate, double seconds, int channels)
{
    const int length = (int) std::lround (sampleRate * seconds);
    juce::AudioBuffer<float> signal (channels, length);
    signal.clear();

    // The fixed seed makes the signal repeat exactly, which the stored references depend on. So
    // does the order of the draws: one for the level of a hit, then one per channel for each
    // sample.
    juce::Random random (20261221);
    const int spacing = (int) (sampleRate / 4.0);
    // The factor per sample that lowers the envelope to 1/e in 40 ms. By the next hit, 250 ms on,
    // it has fallen to about 0.2 %.
    const double decay = std::exp (-1.0 / (0.04 * sampleRate));

    for (int start = 0; start < length; start += spacing)
    {
        const float level = 0.3f + 0.6f * random.nextFloat();
        double envelope = level;
        for (int i = start; i < std::min (length, start + spacing); ++i, envelope *= decay)
        {
            const double t = (double) (i - start) / sampleRate;
            const float body = (float) (0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 180.0 * t));
            // The 180 Hz body is the same in all channels, but each draws noise of its own, so the
            // channels differ.
            for (int c = 0; c < channels; ++c)
                signal.setSample (c, i, (float) envelope * (body + random.nextFloat() * 2.0f - 1.0f));
        }
    }
    return signal;
}

namespace
{
    // Processes signal in whole blocks and returns the CPU seconds; the output goes to rendered when given.
    double runBlocks (const juce::AudioBuffer<float>& signal, int blockSize,
                      const std::function<void (juce::AudioBuffer<float>&)>& process, juce::AudioBuffer<float>* rendered)
    {
        juce::AudioBuffer<float> block (signal.getNumChannels(), blockSize);
        double cpu = 0.0;

        // Samples after the last whole block are not processed: 48000 samples in blocks of 512
        // make 93 blocks and leave 384 over.
        for (int start = 0; start + blockSize <= signal.getNumSamples(); start += blockSize)
        {
            for (int c = 0; c < signal.getNumChannels(); ++c)
                block.copyFrom (c, 0, signal, c, start, blockSize);
            // The clock is read right around process, which keeps the copying in and out of the
            // figure.
            const double before = threadCpuSeconds();
            process (block);
            cpu += threadCpuSeconds() - before;
            if (rendered != nullptr)
                for (int c = 0; c < signal.getNumChannels(); ++c)
                    rendered->copyFrom (c, start, block, c, 0, blockSize);
        }
        return cpu;
    }
} // namespace

double measureBlocks (const juce::AudioBuffer<float>& signal, double sampleRate, int blockSize,
                      const std::function<void (juce::AudioBuffer<float>&)>& process)
{
    if (checkReferences)
        return 0.0;
    const double cpu = runBlocks (signal, blockSize, process, nullptr);
    // 20 s of audio in 0.1 s of CPU time gives 200. The lower bound avoids a division by zero when
    // the clock shows no progress.
    return (signal.getNumSamples() / sampleRate) / std::max (cpu, 1e-9);
}

juce::AudioBuffer<float> renderBlocks (double sampleRate, int blockSize,
                                       const std::function<void (juce::AudioBuffer<float>&)>& process, int channels)
{
    const auto signal = makeDrumSignal (sampleRate, 1.0, channels);
    juce::AudioBuffer<float> rendered (channels, signal.getNumSamples());
    // runBlocks writes whole blocks only, so the rest must be silent for the render to be
    // repeatable.
    rendered.clear();
    runBlocks (signal, blockSize, process, &rendered);
    return rendered;
}
} // namespace bench

// Usage: quorvel_bench [--write-reference | --check-reference] [text]: runs the groups whose names
// contain text (all without it); --write-reference stores the renders that later runs measure their
// deviation from; --check-reference runs only the renders of the groups that keep references, times
// nothing, and fails unless every render equals its reference and every reference was compared.
int main (int argc, char** argv)
{
    // Without an application object the framework installs no X error handler, and a bare X server
    // kills the process on the editor's window: pretend there is one.
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    const juce::ScopedJuceInitialiser_GUI framework;
    bench::Reporter reporter;
    juce::StringArray arguments (argv + 1, argc - 1);
    bench::writeReferences = arguments.contains ("--write-reference");
    bench::checkReferences = arguments.contains ("--check-reference");
    arguments.removeString ("--write-reference");
    arguments.removeString ("--check-reference");
    // The remaining words form one text, so a filter of several words needs no quotes.
    const juce::String filter = arguments.joinIntoString (" ");
    if (bench::writeReferences && bench::checkReferences)
    {
        std::printf ("--write-reference and --check-reference exclude each other\n");
        return 2;
    }
    // The processors made for the renders must not start at a user's Default preset.
    std::optional<bench::BenchHome> home;
    // Created before the groups run, because they construct the processors. It lives until main
    // returns, when its destructor restores HOME.
    if (bench::checkReferences)
        home.emplace();

    for (auto& group : bench::groups())
    {
        if (! juce::String (group.name).containsIgnoreCase (filter) || (bench::checkReferences && ! group.rendersReferences))
            continue;
        std::printf ("%s\n", group.name.c_str());
        group.body (reporter);
    }
    // The exit status of a check run is 0 when everything matched and 1 otherwise; a measuring run
    // returns 0 even if targets were missed.
    return bench::checkReferences ? bench::reportReferenceCheck (filter.isEmpty()) : 0;
}
