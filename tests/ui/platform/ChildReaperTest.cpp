#include "UiTestSupport.h"

#include "ui/platform/ChildReaper.h"
#include "ui/platform/FileManagerLauncher.h"
#include "ui/update/UpdateAddress.h"

#include <gtest/gtest.h>

#if JUCE_LINUX
 #include <cstdlib>
 #include <fstream>
 #include <sstream>
 #include <unistd.h>
#endif

namespace quorvel::ui
{
namespace
{
#if JUCE_LINUX
struct ChildCount
{
    // Any state but Z counts here, so a sleeping child is running too.
    int running = 0;
    int zombies = 0;
};

/** This process's children as /proc shows them: state Z is one that ended and was never reaped. */
ChildCount countChildren()
{
    ChildCount count;
    const auto self = juce::String ((int) getpid());
    for (const auto& entry : juce::File ("/proc").findChildFiles (juce::File::findDirectories, false))
    {
        if (! entry.getFileName().containsOnly ("0123456789"))
            continue;
        // A process may end between the listing and this read; the text is then empty, gives no
        // fields and is skipped.
        std::ifstream in (entry.getChildFile ("stat").getFullPathName().toStdString());
        std::stringstream text;
        text << in.rdbuf();
        // "pid (name) state ppid ...", where the name may hold blanks and parentheses.
        const auto fields = juce::StringArray::fromTokens (juce::String (text.str()).fromLastOccurrenceOf (")", false, false).trim(), " ", {});
        // From "812 (a (b) c) S 700 1" the part after the last parenthesis is "S 700 1": state S,
        // parent 700.
        if (fields.size() >= 2 && fields[1] == self)
            ++(fields[0] == "Z" ? count.zombies : count.running);
    }
    return count;
}

bool noChildLeft()
{
    const auto count = countChildren();
    return count.running == 0 && count.zombies == 0;
}

/** An xdg-open first in PATH that notes each address it is given and ends, or, when it has to wait,
    ends only once release() was called. */
class FakeOpener
{
public:
    explicit FakeOpener (bool waits)
    {
        const auto base = juce::SystemStats::getEnvironmentVariable ("QUORVEL_TEST_TMP", {});
        folder = (base.isNotEmpty() ? juce::File (base) : juce::File::getSpecialLocation (juce::File::tempDirectory))
                     .getChildFile ("opener-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
        folder.createDirectory();
        const auto script = folder.getChildFile ("xdg-open");
        // The address is written before the wait, so opened() can list an opener that still runs.
        // No byte order mark is written, as the kernel needs "#!" to be the first two bytes.
        script.replaceWithText (juce::String ("#!/bin/sh\nd=$(dirname \"$0\")\necho \"$1\" >> \"$d/opened\"\n")
                                + (waits ? "while [ ! -e \"$d/release\" ]; do sleep 0.01; done\n" : ""),
                                false, false, "\n");
        script.setExecutePermission (true);
        previousPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
        // The old PATH stays behind the folder, since the script itself needs dirname and sleep.
        setenv ("PATH", (folder.getFullPathName() + ":" + previousPath).toRawUTF8(), 1);
    }

    ~FakeOpener()
    {
        // Release first, delete last: a waiting script looks for its release file in this folder
        // and would loop for ever if the folder went before it.
        release();
        setenv ("PATH", previousPath.toRawUTF8(), 1);
        test::pumpUntil (noChildLeft, 5000);
        folder.deleteRecursively();
    }

    juce::StringArray opened() const
    {
        auto lines = juce::StringArray::fromLines (folder.getChildFile ("opened").loadFileAsString());
        lines.removeEmptyStrings();
        return lines;
    }

    void release() { folder.getChildFile ("release").create(); }

private:
    juce::File folder;
    juce::String previousPath;
};

TEST (ChildReaper, EveryOpenedLinkIsReapedOnceItsOpenerEnds)
{
    ASSERT_TRUE (noChildLeft());
    FakeOpener opener (false);
    ASSERT_TRUE (openLink ("https://a.test/download.zip", false));
    ASSERT_TRUE (openLink ("https://a.test/notes", false));
    ASSERT_TRUE (openLink ("file:///tmp/manual.html", true));
    ASSERT_TRUE (test::pumpUntil ([&] { return opener.opened().size() == 3; }, 5000));
    auto opened = opener.opened(); // the openers run side by side
    opened.sort (false);
    EXPECT_EQ (opened, juce::StringArray ({ "file:///tmp/manual.html", "https://a.test/download.zip", "https://a.test/notes" }));

    EXPECT_TRUE (test::pumpUntil (noChildLeft, 5000)) << countChildren().zombies << " zombies left";
    EXPECT_EQ (ChildReaper::getInstance()->keptCount(), 0);
}

TEST (ChildReaper, FileManagersStillOpenWhenAnotherStartsOrTheLauncherGoesAreReaped)
{
    ASSERT_TRUE (noChildLeft());
    FakeOpener opener (true);
    {
        FileManagerLauncher launcher;
        ASSERT_TRUE (launcher.show (juce::File ("/tmp/first")));
        ASSERT_TRUE (launcher.show (juce::File ("/tmp/second")));
        ASSERT_TRUE (test::pumpUntil ([&] { return opener.opened().size() == 2; }, 5000));
    }
    // The sleep that a script runs is the script's child, not this process's, so two openers count
    // as exactly 2.
    EXPECT_EQ (countChildren().running, 2) << "both still open after the launcher has gone";

    opener.release();
    EXPECT_TRUE (test::pumpUntil (noChildLeft, 5000)) << countChildren().zombies << " zombies left";
}
#endif
} // namespace
} // namespace quorvel::ui
