/*
 * Drives the update controller with stored settings and with manifests that are handed over
 * directly, read from files or fetched over loopback HTTP. The settings live in a temporary home,
 * so controllers made within one test share them as separate instances would, and the fixture's
 * counters and link list gather what all of them do. The function passed to start() decides
 * whether that controller may download; it is not asked when the stored manifest address is
 * refused. Replies arrive through the message loop, so a test has to pump it before it can see
 * one.
 */
#include "HostileManifests.h"
#include "LocalHttpServer.h"
#include "TemporaryHome.h"
#include "UiTestSupport.h"

#include "engine/state/UserSettings.h"
#include "ui/update/UpdateController.h"

#include <gtest/gtest.h>

namespace quorvel::ui
{
namespace
{
using quorvel::test::hostileManifests;
using quorvel::test::LocalHttpServer;

// Both arguments are pasted in unescaped, so they must not hold quotes or backslashes. Equal
// arguments give identical text, which lets a test compare the cached manifest with a second call.
juce::String manifestFor (const juce::String& version, const juce::String& download = "https://example.test/q.zip")
{
    return R"({ "version": ")" + version + R"(", "downloadWindows": ")" + download + R"(" })";
}

struct UpdateControllerTest : ::testing::Test
{
    // Skipping here keeps the test body from running. Without a redirected home the tests would
    // read and write the real user's settings.
    void SetUp() override
    {
        if (! TemporaryHome::supported())
            GTEST_SKIP() << "the user folders do not follow HOME here";
    }

    // Saves through its own settings object, so that code which opens the settings afterwards
    // finds the value. The assertion is fatal only to this function: after a failed save the
    // calling test carries on.
    static void setSetting (const juce::String& key, const juce::var& value)
    {
        const auto settings = openUserSettings();
        settings->setValue (key, value);
        ASSERT_TRUE (settings->save());
    }

    // The fallback text tells a missing key from one that holds an empty string.
    static juce::String setting (const juce::String& key) { return openUserSettings()->getValue (key, "absent"); }

    /** A controller that counts its offers and records the links it would open. */
    std::unique_ptr<UpdateController> makeController()
    {
        auto c = std::make_unique<UpdateController> ([this] (const juce::String& address, bool allowFile)
                                                     {
                                                         // The file permission is added to the address as a
                                                         // suffix, so a single list comparison checks both
                                                         // the link and the flag.
                                                         opened.add (address + (allowFile ? " (files)" : ""));
                                                         return true;
                                                     });
        // Both callbacks point into the fixture, so a controller must not outlive its test. They
        // are set before the controller is started or given an update, so no early offer is
        // missed.
        c->showOverlay = [this] { ++offers; };
        c->onInfoChanged = [this] { ++changes; };
        return c;
    }

    // With a condition that is never true, this simply handles messages for the given time; tests
    // use that to show that nothing arrives.
    static bool waitUntil (const std::function<bool()>& done, int milliseconds = 5000)
    {
        return test::pumpUntil (done, milliseconds);
    }

