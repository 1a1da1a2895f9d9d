/*
 * Measures the median time to save the default state, to load one factory preset from its XML and
 * to list a folder of many presets. One processor serves the three steps in turn: its XML, as it
 * stands after the load, becomes the content of each generated preset file. The listing therefore
 * runs over files with real state text in them. Each result goes to the reporter as a duration.
 */
#include "Bench.h"
#include "BenchHome.h"

#include "engine/state/FactoryPresets.h"
#include "engine/state/PresetFolder.h"
#include "engine/QuorvelProcessor.h"

QUORVEL_BENCHMARK ("State and presets (one editor frame is 16.7 ms)")
{
    const bench::BenchHome benchHome;
    const auto folder = benchHome.presetFolder();

    {
        QuorvelProcessor processor;

        juce::MemoryBlock blob;
        reporter.duration ("getStateInformation, default state",
                           bench::medianSeconds (51, [&] { processor.getStateInformation (blob); }));

        const auto presets = quorvel::getFactoryPresets();
        if (! presets.empty())
        {
            const auto text = juce::String::fromUTF8 (presets.front().data, presets.front().size);
            reporter.duration ("loadStateXml, factory preset \"Clap - Grit\"",
                               bench::medianSeconds (51, [&] { processor.loadStateXml (text); }));
        }

        // 1000 presets in 20 folders of 50, as a large user library might hold them.
        const auto text = processor.getStateXml();
        for (int f = 0; f < 20; ++f)
        {
            const auto kit = folder.getChildFile ("Kit " + juce::String (f));
            kit.createDirectory();
            for (int i = 0; i < 50; ++i)
                kit.getChildFile ("Hit " + juce::String (i) + ".quorvelpreset").replaceWithText (text);
        }

#if ! JUCE_WINDOWS
        const auto list = [] { return quorvel::findPresets(); };
        list(); // the first call also installs the factory presets
#else
        const auto list = [&folder] { return quorvel::findPresetsIn (folder); };
#endif
        // Filled in by the timed runs, so the label with the file count can only be built once the
        // listing has been measured.
        int found = 0;
        const double listing = bench::medianSeconds (11, [&] { found = list().size(); });
        reporter.duration ("findPresets, " + std::to_string (found) + " files", listing);
    }
}
