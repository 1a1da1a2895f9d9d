/*
 * Runs the update checker against files on disk and a loopback HTTP server, and checks the text it
 * hands back on the message thread. A test passes the handler of a Replies object to a checker and
 * then pumps messages until a reply has been counted. An empty reply means the checker refused the
 * address or the transfer failed; no reply at all is expected only once the checker has been
 * destroyed. Collectors and servers are declared before the checker that uses them, so that they
 * outlive it when the scope ends.
 */
#include "LocalHttpServer.h"
#include "UiTestSupport.h"

#include "ui/update/UpdateChecker.h"

#include <gtest/gtest.h>

#include <optional>

namespace quorvel
{
namespace
{
using test::LocalHttpServer;

// Plain ASCII, so its length in characters equals its length in bytes; the limit tests below count
// on that.
const juce::String manifest = R"({ "version": "1.2.0", "downloadWindows": "https://example.test/q.zip" })";

/** Collects what the checker hands to the message thread. */
struct Replies
{
    // The returned function holds a bare pointer to this object, so the object must stay where it
    // is for as long as a checker may still call it.
    UpdateChecker::ReplyHandler handler()
    {
        return [this] (const juce::String& text)
        {
            // The thread has to be looked at inside the callback; after wait() returns the test
            // could no longer tell where the reply ran.
            onMessageThread = juce::MessageManager::existsAndIsCurrentThread();
            ++count;
            last = text;
        };
    }

    /** Delivers messages until a reply came or the time is up. */
    bool wait (int milliseconds = 5000)
    {
        // The count is never reset, so a second call returns at once after the first reply. Each
        // checker therefore gets a fresh Replies. Where no reply is expected, the call uses up its
        // whole time.
        return ui::test::pumpUntil ([this] { return count > 0; }, milliseconds);
    }

