#include "ui/update/UpdateChecker.h"

#include "ui/update/WebClientProbe.h"

namespace quorvel
{
namespace
{
// A cut at the read limit may split the last character; anything else that is not UTF-8 is no manifest.
juce::String decodeUtf8 (const juce::MemoryBlock& reply)
{
    const auto* bytes = static_cast<const char*> (reply.getData());
    for (auto size = (int) reply.getSize(), cut = 0; size > 0 && cut < 4; --size, ++cut)
        if (juce::CharPointer_UTF8::isValidString (bytes, size))
            return juce::String::fromUTF8 (bytes, size);
    return {};
}
} // namespace

UpdateChecker::UpdateChecker (juce::String address, ReplyHandler handler, AddressRule rule)
    : juce::Thread ("Quorvel update check"),
      url (std::move (address)),
      onReply (std::move (handler)),
      isAllowed (std::move (rule))
{
    startThread (juce::Thread::Priority::background);
}

UpdateChecker::~UpdateChecker()
{
    alive->store (false);
    signalThreadShouldExit();
    {
        // A cancelled transfer returns from any wait at once, so the thread ends by itself and is
        // never killed holding the network's or the heap's locks.
        const juce::ScopedLock lock (streamLock);
        if (currentStream != nullptr)
            currentStream->cancel();
    }
    stopThread (4000);
}

void UpdateChecker::run()
{
    const auto reply = isFileAddress (url) ? readFile() : readWeb();
    if (threadShouldExit())
        return;

    juce::MessageManager::callAsync ([alive = alive, onReply = onReply, text = decodeUtf8 (reply)]
                                     {
                                         if (alive->load() && onReply != nullptr)
                                             onReply (text);
                                     });
}

juce::MemoryBlock UpdateChecker::readFile()
{
    juce::MemoryBlock reply;
    if (auto in = juce::URL (url).getLocalFile().createInputStream())
        readInto (*in, reply);
    return reply;
}

juce::MemoryBlock UpdateChecker::readWeb()
{
    // Without its library the framework's web client would crash the host: the check does not run.
    if (! webClientAvailable())
        return {};

    // Redirects are followed here rather than by the framework, so that every target is checked.
    auto address = url;
    for (int hop = 0; hop <= maxRedirects; ++hop)
    {
        if (! isAllowed (address))
            return {};

        juce::WebInputStream web (juce::URL (address), false);
        web.withConnectionTimeout (connectionTimeoutMs).withNumRedirectsToFollow (0);
        if (! setCurrentStream (&web))
            return {};

        juce::MemoryBlock reply;
        const bool connected = web.connect (nullptr);
        const auto status = web.getStatusCode();
        const bool redirected = connected && status >= 300 && status < 400;
        if (redirected)
            address = resolveRedirect (address, web.getResponseHeaders()["Location"]);
        else if (connected && status >= 200 && status < 300)
            readInto (web, reply);

        setCurrentStream (nullptr);
        if (! redirected)
            return reply;
    }
    return {};
}

void UpdateChecker::readInto (juce::InputStream& in, juce::MemoryBlock& reply)
{
    // A declared length caps each read as well: a server that keeps the connection open after its
    // body must not hold a read that waits for more.
    const auto declared = in.getTotalLength();
    const auto limit = (size_t) (declared >= 0 ? juce::jmin ((juce::int64) maxReplyBytes, declared) : maxReplyBytes);

    char chunk[1024];
    while (reply.getSize() < limit && ! threadShouldExit())
    {
        const auto wanted = (int) juce::jmin (sizeof (chunk), limit - reply.getSize());
        const auto got = in.read (chunk, wanted);
        if (got <= 0)
            break;
        reply.append (chunk, (size_t) got);
    }
}

bool UpdateChecker::setCurrentStream (juce::WebInputStream* web)
{
    const juce::ScopedLock lock (streamLock);
    if (web != nullptr && threadShouldExit())
        return false;
    currentStream = web;
    return true;
}

} // namespace quorvel
