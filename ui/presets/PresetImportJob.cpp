/*
 * Runs an import function on a background thread and posts its report to the message thread, where
 * the callback runs if the owner component still exists. Destruction raises a flag that the work
 * polls, then joins the thread.
 */
#include "ui/presets/PresetImportJob.h"

#include "engine/state/PresetImport.h"

namespace quorvel::ui
{
PresetImportJob::PresetImportJob (const juce::File& presetFolder, const juce::Array<juce::File>& chosen,
                                  juce::Component& ownerComponent, OnEnd whenEnded)
    : PresetImportJob ([presetFolder, chosen] (const std::function<bool()>& shouldStop)
                       { return importPresetFiles (presetFolder, chosen, shouldStop); },
                       ownerComponent, std::move (whenEnded))
{
}

PresetImportJob::PresetImportJob (Work importWork, juce::Component& ownerComponent, OnEnd whenEnded)
    : juce::Thread ("Preset import"), work (std::move (importWork)), onEnd (std::move (whenEnded)), owner (&ownerComponent)
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    // Comes last, because run may use work, onEnd and owner at once.
    startThread (Priority::low);
}

PresetImportJob::~PresetImportJob()
{
    // The work stops between two candidates, each at most one capped read and one write: a short wait.
    stopRequested = true;
    stopThread (-1);
}

void PresetImportJob::run()
{
    const auto report = work ([this] { return stopRequested.load(); });
    if (stopRequested.load())
        return;

    // The message carries copies of everything it needs, so the callback may destroy this job
    // while it runs.
    juce::MessageManager::callAsync ([safe = owner, whenEnded = onEnd, report]
    {
        if (safe != nullptr)
            whenEnded (report);
    });
}
} // namespace quorvel::ui
