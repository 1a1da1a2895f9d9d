/*
 * Runs a small HTTPS server on its own thread for tests that need a certificate clients cannot
 * verify. The constructor builds the TLS context and the listener, and starts the thread only if
 * both succeed. The thread then takes one connection at a time through peek, handshake and reply.
 * What happened is kept in atomics, so a test can poll it while the server runs.
 */
#include "LocalTlsServer.h"

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <csignal>
#include <sys/socket.h>
#include <sys/time.h>

namespace quorvel::test
{
namespace
{
// An EC key and a certificate for 127.0.0.1 signed with it: right in every way but trust.
SSL_CTX* makeSelfSignedContext()
{
    auto* key = EVP_EC_gen ("P-256");
    auto* cert = X509_new();
    auto* context = SSL_CTX_new (TLS_server_method());
    // Failures are gathered in one flag so that a single exit path frees everything; the OpenSSL
    // free functions accept null.
    bool ok = key != nullptr && cert != nullptr && context != nullptr;

    if (ok)
    {
        ASN1_INTEGER_set (X509_get_serialNumber (cert), 1);
        X509_gmtime_adj (X509_getm_notBefore (cert), -3600);
        X509_gmtime_adj (X509_getm_notAfter (cert), 3600);
        X509_set_pubkey (cert, key);
        auto* name = X509_get_subject_name (cert);
        X509_NAME_add_entry_by_txt (name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*> ("127.0.0.1"), -1, -1, 0);
        // Naming the subject as issuer makes the certificate self-signed. This and the extension
        // come before X509_sign because the signature covers them.
        X509_set_issuer_name (cert, name);
        if (auto* altName = X509V3_EXT_conf_nid (nullptr, nullptr, NID_subject_alt_name, "IP:127.0.0.1"))
        {
            X509_add_ext (cert, altName, -1);
            X509_EXTENSION_free (altName);
        }
        ok = X509_sign (cert, key, EVP_sha256()) > 0 && SSL_CTX_use_certificate (context, cert) == 1
             && SSL_CTX_use_PrivateKey (context, key) == 1;
    }

    // The context holds its own references to the certificate and key, so these are released on
    // success too.
    X509_free (cert);
    EVP_PKEY_free (key);
    if (! ok)
    {
        SSL_CTX_free (context);
        return nullptr;
    }
    return context;
}
} // namespace

LocalTlsServer::LocalTlsServer (juce::String text)
    : juce::Thread ("test tls server"), body (std::move (text)), context (makeSelfSignedContext())
{
    // A write to a client that has hung up must fail, not end the test program.
    std::signal (SIGPIPE, SIG_IGN);
    // Port 0 lets the system pick a free port, which address() reads back from the listener.
    if (context != nullptr && listener.createListener (0, "127.0.0.1"))
        startThread();
}

LocalTlsServer::~LocalTlsServer()
{
    // The thread has to be finished before the context is freed, since serve() creates its
    // sessions from it.
    signalThreadShouldExit();
    listener.close();
    stopThread (5000);
    SSL_CTX_free (context);
}

juce::String LocalTlsServer::address (const juce::String& path) const
{
    return "https://127.0.0.1:" + juce::String (listener.getBoundPort()) + path;
}

void LocalTlsServer::run()
{
    while (! threadShouldExit())
    {
        // The short wait brings the loop back to the exit check about every 50 ms.
        if (listener.waitUntilReady (true, 50) != 1)
            continue;

        std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());
        if (client == nullptr)
            continue;

        ++connections;
        serve (*client);
    }
}

void LocalTlsServer::serve (juce::StreamingSocket& client)
{
    int ready = 0;
    while (! threadShouldExit() && (ready = client.waitUntilReady (true, 50)) == 0)
    {
    }
    const int fd = client.getRawSocketHandle();
    unsigned char byte = 0;
    // MSG_PEEK leaves the byte queued, so SSL_accept still sees the whole handshake.
    if (ready != 1 || recv (fd, &byte, 1, MSG_PEEK) != 1)
        return;
    // Stored before the handshake is counted, so a test that has seen a failed handshake can read
    // the byte.
    first = byte;

    // A client that stalls mid-handshake must not hold the server past the test.
    const timeval limit { 5, 0 };
    setsockopt (fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof (limit));

    auto* ssl = SSL_new (context);
    SSL_set_fd (ssl, fd);
    if (SSL_accept (ssl) != 1)
    {
        ++failed;
        SSL_free (ssl);
        return;
    }

    ++accepted;
    juce::MemoryOutputStream request;
    char c = 0;
    while (request.getDataSize() < 8192 && ! request.toString().contains ("\r\n\r\n") && SSL_read (ssl, &c, 1) == 1)
        request.writeByte (c);

    // The length is in UTF-8 bytes, not characters: a body of one "é" counts as 2.
    const auto reply = "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " + juce::String ((int) body.getNumBytesAsUTF8())
                       + "\r\n\r\n" + body;
    SSL_write (ssl, reply.toRawUTF8(), (int) reply.getNumBytesAsUTF8());
    SSL_shutdown (ssl);
    SSL_free (ssl);
}

} // namespace quorvel::test
