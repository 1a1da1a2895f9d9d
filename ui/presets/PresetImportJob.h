#pragma once

#include "engine/state/PresetReport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>

namespace quorvel::ui
{
/** One preset import on a thread of its own, so that the message thread stays free while thousands of
    files are written. Its report reaches onEnd on the message thread, and only while the component it
    belongs to still exists. Made and destroyed on the message thread. */
class PresetImportJob final : private juce::Thread
{
public:
    /** The import itself, given the question it asks between candidates: stop now? */
    using Work = std::function<PresetReport (const std::function<bool()>& shouldStop)>;
    using OnEnd = std::function<void (const PresetReport&)>;

    /** Starts importing chosen into the preset folder. */
    PresetImportJob (const juce::File& presetFolder, const juce::Array<juce::File>& chosen, juce::Component& owner,
                     OnEnd onEnd);
    /** Starts work. */
    PresetImportJob (Work work, juce::Component& owner, OnEnd onEnd);

    /** Tells the work to stop before its next candidate and waits for that; its report is dropped. */
    ~PresetImportJob() override;

private:
    void run() override;

    Work work;
    OnEnd onEnd;
    // Made here, on the message thread: the job's thread only copies it into the report's message.
    juce::Component::SafePointer<juce::Component> owner;
    std::atomic<bool> stopRequested { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetImportJob)
};
} // namespace quorvel::ui
