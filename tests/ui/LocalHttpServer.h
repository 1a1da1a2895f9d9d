#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>

namespace quorvel::test
{

/** A small HTTP server on 127.0.0.1, on a free port, that answers one connection at a time on a
    thread of its own with the test's handler. Nothing outside the machine is reached. */
class LocalHttpServer : private juce::Thread
{
public:
    /** Writes the answer to a request for path; may wait while the server is not stopping. */
    using Handler = std::function<void (LocalHttpServer&, juce::StreamingSocket& client, const juce::String& path)>;

    explicit LocalHttpServer (Handler handler);
    ~LocalHttpServer() override;

    /** "http://127.0.0.1:<port>" followed by path. */
    juce::String address (const juce::String& path) const;
    bool isListening() const { return listener.getBoundPort() > 0; }
    int requestCount() const { return requests.load(); }
    bool stopping() const { return threadShouldExit(); }

    /** A complete answer with a Content-Length header unless withLength is false. */
    static void respond (juce::StreamingSocket& client, int status, const juce::String& extraHeaders,
                         const juce::MemoryBlock& body, bool withLength = true);
    static void respond (juce::StreamingSocket& client, int status, const juce::String& extraHeaders,
                         const juce::String& body);

private:
    void run() override;
    juce::String readRequestPath (juce::StreamingSocket& client);

    Handler handler;
    juce::StreamingSocket listener;
    std::atomic<int> requests { 0 };
};

} // namespace quorvel::test
