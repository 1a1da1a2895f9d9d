/*
 * Serves loopback connections one after another on a thread of its own. run() accepts a client,
 * readRequestPath() takes the path out of the request's head, and the handler writes the answer on
 * that same thread. Waits last at most 50 ms at a time, so the loops soon notice a request to
 * stop.
 */
#include "LocalHttpServer.h"

#if ! JUCE_WINDOWS
 #include <csignal>
#endif

namespace quorvel::test
{

LocalHttpServer::LocalHttpServer (Handler h) : juce::Thread ("test http server"), handler (std::move (h))
{
   #if ! JUCE_WINDOWS
    // A write to a client that has hung up must fail, not end the test program.
    std::signal (SIGPIPE, SIG_IGN);
   #endif
    // Port 0 lets the system pick a free port, which address() then reads back. If listening
    // fails, no thread starts.
    if (listener.createListener (0, "127.0.0.1"))
        startThread();
}

LocalHttpServer::~LocalHttpServer()
{
    // The thread uses handler and listener, so it has to end before the members are destroyed.
    signalThreadShouldExit();
    listener.close();
    stopThread (5000);
}

juce::String LocalHttpServer::address (const juce::String& path) const
{
    return "http://127.0.0.1:" + juce::String (listener.getBoundPort()) + path;
}

void LocalHttpServer::respond (juce::StreamingSocket& client, int status, const juce::String& extraHeaders,
                               const juce::MemoryBlock& body, bool withLength)
{
    juce::String head = "HTTP/1.1 " + juce::String (status) + " Test\r\nConnection: close\r\n" + extraHeaders;
    // Without a length, the closing of the connection is what tells the client that the body is
    // complete.
    if (withLength)
        head << "Content-Length: " << (int) body.getSize() << "\r\n";
    head << "\r\n";
    client.write (head.toRawUTF8(), (int) head.getNumBytesAsUTF8());
    if (body.getSize() > 0)
        client.write (body.getData(), (int) body.getSize());
}

void LocalHttpServer::respond (juce::StreamingSocket& client, int status, const juce::String& extraHeaders,
                               const juce::String& body)
{
    respond (client, status, extraHeaders, juce::MemoryBlock (body.toRawUTF8(), body.getNumBytesAsUTF8()));
}

juce::String LocalHttpServer::readRequestPath (juce::StreamingSocket& client)
{
    juce::MemoryOutputStream request;
    // Reads byte by byte up to the blank line that ends the headers, so a request body stays
    // unread. "GET /a HTTP/1.1" gives "/a".
    while (! threadShouldExit() && request.getDataSize() < 8192 && ! request.toString().contains ("\r\n\r\n"))
    {
        if (client.waitUntilReady (true, 50) != 1)
            continue;
        char c = 0;
        if (client.read (&c, 1, false) != 1)
            break;
        request.writeByte (c);
    }
    return request.toString().fromFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf (" ", false, false);
}

void LocalHttpServer::run()
{
    while (! threadShouldExit())
    {
        if (listener.waitUntilReady (true, 50) != 1)
            continue;

        std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());
        if (client == nullptr)
            continue;

        // Counted before the handler runs, so a request that is still waiting for its answer is
        // included.
        ++requests;
        const auto path = readRequestPath (*client);
        // The client socket closes at the end of this pass, which ends the answer.
        handler (*this, *client, path);
    }
}

} // namespace quorvel::test
