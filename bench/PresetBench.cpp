#include "Bench.h"
#include "BenchHome.h"

#include "engine/QuorvelProcessor.h"
#include "engine/state/PresetFolder.h"
#include "engine/state/PresetImport.h"
#include "ui/presets/PresetBar.h"
#include "ui/presets/PresetMenu.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <vector>

namespace juce
{
// One step of the framework's message loop (built without modal loops, as the plug-in is).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

QUORVEL_BENCHMARK ("Preset menu and import (limits: 50 ms to open the menu, 1 s of the message thread for an import)")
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

        // The largest archive the limits let through whole: as many entries as they look at, together
        // as many bytes as they read, each a preset with lone line feeds that the import makes CR LF.
        const quorvel::ImportLimits limits;
        const auto entryBytes = (int) (limits.totalBytes / limits.entries);
        const auto base = text.replace ("\r\n", "\n");
        const auto padding = entryBytes - (int) base.getNumBytesAsUTF8() - 8;
        const auto largest = base.replaceFirstOccurrenceOf ("\n", "\n<!--" + juce::String::repeatedString (" ", padding) + "-->\n");
        juce::ZipFile::Builder largestBuilder;
        for (int i = 0; i < limits.entries; ++i)
            largestBuilder.addEntry (new juce::MemoryInputStream (largest.toRawUTF8(), largest.getNumBytesAsUTF8(), true), 6,
                                     "Pack/Kit " + juce::String (i / 10) + "/Hit " + juce::String (i) + ".quorvelpreset",
                                     juce::Time::getCurrentTime());
        const auto largestZip = home.getChildFile ("largest.zip");
        {
            juce::FileOutputStream out (largestZip);
            largestBuilder.writeToStream (out, nullptr);
        }

        quorvel::PresetReport report;
        reporter.duration ("import of the largest archive the limits allow (10000 presets, 64 MiB)",
                           bench::medianSeconds (3, [&]
                           {
                               const auto target = home.getChildFile ("Largest " + juce::String (run++));
                               report = quorvel::importPresetFiles (target, { largestZip });
                           }));
        const auto whole = "Imported " + juce::String (limits.entries) + " presets";
        if (report.text != whole || (int) largest.getNumBytesAsUTF8() != entryBytes)
            std::cerr << "the largest archive was not imported whole: " << report.text << "\n";

        // The same through the preset bar, as its Import starts it: the import runs on a thread of its
        // own, and the message thread spends only the call and the handling of the report.
        quorvel::ui::PresetBar bar (processor);
        juce::String barReport;
        bar.onNotice = bar.onError = [&] (const juce::String& text) { barReport = text; };
        std::vector<double> messageThread, untilReport;
        for (int i = 0; i < 3; ++i)
        {
            folder.getChildFile ("Pack").deleteRecursively();
            barReport.clear();
            const double wallStart = juce::Time::getMillisecondCounterHiRes();
            double cpu = bench::timeCpu ([&] { bar.importFiles ({ largestZip }); });
            while (barReport.isEmpty())
            {
                const double before = bench::threadCpuSeconds();
                juce::dispatchNextMessageOnSystemQueue (false);
                if (barReport.isNotEmpty())
                    cpu += bench::threadCpuSeconds() - before;
            }
            untilReport.push_back ((juce::Time::getMillisecondCounterHiRes() - wallStart) * 1e-3);
            messageThread.push_back (cpu);
            if (barReport != whole)
                std::cerr << "the preset bar did not import the largest archive whole: " << barReport << "\n";
        }
        reporter.duration ("the same from the preset bar: its report, on the clock", median (untilReport));
        reporter.duration ("the same from the preset bar: the message thread's share", median (messageThread), 1.0);

        // Closing the editor half a second into that import: the bar waits for the candidate in hand.
        std::vector<double> closing;
        for (int i = 0; i < 3; ++i)
        {
            folder.getChildFile ("Pack").deleteRecursively();
            auto closingBar = std::make_unique<quorvel::ui::PresetBar> (processor);
            closingBar->importFiles ({ largestZip });
            juce::Thread::sleep (500);
            const double start = juce::Time::getMillisecondCounterHiRes();
            closingBar.reset();
            closing.push_back ((juce::Time::getMillisecondCounterHiRes() - start) * 1e-3);
            while (juce::dispatchNextMessageOnSystemQueue (true)) {}
        }
        reporter.duration ("closing the preset bar half a second into that import", median (closing));
    }
}
