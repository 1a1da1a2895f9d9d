#include "Bench.h"

#include "engine/state/FactoryPresets.h"
#include "engine/state/PresetFolder.h"
#include "engine/QuorvelProcessor.h"

#include <cstdlib>

QUORVEL_BENCHMARK ("State and presets (one editor frame is 16.7 ms)")
{
    const juce::TemporaryFile homeFile;
    const auto home = homeFile.getFile();
#if ! JUCE_WINDOWS
    // A home of its own: no user's Default preset, and a preset folder of known size.
    const auto previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    const auto folder = home.getChildFile ("Documents/DRENIK/Quorvel");
#else
    // The shell folders do not follow HOME: list a folder of its own instead of the user's.
    const auto folder = home.getChildFile ("Quorvel");
#endif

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
        int found = 0;
        const double listing = bench::medianSeconds (11, [&] { found = list().size(); });
        reporter.duration ("findPresets, " + std::to_string (found) + " files", listing);
    }

#if ! JUCE_WINDOWS
    setenv ("HOME", previousHome.toRawUTF8(), 1);
#endif
    home.deleteRecursively();
}
