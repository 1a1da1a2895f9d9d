// Photographs the whole editor in a real window on the display, in both themes, at every interface
// size and on every scene, plus a bypassed, an I/O-panel and a main-menu shot per theme, into PNG
// files, and prints how long painting the editor takes.
//
//     quorvel_screenshots <folder>

#include "EditorSnapshot.h"
#include "HitFeed.h"
#include "PngFile.h"
#include "RealWindow.h"
#include "TemporaryHome.h"
#include "UiTestSupport.h"
#include "engine/ParameterIds.h"
#include "engine/QuorvelProcessor.h"
#include "engine/state/FactoryPresets.h"
#include "engine/state/UserSettings.h"
#include "ui/window/EditorLayout.h"
#include "ui/look/Palette.h"
#include "ui/window/QuorvelEditor.h"

#include <cstdio>
#include <memory>

namespace
{
using quorvel::ui::test::RealWindow;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
/** Audio played before each shot, so that the scopes have something to show. */
constexpr double feedSeconds = 0.4;
/** A level scope shows one bar, at the free-running 120 beats per minute in 4/4. */
constexpr double barSeconds = 2.0;
/** Past the editor's 100 ms poll and the veil's 0.22 s fade. */
constexpr double bypassSettleSeconds = 0.5;

const int interfaceSizes[] = { 50, 75, 100, 125, 150 };

struct RackItem
{
    const char* fileName;
    double feedSeconds;
};
/** By rack item index. */
const RackItem rackItems[] = { { "noise", barSeconds },   { "saturation", feedSeconds }, { "crusher", feedSeconds },
                               { "transient", barSeconds }, { "eq-in", feedSeconds },     { "eq-out", feedSeconds } };

void storeSetting (const juce::String& key, const juce::var& value)
{
    auto settings = quorvel::openUserSettings();
    settings->setValue (key, value);
    settings->save();
}

/** Photographs the editor of one theme: every size and scene, then the three extra shots at 100 %. */
class ThemeShots
{
public:
    ThemeShots (QuorvelEditor& e, screenshots::HitFeed& f, const juce::File& out, const juce::String& themePrefix)
        : editor (e), feed (f), folder (out), prefix (themePrefix), window (e)
    {
    }

    int run()
    {
        if (! window.isShowing())
        {
            std::printf ("  %s: the editor's window is not on the display\n", prefix.toRawUTF8());
            return 1;
        }

        for (const int size : interfaceSizes)
        {
            editor.setInterfaceSize (size);
            RealWindow::pump (50);
            for (juce::juce_wchar key = '1'; key <= '6'; ++key)
            {
                const int item = quorvel::ui::rackItemForKey (key, editor.getRack().getOrder());
                const bool selected = pressSelects (key, item);
                feed.play (rackItems[item].feedSeconds);
                take (juce::String (size) + "-" + rackItems[item].fileName, size, false, selected);
            }
        }

        editor.setInterfaceSize (100);
        pressSelects ('2', quorvel::ui::rackItemForKey ('2', editor.getRack().getOrder()));
        shootBypassed();
        shootIoPanel();
        shootMainMenu();
        return failures;
    }

private:
    /** Presses a number key as the window gets it; true when the scene shows item afterwards. */
    bool pressSelects (juce::juce_wchar key, int item)
    {
        window.key (juce::KeyPress (key, juce::ModifierKeys(), key));
        return editor.getModuleScene().getCurrent() == item;
    }

    void shootBypassed()
    {
        auto* parameter = processorTree().getParameter (quorvel::parameterIds::bypass);
        parameter->setValueNotifyingHost (1.0f);
        feed.play (bypassSettleSeconds);
        take ("100-bypassed", 100, false, editor.getBypassVeil().fade.value == 1.0f);
        parameter->setValueNotifyingHost (0.0f);
        feed.play (bypassSettleSeconds);
    }

    void shootIoPanel()
    {
        window.click (centreOf (editor.getIoButton()));
        feed.play (feedSeconds);
        take ("100-io", 100, true, editor.getIoPanel().isVisible());
        window.click (centreOf (editor.getIoButton()));
        feed.play (0.1);
    }

    void shootMainMenu()
    {
        window.click (centreOf (editor.getMenuButton()));
        const bool open = quorvel::ui::test::pumpUntil ([] { return ! screenshots::openMenuWindows().isEmpty(); }, 2000);
        // Past the menu's own first paint.
        RealWindow::pump (100);
        take ("100-menu", 100, false, open);
        juce::PopupMenu::dismissAllActiveMenus();
        quorvel::ui::test::pumpUntil ([] { return screenshots::openMenuWindows().isEmpty(); }, 2000);
    }

