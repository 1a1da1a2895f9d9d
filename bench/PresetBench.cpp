#include "Bench.h"
#include "BenchHome.h"

#include "engine/QuorvelProcessor.h"
#include "engine/state/PresetFolder.h"
#include "engine/state/PresetImport.h"
#include "ui/presets/PresetMenu.h"

QUORVEL_BENCHMARK ("Preset menu and import (limits: 50 ms to open the menu, 1 s for the import)")
{
    const bench::BenchHome benchHome;
    const auto home = benchHome.folder();
    const auto folder = benchHome.presetFolder();

    {
        QuorvelProcessor processor;
        const auto text = processor.getStateXml();

        // 1000 presets in 200 sub-folders of five.
        for (int f = 0; f < 200; ++f)
        {
            const auto kit = folder.getChildFile ("Kit " + juce::String (f));
            kit.createDirectory();
            for (int i = 0; i < 5; ++i)
                kit.getChildFile ("Hit " + juce::String (i) + ".quorvelpreset").replaceWithText (text);
        }

        // What opening the menu does before it is shown.
        const auto openMenu = [&]
        {
            quorvel::ui::PresetMenuContent content;
#if ! JUCE_WINDOWS
            content.folder = quorvel::getPresetFolder();
            content.files = quorvel::findPresets();
#else
            content.folder = folder;
            content.files = quorvel::findPresetsIn (folder);
#endif
            content.current = "Hit 3";
            content.hasDefault = processor.hasDefaultPreset();
            if (content.hasDefault)
                content.defaultSource = processor.getDefaultSource();
            return quorvel::ui::buildPresetMenu (content).getNumItems();
        };
        openMenu(); // the first call also installs the factory presets
        reporter.duration ("preset menu over 1000 presets in 200 folders", bench::medianSeconds (11, [&] { openMenu(); }));

        // A zip of 500 presets in 50 folders, imported into an empty folder each time.
        juce::ZipFile::Builder builder;
        for (int i = 0; i < 500; ++i)
            builder.addEntry (new juce::MemoryInputStream (text.toRawUTF8(), text.getNumBytesAsUTF8(), true), 6,
                              "Pack/Kit " + juce::String (i / 10) + "/Hit " + juce::String (i) + ".quorvelpreset",
                              juce::Time::getCurrentTime());
        const auto zip = home.getChildFile ("pack.zip");
        {
            juce::FileOutputStream out (zip);
            builder.writeToStream (out, nullptr);
        }

        int run = 0;
        reporter.duration ("import of a zip of 500 presets", bench::medianSeconds (5, [&]
        {
            const auto target = home.getChildFile ("Import " + juce::String (run++));
            quorvel::importPresetFiles (target, { zip });
        }));
    }
}