    int count = 0;
    bool onMessageThread = false;
    juce::String last;
};

// The checker's own rule with the test server's loopback origin standing in for the secure web.
UpdateChecker::AddressRule onlyServer (const LocalHttpServer& server)
{
    // The origin is captured by value, so the rule can be called without touching the server
    // object again.
    const auto origin = server.address ("/");
    return [origin] (const juce::String& address) { return address.startsWith (origin); };
}

// Creates a new folder with a random name on each call and returns a path inside it; the file
// itself does not exist yet. The caller removes the folder through the file's parent. Random names
// keep test runs that share a temporary directory apart.
juce::File fixtureFile (const juce::String& name)
{
    const auto base = juce::SystemStats::getEnvironmentVariable ("QUORVEL_TEST_TMP", {});
    auto folder = (base.isNotEmpty() ? juce::File (base) : juce::File::getSpecialLocation (juce::File::tempDirectory))
                      .getChildFile ("update-fixtures-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    folder.createDirectory();
    return folder.getChildFile (name);
}

// The counter is an unsigned 32-bit value that wraps after about 49 days, and unsigned subtraction
// stays right across the wrap: from 4294967290 to 4 gives 10.
int elapsedMs (juce::uint32 since) { return (int) (juce::Time::getMillisecondCounter() - since); }

TEST (UpdateChecker, ReadsAFileManifestAndRepliesOnTheMessageThread)
{
    const auto file = fixtureFile ("version.json");
    ASSERT_TRUE (file.replaceWithText (manifest));

    Replies replies;
    // Without a third argument the checker uses its own rule, which takes a file address as the
    // starting point.
    UpdateChecker checker (juce::URL (file).toString (false), replies.handler());
    ASSERT_TRUE (replies.wait());
    EXPECT_EQ (replies.last, manifest);
    EXPECT_TRUE (replies.onMessageThread);
    file.getParentDirectory().deleteRecursively();
}

TEST (UpdateChecker, ReadsNoMoreThanTheLimitAndCutsAtACharacter)
{
    struct Case
    {
        const char* name;
        juce::String content;
        // Counted in characters, while the limit is in bytes. U+00E9 takes two bytes in UTF-8, so
        // after limit - 1 letters its second byte lies past the limit. The whole character is
        // dropped and limit - 1 characters remain.
        int expectedLength;
    } cases[] = {
        { "padding past the limit", manifest + juce::String::repeatedString (" ", 100000), UpdateChecker::maxReplyBytes },
        { "a two-byte character across the limit",
          juce::String::repeatedString ("a", UpdateChecker::maxReplyBytes - 1) + juce::String::charToString (0xe9) + "bc",
          UpdateChecker::maxReplyBytes - 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = fixtureFile ("version.json");
        ASSERT_TRUE (file.replaceWithText (c.content));
        Replies replies;
        UpdateChecker checker (juce::URL (file).toString (false), replies.handler());
        ASSERT_TRUE (replies.wait());
        EXPECT_EQ (replies.last.length(), c.expectedLength);
        // The reply must be an unchanged beginning of the file, so a replacement character in
        // place of the split one would fail here.
        EXPECT_TRUE (c.content.startsWith (replies.last));
        file.getParentDirectory().deleteRecursively();
    }
}

TEST (UpdateChecker, FollowsFiveRedirectsAndRefusesTheSixth)
{
    const struct Case
    {
        // Redirects the server gives before it serves the manifest.
        int redirects;
        bool delivered;
    } cases[] = { { 0, true }, { 5, true }, { 6, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.redirects);
        LocalHttpServer server ([&] (LocalHttpServer&, juce::StreamingSocket& client, const juce::String& path)
                                {
                                    // The last path segment is the hop number: with five
                                    // redirects, /hop/0 to /hop/4 each point to the next number
                                    // and /hop/5 delivers the manifest.
                                    const auto hop = path.fromLastOccurrenceOf ("/", false, false).getIntValue();
                                    if (hop < c.redirects)
                                        LocalHttpServer::respond (client, 302, "Location: /hop/" + juce::String (hop + 1) + "\r\n", "moved");
                                    else
                                        LocalHttpServer::respond (client, 200, {}, manifest);
                                });
        // A server that failed to start would also lead to an empty reply, which the refused case
        // would take for success.
        ASSERT_TRUE (server.isListening());

        Replies replies;
        UpdateChecker checker (server.address ("/hop/0"), replies.handler(), onlyServer (server));
        ASSERT_TRUE (replies.wait());
        EXPECT_EQ (replies.last, c.delivered ? manifest : juce::String());
        // The first request plus one for each redirect followed: 1 for none, 6 for five. With six
        // redirects the count is still 6, because the answer to /hop/5 is a redirect that is not
        // followed.
        EXPECT_EQ (server.requestCount(), juce::jmin (c.redirects, UpdateChecker::maxRedirects) + 1);
    }
}

TEST (UpdateChecker, RefusesAddressesAndRedirectTargetsOutsideItsRule)
{
    const auto file = fixtureFile ("version.json");
    ASSERT_TRUE (file.replaceWithText (manifest));

    // The first target is a real file with a good manifest, so following that redirect would yield
    // text rather than pass unnoticed as a failed read.
    const juce::String targets[] = { juce::URL (file).toString (false), "http://localhost:1/version.json",
                                     "https://example.test/\"$(id)\"" };
    for (const auto& target : targets)
    {
        SCOPED_TRACE (target);
        LocalHttpServer server ([&] (LocalHttpServer&, juce::StreamingSocket& client, const juce::String&)
                                { LocalHttpServer::respond (client, 301, "Location: " + target + "\r\n", juce::String()); });
        Replies replies;
        UpdateChecker checker (server.address ("/version.json"), replies.handler(), onlyServer (server));
        ASSERT_TRUE (replies.wait());
        EXPECT_TRUE (replies.last.isEmpty());
        // The starting address passes the rule and is asked once; the refusal concerns the target
        // alone.
        EXPECT_EQ (server.requestCount(), 1);
    }

    // The checker's own rule takes only https: the plain web is never asked.
    LocalHttpServer server ([] (LocalHttpServer&, juce::StreamingSocket& client, const juce::String&)
                            { LocalHttpServer::respond (client, 200, {}, manifest); });
    Replies replies;
    UpdateChecker checker (server.address ("/version.json"), replies.handler());
    ASSERT_TRUE (replies.wait());
    EXPECT_TRUE (replies.last.isEmpty());
    // The server would have answered with a good manifest, so the empty reply together with no
    // request shows that the address was refused before any connection.
    EXPECT_EQ (server.requestCount(), 0);
    file.getParentDirectory().deleteRecursively();
}

TEST (UpdateChecker, WebReplyStopsAtTheLimitAndErrorPagesGiveNothing)
{
    LocalHttpServer server ([] (LocalHttpServer&, juce::StreamingSocket& client, const juce::String& path)
                            {
                                // The error page carries a good manifest as its body, so only the
                                // status can be the reason for the empty reply.
                                if (path == "/missing")
                                    return LocalHttpServer::respond (client, 404, {}, manifest);
                                const auto padded = manifest + juce::String::repeatedString (" ", 1 << 20);
                                LocalHttpServer::respond (client, 200, {}, padded);
                            });
    {
        Replies replies;
        UpdateChecker checker (server.address ("/padded"), replies.handler(), onlyServer (server));
        ASSERT_TRUE (replies.wait());
        EXPECT_EQ (replies.last.length(), UpdateChecker::maxReplyBytes);
        EXPECT_TRUE (replies.last.startsWith (manifest));
    }
    {
        Replies replies;
        UpdateChecker checker (server.address ("/missing"), replies.handler(), onlyServer (server));
        ASSERT_TRUE (replies.wait());
        EXPECT_TRUE (replies.last.isEmpty());
    }
}

// Writes text one byte at a time, then closes; forever when text is empty.
LocalHttpServer::Handler dripping (juce::String text)
{
    return [text] (LocalHttpServer& server, juce::StreamingSocket& client, const juce::String&)
    {
        // There is no Content-Length, so the client learns the end of the body only from the
        // closing connection.
        const juce::String head = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
        client.write (head.toRawUTF8(), (int) head.getNumBytesAsUTF8());
        // Checking stopping() lets the endless form finish when the server shuts down.
        for (int i = 0; ! server.stopping() && (text.isEmpty() || i < text.length()); ++i)
        {
            // The cast keeps one byte per character, so the text must be ASCII.
            const char c = text.isEmpty() ? ' ' : (char) text[i];
            // A failed write means the client has gone, which is how a cancelled transfer ends
            // this loop.
            if (client.write (&c, 1) != 1)
                return;
            juce::Thread::sleep (text.isEmpty() ? 20 : 5);
        }
    };
}

TEST (UpdateChecker, ADrippedReplyArrivesWhole)
{
    // The manifest has 71 characters, so at 5 ms each the body takes at least a third of a second
    // and reaches the client in many small pieces. A checker that took the first short read for
    // the end would return only a part.
    LocalHttpServer server (dripping (manifest));
    Replies replies;
    UpdateChecker checker (server.address ("/version.json"), replies.handler(), onlyServer (server));
    ASSERT_TRUE (replies.wait (10000));
    EXPECT_EQ (replies.last, manifest);
}

TEST (UpdateChecker, DestroyingItCutsASlowTransferShortAndDropsTheReply)
{
#if JUCE_WINDOWS
    // The system's HTTP client under Wine times a stalled transfer differently.
    GTEST_SKIP() << "not under Wine";
#endif
    const struct Case
    {
        const char* name;
        LocalHttpServer::Handler handler;
        int endsWithinMs;
    } cases[] = {
        { "a server that drips bytes without end", dripping ({}), 500 },
        // The curl client waits for a silent connection in steps of up to a second, and only looks
        // at a cancelled transfer between them.
        { "a server that never answers",
          [] (LocalHttpServer& server, juce::StreamingSocket&, const juce::String&)
          {
              while (! server.stopping())
                  juce::Thread::sleep (10);
          },
          1500 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LocalHttpServer server (c.handler);
        Replies replies;
        // Held by pointer so that the test can choose the moment of destruction while the server
        // and the collector live on.
        auto checker = std::make_unique<UpdateChecker> (server.address ("/version.json"), replies.handler(), onlyServer (server));
        while (server.requestCount() == 0)
            juce::Thread::sleep (5);
        // The request has been seen by now; the extra time lets the client settle into waiting for
        // the body, so that destruction meets a transfer under way.
        juce::Thread::sleep (300);

        const auto start = juce::Time::getMillisecondCounter();
        checker.reset();
        EXPECT_LT (elapsedMs (start), c.endsWithinMs) << "the thread ends by itself, long before the 4 s wait";
        // Messages are pumped after the checker is gone, so a reply still in the queue would show
        // up here.
        EXPECT_FALSE (replies.wait (300));
    }
}

TEST (UpdateChecker, AServerThatNeverAnswersTimesOutWithAnEmptyReply)
{
#if JUCE_WINDOWS
    // The system's HTTP client under Wine times a stalled transfer differently.
    GTEST_SKIP() << "not under Wine";
#endif
    LocalHttpServer server ([] (LocalHttpServer& s, juce::StreamingSocket&, const juce::String&)
                            {
                                while (! s.stopping())
                                    juce::Thread::sleep (10);
                            });
    Replies replies;
    const auto start = juce::Time::getMillisecondCounter();
    UpdateChecker checker (server.address ("/version.json"), replies.handler(), onlyServer (server));
    ASSERT_TRUE (replies.wait (8000));
    EXPECT_TRUE (replies.last.isEmpty());
    // The lower bound shows that the empty reply came from the timeout and not from an early
    // failure; 100 ms are allowed for clocks that differ slightly. The 8 s wait above is the upper
    // bound.
    EXPECT_GE (elapsedMs (start), UpdateChecker::connectionTimeoutMs - 100);
}

TEST (UpdateChecker, AReplyPostedBeforeDestructionIsNeverDelivered)
{
    const auto file = fixtureFile ("version.json");
    ASSERT_TRUE (file.replaceWithText (manifest));

    Replies replies;
    auto checker = std::make_unique<UpdateChecker> (juce::URL (file).toString (false), replies.handler());
    juce::Thread::sleep (300); // read and posted, not yet delivered: no message has been handled
    checker.reset();
    // Only this call handles messages, so a reply already in the queue meets a destroyed checker
    // here and has to be dropped.
    EXPECT_FALSE (replies.wait (300));
    file.getParentDirectory().deleteRecursively();
}

} // namespace
} // namespace quorvel
