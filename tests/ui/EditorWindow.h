#pragma once

#include "OfflineSettings.h"
#include "RealWindow.h"
#include "TemporaryHome.h"
#include "UiTestSupport.h"

#include "engine/QuorvelProcessor.h"
#include "engine/state/UserSettings.h"
#include "ui/window/QuorvelEditor.h"

#include <memory>

namespace quorvel::ui::test
{

/** A home of its own for the settings, with the update check kept offline. Where HOME does not steer
    the settings folder (Windows), the editor's own keys are cleared instead. */
struct OfflineHome : TemporaryHome
{
    OfflineHome()
    {
        keepUpdateCheckOffline();
        if (! supported())
        {
            auto settings = openUserSettings();
            for (const auto* key : { "ioOpen", "theme", "showHints" })
                settings->removeValue (key);
            settings->saveIfNeeded();
        }
    }
};

/** A fresh plug-in instance whose editor a host opens (createEditorIfNeeded) and shows in a real
    top-level window; settings, theme and animation clock belong to the fixture. Positions given to the
    window are in the editor's own (window) pixels: at() maps a child's design coordinates there. */
struct EditorWindow
{
    /** The editor's own poll; a generous allowance on top covers a loaded machine's timer jitter. */
    static constexpr int pollMs = 100;
    static constexpr int pollAllowanceMs = 80;

    ~EditorWindow() { close(); }

    QuorvelEditor& open()
    {
        close();
        // The display's own pointer would hover whatever of the window lay under it.
        juce::Desktop::setMousePosition ({ 0, 0 });
        editor.reset (dynamic_cast<QuorvelEditor*> (processor.createEditorIfNeeded()));
        window = std::make_unique<RealWindow> (*editor);
        return *editor;
    }

    void close()
    {
        window.reset();
        editor.reset();
    }

    /** Delivers messages until done holds, for at most one poll of the editor and the allowance. */
    static bool withinOnePoll (const std::function<bool()>& done) { return pumpUntil (done, pollMs + pollAllowanceMs); }
    /** Delivers messages for longer than one poll, so that a poll has surely run. */
    static void pumpPastAPoll() { RealWindow::pump (pollMs + pollAllowanceMs); }

    /** A point of a child, in its own coordinates, as a point of the editor's window. */
    juce::Point<float> at (const juce::Component& c, juce::Point<float> local) const { return editor->getLocalPoint (&c, local); }
    juce::Point<float> centreOf (const juce::Component& c) const { return at (c, c.getLocalBounds().toFloat().getCentre()); }

    /** A parameter set in its own units as a host sets it, outside any gesture. */
    void setParameter (const juce::String& id, float value)
    {
        auto* p = processor.getParameterTree().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    juce::ValueTree state() { return processor.getParameterTree().state; }

    /** The state a host would store now, as XML. */
    std::unique_ptr<juce::XmlElement> savedState()
    {
        juce::MemoryBlock blob;
        processor.getStateInformation (blob);
        return juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    }

    /** Restores the current state with one change, as a host restores a project. */
    void restoreStateWith (const juce::Identifier& property, const juce::var& value)
    {
        auto xml = savedState();
        xml->setAttribute (property, value.toString());
        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary (*xml, blob);
        processor.setStateInformation (blob.getData(), (int) blob.getSize());
    }

    static void storeSetting (const juce::String& key, const juce::var& value)
    {
        auto settings = openUserSettings();
        settings->setValue (key, value);
        settings->saveIfNeeded();
    }

    const OfflineHome home;
    // The palette is one per process: what an editor selects is undone for the tests after this one.
    const ThemeScope theme { currentTheme() };
    FakeClock clock;
    QuorvelProcessor processor;
    std::unique_ptr<QuorvelEditor> editor;
    std::unique_ptr<RealWindow> window;
};

} // namespace quorvel::ui::test
