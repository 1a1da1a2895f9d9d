/*
 * Exercises, on Linux, how the update check depends on the curl library that the loader finds. One
 * test hands lists of library names straight to the probe. A disabled test holds the expectations
 * for a process that has no usable libcurl, and the last test starts this same executable again
 * with a changed library path so that they run there.
 */
#include "LocalHttpServer.h"
#include "UiTestSupport.h"

#include "ui/update/UpdateChecker.h"
#include "ui/update/WebClientProbe.h"

#include <gtest/gtest.h>

namespace quorvel
{
namespace
{
#if JUCE_LINUX
TEST (WebClientProbe, TakesTheFirstLibraryThatOpensAsTheFrameworkDoes)
{
    // A name that does not open is passed over, but the first library that opens settles the
    // answer. So libz.so.1 ahead of libcurl.so.4 gives false, while an absent name ahead of it
    // gives true.
    const struct Case
    {
        const char* name;
        juce::StringArray libraries;
        bool loads;
    } cases[] = {
        { "no library opens", { "libquorvel-absent.so", "libquorvel-absent.so.4" }, false },
        { "the one that opens is not libcurl", { "libz.so.1" }, false },
        { "a foreign library ahead of libcurl", { "libz.so.1", "libcurl.so.4" }, false },
        { "libcurl after names that do not open", { "libquorvel-absent.so", "libcurl.so.4" }, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (webClientLoads (c.libraries), c.loads);
    }

    EXPECT_TRUE (webClientAvailable()) << "libcurl is installed with the build's dependencies";
}

// Run by the next test in a child process whose library path puts a library without libcurl's
// functions under each of libcurl's names.
TEST (WebClientProbe, DISABLED_WithoutAUsableLibcurlTheCheckAsksNothing)
{
    EXPECT_FALSE (webClientAvailable());

    test::LocalHttpServer server ([] (test::LocalHttpServer&, juce::StreamingSocket& client, const juce::String&)
                                  { test::LocalHttpServer::respond (client, 200, {}, "{}"); });
    ASSERT_TRUE (server.isListening());

    bool replied = false;
    juce::String reply = "none";
    // The last argument accepts whatever address it gets, so the server's plain address is not
    // turned down for its form and a count of zero requests speaks for the probe.
    UpdateChecker checker (server.address ("/version.json"),
                           [&] (const juce::String& text) { replied = true; reply = text; },
                           [] (const juce::String&) { return true; });
    ASSERT_TRUE (ui::test::pumpUntil ([&] { return replied; }, 5000));
    // The reply starts as "none", so an empty text proves that the callback delivered it.
    EXPECT_TRUE (reply.isEmpty());
    EXPECT_EQ (server.requestCount(), 0);
}

TEST (WebClientProbe, WithoutAUsableLibcurlTheCheckDoesNotRunAndNothingCrashes)
{
    const auto base = juce::SystemStats::getEnvironmentVariable ("QUORVEL_TEST_TMP", {});
    // The random suffix keeps test runs that overlap from sharing a folder.
    const auto folder = (base.isNotEmpty() ? juce::File (base) : juce::File::getSpecialLocation (juce::File::tempDirectory))
                            .getChildFile ("no-libcurl-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    ASSERT_TRUE (folder.createDirectory());
    for (const auto& name : webClientLibraryNames())
        ASSERT_TRUE (juce::File (QUORVEL_NOT_LIBCURL).createSymbolicLink (folder.getChildFile (name), true));

    juce::ChildProcess child;
    // The loader takes LD_LIBRARY_PATH from the environment a process starts with, hence a new
    // process. A crash there also shows up as a failed expectation here instead of ending this
    // run.
    ASSERT_TRUE (child.start ({ "env", "LD_LIBRARY_PATH=" + folder.getFullPathName(),
                                juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                "--gtest_also_run_disabled_tests",
                                "--gtest_filter=WebClientProbe.DISABLED_WithoutAUsableLibcurlTheCheckAsksNothing" }));
    const auto output = child.readAllProcessOutput();
    EXPECT_EQ (child.getExitCode(), 0u) << output;
    // A filter that matches nothing can also exit with 0, so the count shows that the test ran.
    EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test")) << output;
    folder.deleteRecursively();
}
#endif
} // namespace
} // namespace quorvel
