#include "Bench.h"

#include "engine/FactoryPresets.h"
#include "engine/PresetFolder.h"
#include "engine/QuorvelProcessor.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{
// The median of several runs of body, each timed in thread CPU seconds.
double medianSeconds (int runs, const std::function<void()>& body)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back (bench::timeCpu (body));
    std::sort (times.begin(), times.end());
    return times[times.size() / 2];
}
} // namespace

QUORVEL_BENCHMARK ("State and presets (one editor frame is 16.7 ms)")
{
    // A home of its own: no user's Default preset, and a preset folder of known size.
    const juce::TemporaryFile homeFile;
    const auto home = homeFile.getFile();
    const auto previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    {
        QuorvelProcessor processor;

        juce::MemoryBlock blob;
        reporter.duration ("getStateInformation, default state",
                           medianSeconds (51, [&] { processor.getStateInformation (blob); }));

        const auto presets = quorvel::getFactoryPresets();
        if (! presets.empty())
        {
            const auto text = juce::String::fromUTF8 (presets.front().data, presets.front().size);
            reporter.duration ("loadStateXml, factory preset \"Clap - Grit\"",
                               medianSeconds (51, [&] { processor.loadStateXml (text); }));
        }

        // 1000 presets in 20 folders of 50, as a large user library might hold them.
        const auto folder = home.getChildFile ("Documents/DRENIK/Quorvel");
        const auto text = processor.getStateXml();
        for (int f = 0; f < 20; ++f)
        {
            const auto kit = folder.getChildFile ("Kit " + juce::String (f));
            kit.createDirectory();
            for (int i = 0; i < 50; ++i)
                kit.getChildFile ("Hit " + juce::String (i) + ".quorvelpreset").replaceWithText (text);
        }

        int found = quorvel::findPresets().size(); // the first call also installs the factory presets
        const double listing = medianSeconds (11, [&] { found = quorvel::findPresets().size(); });
        reporter.duration ("findPresets, " + std::to_string (found) + " files in 21 folders", listing);
    }

    setenv ("HOME", previousHome.toRawUTF8(), 1);
    home.deleteRecursively();
}
