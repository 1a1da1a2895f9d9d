#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

typedef struct ssl_ctx_st SSL_CTX;

namespace quorvel::test
{

/** A TLS server on 127.0.0.1, on a free port, with a self-signed certificate for 127.0.0.1 made when
    it starts, which no client trusts. It answers every request that gets through the handshake with
    200 and the given body, one connection at a time, and notes the first byte each connection sent
    and how its handshake ended. Nothing outside the machine is reached. */
class LocalTlsServer : private juce::Thread
{
public:
    explicit LocalTlsServer (juce::String body);
    ~LocalTlsServer() override;

    /** "https://127.0.0.1:<port>" followed by path. */
    juce::String address (const juce::String& path) const;
    bool isListening() const { return context != nullptr && listener.getBoundPort() > 0; }

    int connectionCount() const { return connections.load(); }
    /** The first byte the latest connection sent, or -1. */
    int firstByte() const { return first.load(); }
    int acceptedHandshakes() const { return accepted.load(); }
    int failedHandshakes() const { return failed.load(); }

    /** The first byte of a TLS handshake record. */
    static constexpr int handshakeRecord = 0x16;

private:
    void run() override;
    void serve (juce::StreamingSocket& client);

    const juce::String body;
    SSL_CTX* context = nullptr;
    juce::StreamingSocket listener;
    std::atomic<int> connections { 0 }, first { -1 }, accepted { 0 }, failed { 0 };
};

} // namespace quorvel::test
