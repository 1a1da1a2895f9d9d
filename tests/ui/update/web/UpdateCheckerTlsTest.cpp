/*
 * Points the update code at a local TLS server whose certificate is self-signed and checks that
 * nothing it serves gets through. The first test drives the checker alone and looks at its reply;
 * the second drives the controller from stored settings and looks at the cache, the held update
 * information and the overlay. Both read the server's counters to tell a refused handshake from a
 * connection that never came.
 */
#include "LocalTlsServer.h"
#include "TemporaryHome.h"
#include "UiTestSupport.h"

#include "engine/state/UserSettings.h"
#include "ui/update/UpdateChecker.h"
#include "ui/update/UpdateController.h"

#include <gtest/gtest.h>

namespace quorvel
{
namespace
{
using test::LocalTlsServer;

const juce::String manifest = R"({ "version": "1.2.0", "downloadWindows": "https://example.test/q.zip" })";

TEST (UpdateCheckerTls, AnHttpsAddressIsOpenedWithTlsAndAnUntrustedServerGivesNothing)
{
    LocalTlsServer server (manifest);
    ASSERT_TRUE (server.isListening());

    bool replied = false;
    juce::String reply = "none";
    // The checker's own rule: an https address with a host.
    UpdateChecker checker (server.address ("/version.json"), [&] (const juce::String& text) { replied = true; reply = text; });
    ASSERT_TRUE (ui::test::pumpUntil ([&] { return replied; }, 10000));

    // Exactly one connection also shows that the refusal had not led to a second attempt by the
    // time the reply came.
    EXPECT_EQ (server.connectionCount(), 1);
    EXPECT_EQ (server.firstByte(), LocalTlsServer::handshakeRecord) << "the request began with a TLS handshake";
    EXPECT_EQ (server.acceptedHandshakes(), 0) << "the certificate is checked and refused";
    EXPECT_TRUE (reply.isEmpty());
}

TEST (UpdateCheckerTls, AManifestFromAnUntrustedServerIsNeitherCachedNorShown)
{
    TemporaryHome home;
    LocalTlsServer server (manifest);
    ASSERT_TRUE (server.isListening());
    {
        // The address is saved before the controller exists, so it is in place when start() runs.
        const auto settings = openUserSettings();
        settings->setValue ("updateManifestUrl", server.address ("/version.json"));
        ASSERT_TRUE (settings->save());
    }

    ui::UpdateController controller ([] (const juce::String&, bool) { return true; });
    int offers = 0;
    controller.showOverlay = [&] { ++offers; };
    controller.start ([] { return true; });

    // The controller gives this test no reply to wait for, so the wait is on the server's count,
    // which rises on another thread.
    ASSERT_TRUE (ui::test::pumpUntil ([&] { return server.failedHandshakes() > 0; }, 10000));
    // The refused transfer's empty reply reaches the controller soon after.
    ui::test::pumpUntil ([] { return false; }, 500);

    EXPECT_EQ (server.firstByte(), LocalTlsServer::handshakeRecord);
    EXPECT_EQ (server.acceptedHandshakes(), 0);
    EXPECT_FALSE (openUserSettings()->containsKey ("updateCache"));
    EXPECT_FALSE (controller.currentInfo().isValid());
    EXPECT_EQ (offers, 0);
}

} // namespace
} // namespace quorvel