    /** Paints the editor and writes the shot; setUp is false when the scene could not be reached. */
    void take (const juce::String& name, int size, bool ioOpen, bool setUp)
    {
        const auto fileName = prefix + name + ".png";
        auto shot = screenshots::paintTimed (editor);
        shot.image = screenshots::withOpenMenus (shot.image, editor);

        const auto expected = quorvel::ui::editorSizeFor (size, ioOpen);
        juce::String problem;
        if (! shot.image.isValid() || shot.image.getWidth() == 0 || shot.image.getHeight() == 0)
            problem = "empty image";
        else if (! writePng (shot.image, folder.getChildFile (fileName)))
            problem = "cannot be written";
        else if (! setUp)
            problem = "the scene could not be set up";
        else if (shot.image.getBounds().getBottomRight() != expected)
            problem = "the size is not " + juce::String (expected.x) + " x " + juce::String (expected.y);

        std::printf ("  %-30s %4d x %-4d %7.2f ms%s\n", fileName.toRawUTF8(), shot.image.getWidth(), shot.image.getHeight(),
                     shot.paintMs, problem.isEmpty() ? "" : (" FAILED: " + problem).toRawUTF8());
        if (problem.isNotEmpty())
            ++failures;
    }

    juce::Point<float> centreOf (juce::Component& c) const
    {
        return editor.getLocalArea (&c, c.getLocalBounds()).toFloat().getCentre();
    }

    juce::AudioProcessorValueTreeState& processorTree() const
    {
        return static_cast<QuorvelProcessor&> (*editor.getAudioProcessor()).getParameterTree();
    }

    QuorvelEditor& editor;
    screenshots::HitFeed& feed;
    juce::File folder;
    juce::String prefix;
    RealWindow window;
    int failures = 0;
};

int photographTheme (QuorvelProcessor& processor, screenshots::HitFeed& feed, const juce::File& folder, int theme)
{
    const auto name = quorvel::ui::themeName (theme);
    std::printf ("%s theme: paint time of the whole editor (median of 3)\n", name.toRawUTF8());
    storeSetting ("theme", name);

    std::unique_ptr<juce::AudioProcessorEditor> owned (processor.createEditorIfNeeded());
    int failures = 0;
    if (auto* editor = dynamic_cast<QuorvelEditor*> (owned.get()))
        failures = ThemeShots (*editor, feed, folder, name.toLowerCase() + "-").run();
    else
    {
        std::printf ("  FAILED: the processor made no editor of its own\n");
        failures = 1;
    }

    if (owned != nullptr)
        processor.editorBeingDeleted (owned.get());
    return failures;
}

int run (const juce::File& folder)
{
    if (! folder.createDirectory())
    {
        std::fprintf (stderr, "Cannot create %s\n", folder.getFullPathName().toRawUTF8());
        return 1;
    }

    // Settings and presets in a home of their own, and no editor reaches the network.
    const TemporaryHome home;
    storeSetting ("updateManifestUrl", "");

    QuorvelProcessor processor;
    // A factory preset with every module on, so that each scene has something to show.
    if (const auto presets = quorvel::getFactoryPresets(); ! presets.empty())
        processor.loadStateXml (juce::String::fromUTF8 (presets.front().data, presets.front().size));
    processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    screenshots::HitFeed feed (processor, sampleRate, blockSize);

    int failures = 0;
    for (const int theme : { 0, 1 })
        failures += photographTheme (processor, feed, folder, theme);
    processor.releaseResources();

    std::printf ("%s: PNG files in %s\n", failures == 0 ? "All shots written" : (juce::String (failures) + " shots FAILED").toRawUTF8(),
                 folder.getFullPathName().toRawUTF8());
    return failures == 0 ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "Usage: %s <folder>\n", argv[0]);
        return 2;
    }

    // As in the tests: without an application object the framework installs no X error handler.
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    const juce::ScopedJuceInitialiser_GUI framework;

    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    if (display == nullptr)
    {
        std::fprintf (stderr, "No display: run it under xvfb-run\n");
        return 1;
    }
    // The pointer starts in the middle of the screen, where it would hover a control and show its hint.
    juce::Desktop::setMousePosition (display->totalArea.getBottomRight() - juce::Point<int> (1, 1));
    return run (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
}
