/*
 * Plays awkward mouse gestures on an editor in a real window: closing in the middle of a drag, an
 * order change from the host during a drag, right clicks on a switch, and presses that stay just
 * under the drag threshold. The fixture logs what the host is told, so the tests can compare
 * gesture events with parameter values, module order and selection. Mouse positions are in window
 * pixels; w.at() converts from a component's own coordinates.
 */
#include "EditorWindow.h"
#include "TestProcessor.h"

#include "engine/ParameterLayout.h"
#include "engine/state/StateIds.h"
#include "ui/graph/BandPanel.h"
#include "ui/graph/FilterGraph.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quorvel::ui
{
namespace
{
using test::EditorWindow;
using test::RealWindow;

// Module numbers, which are also the digits in the text of an order: { 3, 2, 1, 0 } reads "3210".
constexpr int noise = 0, saturation = 1;

/** An editor in a real window with the host's view of every gesture. */
struct EdgeWindow : ::testing::Test
{
    EdgeWindow() { w.processor.addListener (&log); }
    ~EdgeWindow() override
    {
        // Closing comes first so that events sent while the editor goes away still reach the log.
        // The log is declared after w and is destroyed before it, so it must be taken off the
        // processor here.
        w.close();
        w.processor.removeListener (&log);
    }

    // Counts the logged events of one kind for one parameter. Events carry the parameter's index,
    // so the id is turned into an index first; it must name an existing parameter.
    int seen (const juce::String& id, test::HostLog::Kind kind)
    {
        const int index = w.processor.getParameterTree().getParameter (id)->getParameterIndex();
        return (int) std::count_if (log.events.begin(), log.events.end(),
                                    [&] (const test::HostLog::Event& e) { return e.index == index && e.kind == kind; });
    }

    float value (const juce::String& id) { return w.processor.getParameterTree().getRawParameterValue (id)->load(); }
    // Gives -1 when the state holds no selection.
    int selected() { return (int) w.state().getProperty (stateIds::selectedModule, -1); }

    EditorWindow w;
    test::HostLog log;
};

TEST_F (EdgeWindow, ClosedWhileABandPanelsValueFieldIsDraggedEndsTheHostsGesture)
{
    auto& editor = w.open();
    editor.selectModule (4);
    const auto gainId = makeBandParamId ("in", 0, "Gain");
    const std::pair<const char*, float> band[] = { { "Type", 2.0f }, { "Freq", 1000.0f }, { "Gain", 3.0f }, { "Q", 1.0f }, { "On", 1.0f } };
    for (const auto& [suffix, v] : band)
        w.setParameter (makeBandParamId ("in", 0, suffix), v);
    auto* graph = dynamic_cast<FilterGraph*> (&editor.getModuleScene().getView (4));
    ASSERT_NE (graph, nullptr);
    graph->onFrame (1.0);
    graph->selectBand (0, false);
    RealWindow::pump (20);
    ASSERT_NE (graph->getBandPanel(), nullptr);
    auto& field = *graph->getBandPanel()->gainField;
    ASSERT_TRUE (field.isShowing());
    // Drops the events caused by setting up the band, so the counts below belong to the drag
    // alone.
    log.clear();

    const auto from = w.centreOf (field.slider);
    w.window->press (from);
    // Moves up 40 px in steps of 4 and does not release: the button is still down when the editor
    // closes.
    for (int d = 4; d <= 40; d += 4)
        w.window->moveTo (from.translated (0.0f, (float) -d));
    // These three establish that the gesture is open, with a begin and values but no end. Without
    // that, the end counted after closing would prove nothing.
    ASSERT_EQ (seen (gainId, test::HostLog::begin), 1);
    ASSERT_GT (seen (gainId, test::HostLog::value), 0);
    ASSERT_EQ (seen (gainId, test::HostLog::end), 0);
    EXPECT_GT (value (gainId), 3.0f);

    w.close();
    RealWindow::pump (30);
    // One means neither missing nor sent twice.
    EXPECT_EQ (seen (gainId, test::HostLog::end), 1) << "no gesture is left open in the host";
    EXPECT_EQ (seen (gainId, test::HostLog::begin), 1);
}

TEST_F (EdgeWindow, AnOrderFromTheHostDuringAColumnDragEndsTheDragWithoutCommittingIt)
{
    auto& rack = w.open().getRack();
    const auto from = w.at (rack.getColumn (noise), { 6.0f, 150.0f });
    w.window->press (from);
    for (int dx = 10; dx <= 150; dx += 10)
        w.window->moveTo (from.translated ((float) dx * 1.1f, 0.0f));
    ASSERT_TRUE (rack.isDragging());

    // The order changes under a drag that is still held; the rack has one poll to notice it and
    // let go.
    w.processor.setModuleOrder ({ 3, 2, 1, 0 });
    ASSERT_TRUE (EditorWindow::withinOnePoll ([&] { return ! rack.isDragging(); }));
    EXPECT_EQ (rack.getOrder(), (ModuleOrder { 3, 2, 1, 0 }));

    // The rest of the gesture moves nothing and the release commits nothing.
    for (int dx = 160; dx <= 300; dx += 20)
        w.window->moveTo (from.translated ((float) dx * 1.1f, 0.0f));
    EXPECT_FALSE (rack.isDragging());
    // 300 design pixels times 1.1 is 330, so the release falls where the last move ended.
    w.window->release (from.translated (330.0f, 0.0f));
    EditorWindow::pumpPastAPoll();
    EXPECT_EQ (formatModuleOrder (w.processor.getModuleOrder()), "3210");
    EXPECT_EQ (rack.getOrder(), (ModuleOrder { 3, 2, 1, 0 }));
    // The order is checked in the processor, the rack and the saved state, since a late commit
    // could show in one of them before the others.
    EXPECT_EQ (w.state().getProperty (stateIds::moduleOrder).toString(), "3210");
}

TEST_F (EdgeWindow, ARightClickOnAPillsSwitchOpensTheHostsMenuAndNeitherTogglesNorDrags)
{
    test::FakeHostContext host ({ "Show automation", "-", "Clear" });
    w.setParameter ("satOn", 1.0f);
    auto& editor = w.open();
    editor.setHostContext (&host);
    auto& rack = editor.getRack();
    // Read rather than assumed, so the check at the end holds whichever module the editor starts
    // with.
    const int before = selected();
    // The switch at the right end of the saturation column's pill.
    auto& column = rack.getColumn (saturation);
    const auto onSwitch = w.at (column, { (float) column.getWidth() - 20.0f, 15.0f });
    log.clear();

    w.window->rightClick (onSwitch);
    RealWindow::pump (20);
    EXPECT_EQ (host.shown, 1);
    EXPECT_EQ (host.shownFor, "satOn");
    EXPECT_EQ (value ("satOn"), 1.0f);
    EXPECT_TRUE (column.pill.getToggleState());

    // Held and moved far, the right button still moves nothing.
    w.window->press (onSwitch, juce::ModifierKeys::rightButtonModifier);
    // 80 window pixels are about 73 design pixels, far beyond the 5 that start a drag with the
    // left button.
    for (int dx = 5; dx <= 80; dx += 5)
        w.window->moveTo (onSwitch.translated ((float) dx, 0.0f));
    EXPECT_FALSE (rack.isDragging());
    w.window->release (onSwitch.translated (80.0f, 0.0f));
    RealWindow::pump (20);

    // The second right press adds one more menu, and the long move after it adds none.
    EXPECT_EQ (host.shown, 2);
    EXPECT_EQ (value ("satOn"), 1.0f);
    EXPECT_TRUE (column.pill.getToggleState());
    EXPECT_EQ (seen ("satOn", test::HostLog::begin), 0);
    EXPECT_EQ (formatModuleOrder (w.processor.getModuleOrder()), "0123");
    EXPECT_EQ (selected(), before) << "the switch does not select";
    // The host context is local to this test while the fixture closes the editor later, so the
    // pointer must be cleared first.
    editor.setHostContext (nullptr);
}

TEST_F (EdgeWindow, APressOnAColumnThatMovesLessThan5PxSelectsAndNeverDrags)
{
    auto& rack = w.open().getRack();
    // If saturation were selected already, finding it selected after the click would prove
    // nothing.
    ASSERT_NE (selected(), saturation);
    auto& column = rack.getColumn (saturation);
    const float x0 = rack.getColumnX (saturation);
    // Design pixels, as the column sees them: up to 4.9 px away, through several directions.
    const auto at = [&] (float dx, float dy) { return w.at (column, { 6.0f + dx, 150.0f + dy }); };

    w.window->press (at (0.0f, 0.0f));
    // What counts is the distance from the press, not the path: (3, 3) is about 4.2 px away, and
    // the sum of all the steps is well over 5.
    for (const auto& [dx, dy] : { std::pair { 2.0f, 0.0f }, { 4.0f, 0.0f }, { 3.0f, 3.0f }, { -4.9f, 0.0f }, { 0.0f, -4.9f } })
    {
        w.window->moveTo (at (dx, dy));
        EXPECT_FALSE (rack.isDragging()) << dx << ", " << dy;
        // The column must not follow the pointer even slightly before a drag starts.
        EXPECT_EQ (rack.getColumnX (saturation), x0);
    }
    w.window->release (at (0.0f, -4.9f));
    EXPECT_FALSE (rack.isDragging());
    EXPECT_EQ (selected(), saturation) << "it was a click";
    EXPECT_EQ (formatModuleOrder (w.processor.getModuleOrder()), "0123");

    // 5 px is a drag.
    w.window->press (at (0.0f, 0.0f));
    w.window->moveTo (at (5.5f, 0.0f));
    EXPECT_TRUE (rack.isDragging());
    w.window->release (at (5.5f, 0.0f));
}

TEST_F (EdgeWindow, APressOnAPillsSwitchThatMovesLessThan5PxIsAClickNotADrag)
{
    auto& rack = w.open().getRack();
    auto& column = rack.getColumn (saturation);
    const auto at = [&] (float dx) { return w.at (column, { (float) column.getWidth() - 20.0f + dx, 15.0f }); };
    // A button asks the display's own pointer whether it is still over it: the pointer goes along.
    const auto moveTo = [&] (juce::Point<float> p)
    {
        juce::Desktop::setMousePosition (w.editor->localPointToGlobal (p).roundToInt());
        w.window->moveTo (p);
    };
    ASSERT_EQ (value ("satOn"), 0.0f);

    // The display's pointer is put over the switch before the press, so the button finds it there
    // from the start.
    juce::Desktop::setMousePosition (w.editor->localPointToGlobal (at (0.0f)).roundToInt());
    w.window->press (at (0.0f));
    for (const float dx : { 2.0f, 4.0f, 4.9f })
        moveTo (at (dx));
    EXPECT_FALSE (rack.isDragging());
    // Still drawn as held, so the release that follows can count as a click.
    EXPECT_EQ (column.pill.getState(), juce::Button::buttonDown);
    w.window->release (at (4.9f));
    juce::Desktop::setMousePosition ({ 0, 0 });
    EXPECT_EQ (value ("satOn"), 1.0f) << "a click of the switch";
    EXPECT_EQ (formatModuleOrder (w.processor.getModuleOrder()), "0123");
}
} // namespace
} // namespace quorvel::ui
