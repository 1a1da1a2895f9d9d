#pragma once

#include "ui/update/UpdateAddress.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>

namespace quorvel
{

/** Reads an update manifest on a thread of its own, "Quorvel update check", and hands the text (empty
    when nothing could be read) to the message thread. Destroying it cancels the transfer, waits for
    the thread to end and drops a reply that has not been delivered yet. Where the framework's web
    client cannot be loaded (Linux without libcurl), a web address gives an empty reply unasked. */
class UpdateChecker : private juce::Thread
{
public:
    using ReplyHandler = std::function<void (const juce::String&)>;
    /** Whether a web address may be fetched: the first one and every redirect target. */
    using AddressRule = std::function<bool (const juce::String&)>;

    /** Starts reading url: a file:// address, or a web address that isAllowed accepts. */
    UpdateChecker (juce::String url, ReplyHandler onReply, AddressRule isAllowed = isSecureWebAddress);
    ~UpdateChecker() override;

    static constexpr int maxReplyBytes = 16384;
    static constexpr int maxRedirects = 5;
    static constexpr int connectionTimeoutMs = 3000;

private:
    void run() override;
    juce::MemoryBlock readFile();
    juce::MemoryBlock readWeb();
    void readInto (juce::InputStream& in, juce::MemoryBlock& reply);
    /** Makes web the transfer that the destructor cancels; false once the thread is asked to stop. */
    bool setCurrentStream (juce::WebInputStream* web);

    const juce::String url;
    const ReplyHandler onReply;
    const AddressRule isAllowed;
    const std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);

    juce::CriticalSection streamLock;
    juce::WebInputStream* currentStream = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateChecker)
};

} // namespace quorvel
