/*
 * Opens the typed entry of the intensity slider by a double click and closes it by Return, by a
 * click elsewhere or by a loss of focus. Each way is tried first with the text untouched, then
 * with a new number typed. The parameter value and the host's event log together show whether
 * something was committed.
 */
#include "EditorWindow.h"
#include "TestProcessor.h"

#include "ui/controls/ValueLabel.h"

#include <gtest/gtest.h>

#include <functional>

namespace quorvel::ui
{
namespace
{
using test::EditorWindow;

ValueLabel* intensityLabelOf (QuorvelEditor& editor)
{
    for (auto* c : editor.getRoot().getChildren())
        if (auto* label = dynamic_cast<ValueLabel*> (c))
            return label;
    return nullptr;
}

TEST (EditorValueEntry, ClosingTheIntensityEntryUntouchedCommitsNothingAndTypedTextOnce)
{
    EditorWindow w;
    test::HostLog log;
    w.processor.addListener (&log);
    auto& editor = w.open();
    auto* label = intensityLabelOf (editor);
    ASSERT_NE (label, nullptr);
    const auto bar = w.centreOf (editor.getIntensitySlider());
    const auto header = w.at (editor.getRoot(), { 300.0f, 4.0f });
    const auto intensity = [&] { return w.processor.getParameterTree().getRawParameterValue ("intensity")->load(); };

    struct Case
    {
        const char* name;
        std::function<void()> close;
    } cases[] = {
        { "Return", [&] { w.window->key (juce::KeyPress (juce::KeyPress::returnKey)); } },
        { "a click away", [&] { w.window->click (header); } },
        { "a loss of focus", [&] { w.window->peer().handleFocusLoss(); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A value with a fraction: if the untouched text were written back rounded, 87.4 would
        // come out as 87.
        w.setParameter ("intensity", 87.4f);
        EditorWindow::pumpPastAPoll();
        w.window->doubleClick (bar);
        ASSERT_TRUE (label->isBeingEdited());
        // Cleared with the box already open, so that the log holds only what the closing causes.
        log.clear();
        c.close();
        test::RealWindow::pump (20);
        EXPECT_FALSE (label->isBeingEdited());
        EXPECT_FALSE (label->isVisible());
        EXPECT_FLOAT_EQ (intensity(), 87.4f);
        EXPECT_EQ (log.sequence(), "") << "untouched";

        w.window->doubleClick (bar);
        ASSERT_TRUE (label->isBeingEdited());
        log.clear();
        // The keys go in without clearing the box first; 40 as the result shows that they replace
        // the old text rather than extend it.
        for (const auto k : juce::String ("40"))
            w.window->key (juce::KeyPress ((int) k, {}, k));
        c.close();
        test::RealWindow::pump (20);
        EXPECT_FALSE (label->isBeingEdited());
        EXPECT_FLOAT_EQ (intensity(), 40.0f);
        EXPECT_EQ (log.sequence(), "begin value end") << "typed";
    }
    w.close();
    w.processor.removeListener (&log);
}

} // namespace
} // namespace quorvel::ui