    // Set up before SetUp() runs and, as the first member, destroyed after the others.
    TemporaryHome home;
    // Shared by all controllers of a test, so a test that wants the offers of one controller sets
    // the count back to zero first.
    int offers = 0, changes = 0;
    juce::StringArray opened;
};

TEST_F (UpdateControllerTest, KeepsOnlyVersionsNewerThanTheRunningOne)
{
    // The table below is written around this running version, so a version change stops the test
    // here rather than in its cases.
    ASSERT_EQ (juce::String (QUORVEL_VERSION_STRING), "1.1.0");
    const struct Case
    {
        const char* version;
        bool kept;
    } cases[] = { { "1.1.0", false }, { "1.1.0.1", true }, { "1.2", true }, { "1.10.0", true },
                  { "1.1", false },   { "1.01.0", false }, { "v2.0", false }, { "1.0.9", false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.version);
        auto controller = makeController();
        // A newer version goes in first, so that a case which is not kept has to clear an existing
        // notice and not merely leave an empty one.
        controller->applyUpdateInfo (UpdateInfo::parse (manifestFor ("1.2.0"), false));
        controller->applyUpdateInfo (UpdateInfo::parse (manifestFor (c.version), false));
        EXPECT_EQ (controller->currentInfo().isValid(), c.kept) << "an equal or older version clears a cached notice";
        EXPECT_EQ (updateNotice (controller->currentInfo()), c.kept ? "NEW VERSION " + juce::String (c.version) + " AVAILABLE" : "");
    }
}

TEST_F (UpdateControllerTest, OffersTheOverlayOnceUnlessSkippedOrRemindedLater)
{
    const auto info = UpdateInfo::parse (manifestFor ("1.2.0"), false);
    const struct Case
    {
        const char* name;
        const char* skipped;
        // Milliseconds since 1970 as text, as the setting stores them. Text that is not a number
        // holds back no offer.
        juce::String remindAfter;
        int offers;
    } cases[] = {
        { "nothing stored", "", "0", 1 },
        { "another version skipped", "1.1.5", "0", 1 },
        { "this version skipped", "1.2.0", "0", 0 },
        { "reminder pending", "", juce::String (juce::Time::currentTimeMillis() + 60000), 0 },
        { "reminder passed", "", juce::String (juce::Time::currentTimeMillis() - 1), 1 },
        { "reminder that is not a number", "", "soon", 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setSetting ("updateSkipped", c.skipped);
        setSetting ("updateRemindAfter", c.remindAfter);
        offers = 0;
        auto controller = makeController();
        controller->applyUpdateInfo (info);
        // The same update applied again to the same controller must not raise a second offer.
        controller->applyUpdateInfo (info);
        EXPECT_EQ (offers, c.offers);
        EXPECT_EQ (updateNotice (controller->currentInfo()), "NEW VERSION 1.2.0 AVAILABLE") << "the notice stays either way";
    }
}

TEST_F (UpdateControllerTest, ActionsWriteTheirKeysAndOpenTheShownUpdatesLinks)
{
    auto controller = makeController();
    // The clock is read before and after the call, so the stored time must lie between the two
    // readings plus the delay, however slowly the test runs.
    const auto before = juce::Time::currentTimeMillis();
    controller->remindLater();
    const auto remindAfter = setting ("updateRemindAfter").getLargeIntValue();
    EXPECT_GE (remindAfter, before + UpdateController::remindDelayMs);
    EXPECT_LE (remindAfter, juce::Time::currentTimeMillis() + UpdateController::remindDelayMs);

    offers = 0;
    // A new controller shares only the stored settings with the first one, so a reminder kept in
    // memory would not hold back its offer.
    auto otherInstance = makeController();
    otherInstance->applyUpdateInfo (UpdateInfo::parse (manifestFor ("1.2.0"), false));
    EXPECT_EQ (offers, 0) << "the reminder holds in every instance";

    // This controller was never given an update, so the skipped version and the links can come
    // only from the record passed in.
    const auto shown = UpdateInfo::parse (R"({ "version": "1.3.0", "downloadWindows": "https://a.test/d",
                                                "changelogUrl": "https://a.test/n" })", false);
    controller->skip (shown);
    EXPECT_EQ (setting ("updateSkipped"), "1.3.0");
    controller->download (shown);
    controller->openNotes (shown);
    // A record without a changelog address opens nothing, which is why three calls leave two
    // entries in the list.
    controller->openNotes (UpdateInfo());
    EXPECT_EQ (opened, juce::StringArray ({ "https://a.test/d", "https://a.test/n" }));
}

TEST_F (UpdateControllerTest, EmptyOrUnsafeManifestAddressStartsNothingButTheCacheShows)
{
    setSetting ("updateCache", manifestFor ("1.2.0"));
    for (const auto* address : { "", "  ", "http://example.test/version.json", "ftp://example.test/v.json",
                                 "https://example.test/\"$(id)\"", "\\\\server\\share\\v.json" })
    {
        SCOPED_TRACE (address);
        setSetting ("updateManifestUrl", address);
        int claims = 0;
        auto controller = makeController();
        controller->start ([&] { return ++claims > 0; });
        // The function would grant the download, so a count of zero shows that a refused address
        // does not use up the claim.
        EXPECT_EQ (claims, 0);
        EXPECT_EQ (updateNotice (controller->currentInfo()), "NEW VERSION 1.2.0 AVAILABLE");
    }
}

TEST_F (UpdateControllerTest, FileLinksOfTheCacheHoldOnlyWhileTheManifestIsAFile)
{
    // The only download link is a file address, so whether the cached record is valid depends on
    // whether file links are allowed.
    setSetting ("updateCache", manifestFor ("1.2.0", "file:///tmp/q.zip"));
    setSetting ("updateManifestUrl", "");
    auto fromWeb = makeController();
    fromWeb->start ([] { return false; });
    EXPECT_FALSE (fromWeb->currentInfo().isValid());

    // The file does not exist and the claim is refused, so nothing is read from it; the kind of
    // address alone makes the file links acceptable.
    setSetting ("updateManifestUrl", juce::URL (home.home.getChildFile ("none.json")).toString (false));
    auto fromFile = makeController();
    fromFile->start ([] { return false; });
    EXPECT_TRUE (fromFile->currentInfo().isValid());
    fromFile->download (fromFile->currentInfo());
    EXPECT_EQ (opened, juce::StringArray ({ "file:///tmp/q.zip (files)" }));
}

TEST_F (UpdateControllerTest, OneDownloadPerInstanceWhoseValidReplyIsCachedAndApplied)
{
    const auto manifestFile = home.home.getChildFile ("version.json");
    ASSERT_TRUE (manifestFile.replaceWithText (manifestFor ("1.2.0")));
    setSetting ("updateManifestUrl", juce::URL (manifestFile).toString (false));

    bool checkStarted = false;
    // std::exchange returns the old value, so the first call yields true and later ones false.
    // Both controllers share the flag, as editors of one instance do.
    const auto claim = [&] { return ! std::exchange (checkStarted, true); };

    auto first = makeController();
    first->start (claim);
    ASSERT_TRUE (waitUntil ([&] { return first->currentInfo().isValid(); }));
    EXPECT_EQ (first->currentInfo().version, "1.2.0");
    EXPECT_EQ (setting ("updateCache"), manifestFor ("1.2.0"));
    EXPECT_EQ (offers, 1);

    // A second editor of the same instance shows the cache and never downloads again.
    ASSERT_TRUE (manifestFile.replaceWithText (manifestFor ("1.3.0")));
    auto second = makeController();
    second->start (claim);
    // Gives an unwanted second download time to finish; it would bring in 1.3.0.
    waitUntil ([] { return false; }, 400);
    EXPECT_EQ (second->currentInfo().version, "1.2.0");

    // An invalid reply changes nothing.
    second->handleReply ("<html>oops</html>");
    EXPECT_EQ (second->currentInfo().version, "1.2.0");
    EXPECT_EQ (setting ("updateCache"), manifestFor ("1.2.0"));
}

TEST_F (UpdateControllerTest, ManifestsTooDeepForTheReaderAreNeitherCachedFromAReplyNorReadFromTheCache)
{
    // The key must exist as well, since a missing key reads as empty text.
    const auto cacheHolds = [] (const juce::String& text)
    {
        const auto settings = openUserSettings();
        return settings->containsKey ("updateCache") && settings->getValue ("updateCache") == text;
    };
    const auto cacheIsAbsent = [] { return ! openUserSettings()->containsKey ("updateCache"); };

    for (const auto& c : hostileManifests())
    {
        SCOPED_TRACE (c.name);
        {
            // The block closes this settings object before others are opened. Starting without a
            // cache means that one found later came from this reply.
            const auto settings = openUserSettings();
            settings->removeValue ("updateCache");
            ASSERT_TRUE (settings->save());
        }

        // Fetched: the reply reaches the controller as the checker delivers it.
        LocalHttpServer server ([&] (LocalHttpServer&, juce::StreamingSocket& client, const juce::String&)
                                      { LocalHttpServer::respond (client, 200, {}, c.text); });
        ASSERT_TRUE (server.isListening());
        auto fetching = makeController();
        juce::String received;
        bool replied = false;
        {
            // The checker is built by hand here, with a rule that admits the loopback server,
            // because the controller refuses a plain web address.
            const auto origin = server.address ("/");
            UpdateChecker checker (
                server.address ("/version.json"),
                [&] (const juce::String& text)
                {
                    replied = true;
                    received = text;
                    fetching->handleReply (text);
                },
                [origin] (const juce::String& address) { return address.startsWith (origin); });
            ASSERT_TRUE (waitUntil ([&] { return replied; }));
        }
        // Compared outside EXPECT_EQ, which would print both long texts on failure.
        EXPECT_TRUE (received == c.text) << "the whole reply, up to the read limit";
        EXPECT_EQ (fetching->currentInfo().isValid(), ! c.refused);
        EXPECT_TRUE (c.refused ? cacheIsAbsent() : cacheHolds (c.text));

        // Cached: as a build with a weaker guard may have kept it.
        setSetting ("updateCache", c.text);
        auto opening = makeController();
        opening->start ([] { return false; });
        EXPECT_EQ (opening->currentInfo().isValid(), ! c.refused);
        EXPECT_TRUE (c.refused ? cacheIsAbsent() : cacheHolds (c.text)) << "a cache that fails the guard is dropped";
    }
}

TEST_F (UpdateControllerTest, DestroyedBeforeTheReplyArrivesNothingIsApplied)
{
    const auto manifestFile = home.home.getChildFile ("version.json");
    ASSERT_TRUE (manifestFile.replaceWithText (manifestFor ("1.2.0")));
    setSetting ("updateManifestUrl", juce::URL (manifestFile).toString (false));

    auto controller = makeController();
    controller->start ([] { return true; });
    // Sleeping handles no messages, so even a reply that is already waiting is not delivered
    // before the controller is destroyed.
    juce::Thread::sleep (200);
    // Starting may itself have reported a change, so only later ones count.
    const auto changesBefore = changes;
    controller.reset();
    waitUntil ([] { return false; }, 400);
    EXPECT_EQ (changes, changesBefore);
    EXPECT_EQ (setting ("updateCache"), "absent");
}

TEST (UpdateManifestAddress, IsTheMakersHttpsSiteWithTheProductsPath)
{
    // The host is not compared, only the secure scheme and the end of the path.
    const auto address = UpdateController::builtInManifestAddress();
    EXPECT_TRUE (isSecureWebAddress (address));
    EXPECT_TRUE (address.endsWith ("/plugins/quorvel/version.json"));
}

} // namespace
} // namespace quorvel::ui
