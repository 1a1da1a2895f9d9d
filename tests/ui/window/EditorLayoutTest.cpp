/*
 * Compares the editor's layout with a table of rectangles worked out by hand. The same table is
 * held against the pure layout function and against the children of an open editor, with the side
 * panel closed and open. The three lists share names and order, because they are compared entry by
 * entry. A separate test covers how number keys map to rack items.
 */
#include "EditorWindow.h"

#include "ui/window/EditorLayout.h"
#include "ui/look/Fonts.h"

#include <gtest/gtest.h>

namespace quorvel::ui
{
namespace
{
using R = juce::Rectangle<int>;
using test::EditorWindow;

/** The root's children by name, with the rectangle each should get in a root of the given width. */
struct Expected
{
    const char* name;
    R bounds;
};

/** Every child's place in a 560 high root, worked out by hand: header h 44, buttons 24, status 24,
    content 492, rack 156, scene 310; the intensity bar starts after the caption of width caption. */
std::vector<Expected> expectedLayout (int width, int caption)
{
    // With a caption of 41 the slider starts at 709 and the label at 709 + 126 = 835.
    const int slider = 668 + caption;
    // The header items share the centre line y = 26: 14 + 12 for the buttons, 12 + 14 for the
    // preset bar, 18 + 8 for the slider. Below, the scene ends at 52 + 310 = 362, and the rack
    // starts 10 lower and ends at 528, as do the panel and the veil. Only the two overlays follow
    // the width; the panel starts at 1000, outside the closed root.
    return {
        { "ioButton", { 964, 14, 24, 24 } },
        { "menuButton", { 936, 14, 24, 24 } },
        { "bypassButton", { 908, 14, 24, 24 } },
        { "presetBar", { 364, 12, 272, 28 } },
        { "intensitySlider", { slider, 18, 120, 16 } },
        { "intensityLabel", { slider + 126, 15, 48, 22 } },
        { "aboutOverlay", { 0, 0, width, 560 } },
        { "updateLink", { 290, 534, 420, 18 } },
        { "updateOverlay", { 0, 0, width, 560 } },
        { "ioPanel", { 1000, 52, 116, 476 } },
        { "rack", { 12, 372, 976, 156 } },
        { "moduleScene", { 12, 52, 976, 310 } },
        { "bypassVeil", { 12, 52, 976, 476 } },
        { "toast", { 220, 324, 560, 26 } },
    };
}

// Entries must stay in the order of expectedLayout, since expectSame pairs them by index.
std::vector<Expected> actualLayout (const EditorLayout& l)
{
    return {
        { "ioButton", l.ioButton }, { "menuButton", l.menuButton }, { "bypassButton", l.bypassButton },
        { "presetBar", l.presetBar }, { "intensitySlider", l.intensitySlider }, { "intensityLabel", l.intensityLabel },
        { "aboutOverlay", l.aboutOverlay }, { "updateLink", l.updateLink }, { "updateOverlay", l.updateOverlay },
        { "ioPanel", l.ioPanel }, { "rack", l.rack }, { "moduleScene", l.moduleScene }, { "bypassVeil", l.bypassVeil },
        { "toast", l.toast },
    };
}

void expectSame (const std::vector<Expected>& expected, const std::vector<Expected>& actual)
{
    // Stops before the loop, which would otherwise index past the end of a shorter list.
    ASSERT_EQ (expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_STREQ (actual[i].name, expected[i].name);
        EXPECT_EQ (actual[i].bounds, expected[i].bounds) << expected[i].name;
    }
}

// Finds the first direct child of the type, or null; used where the test does not go through a
// getter of the editor.
template <typename T>
T* childOfType (juce::Component& root)
{
    for (auto* c : root.getChildren())
        if (auto* t = dynamic_cast<T*> (c))
            return t;
    return nullptr;
}

/** What the open editor's children hold, in the names of expectedLayout. */
std::vector<Expected> editorLayout (QuorvelEditor& editor)
{
    auto& root = editor.getRoot();
    const auto* label = childOfType<ValueLabel> (root);
    const auto* overlay = childOfType<UpdateOverlay> (root);
    return {
        { "ioButton", editor.getIoButton().getBounds() },
        { "menuButton", editor.getMenuButton().getBounds() },
        { "bypassButton", editor.getBypassButton().getBounds() },
        { "presetBar", editor.getPresetBar().getBounds() },
        { "intensitySlider", editor.getIntensitySlider().getBounds() },
        { "intensityLabel", label != nullptr ? label->getBounds() : R() },
        { "aboutOverlay", editor.getAboutOverlay().getBounds() },
        { "updateLink", editor.getUpdateLink().getBounds() },
        { "updateOverlay", overlay != nullptr ? overlay->getBounds() : R() },
        { "ioPanel", editor.getIoPanel().getBounds() },
        { "rack", editor.getRack().getBounds() },
        { "moduleScene", editor.getModuleScene().getBounds() },
        { "bypassVeil", editor.getBypassVeil().getBounds() },
        { "toast", editor.getToast().getBounds() },
    };
}

//==============================================================================
TEST (EditorLayout, EveryChildHasItsPlaceWithThePanelClosedAndOpen)
{
    // 1000 is the root's width with the panel closed, 1128 with it open.
    for (const int width : { 1000, 1128 })
    {
        SCOPED_TRACE (width);
        expectSame (expectedLayout (width, 41), actualLayout (layoutEditor (width, 560, 41)));
    }
}

TEST (EditorLayout, NumberKeysNameTheRackItemsAsTheRackShowsThem)
{
    // Key 1 is always item 4 and key 6 item 5; keys 2 to 5 follow the shown order, so 2 gives
    // shown[0] = 2 and 5 gives shown[3] = 1. Anything else gives -1, even the circled digit two,
    // 0x2461.
    const ModuleOrder shown { 2, 0, 3, 1 };
    const std::pair<juce::juce_wchar, int> cases[] = {
        { '1', 4 }, { '2', 2 }, { '3', 0 }, { '4', 3 }, { '5', 1 }, { '6', 5 },
        { '0', -1 }, { '7', -1 }, { 'a', -1 }, { ' ', -1 }, { 0x2461, -1 },
    };
    for (const auto& [key, item] : cases)
        EXPECT_EQ (rackItemForKey (key, shown), item) << (int) key;
    EXPECT_EQ (rackItemForKey ('2', defaultModuleOrder), 0);
    EXPECT_EQ (rackItemForKey ('5', defaultModuleOrder), 3);
}

TEST (EditorLayout, TheOpenEditorPlacesItsChildrenByTheTableAt100PercentAndWithThePanel)
{
    EditorWindow w;
    auto& editor = w.open();
    // Measured here because the width depends on the font as the machine renders it; the fixed 41
    // above serves the pure function only.
    const int caption = juce::roundToInt (makeFont (8.5f, 1, 0.14f).getStringWidthFloat ("INTENSITY"));
    ASSERT_GT (caption, 20);
    ASSERT_EQ (editor.getWidth(), 1100);
    EXPECT_EQ (editor.getRoot().getBounds(), R (0, 0, 1000, 560));
    expectSame (expectedLayout (1000, caption), editorLayout (editor));
    EXPECT_FALSE (editor.getIoPanel().isVisible());

    w.window->click (w.centreOf (editor.getIoButton()));
    test::RealWindow::pump (20);
    // The window is 1.1 times the root: 1000 gives 1100, and 1128 gives 1240.8, rounded to 1241.
    // The root keeps its unscaled size, so the same table applies.
    ASSERT_EQ (editor.getWidth(), 1241);
    EXPECT_EQ (editor.getRoot().getBounds(), R (0, 0, 1128, 560));
    expectSame (expectedLayout (1128, caption), editorLayout (editor));
    EXPECT_TRUE (editor.getIoPanel().isVisible());
}
} // namespace
} // namespace quorvel::ui
