/*
 * Turns sizes and keys into numbers for the editor, without any state. A checked percentage gives
 * the window size, the window height gives the root's scale, and layoutEditor() places the
 * children in unscaled root units.
 */
#include "ui/window/EditorLayout.h"

#include <algorithm>

namespace quorvel::ui
{
int checkedInterfaceSize (int percent) noexcept
{
    for (const int allowed : { 50, 75, 100, 125, 150 })
        if (percent == allowed)
            return percent;
    return 100;
}

juce::Point<int> editorSizeFor (int percent, bool ioOpen) noexcept
{
    // 100 percent means a factor of 1.1: 1100 x 616 closed, and 1241 x 616 with the panel open
    // (1128 * 1.1 = 1240.8).
    const double s = checkedInterfaceSize (percent) * 1.1 / 100.0;
    return { juce::roundToInt ((designWidth + (ioOpen ? ioPanelWidth : 0)) * s), juce::roundToInt (designHeight * s) };
}

float rootScaleFor (int editorHeight) noexcept
{
    // The floor keeps the root's scale above zero even for a window of height 0.
    return std::max ((float) editorHeight / (float) designHeight, 0.1f);
}

EditorLayout layoutEditor (int width, int height, int captionWidth) noexcept
{
    // Header, status line, margins, rack and scene take their rows in that order, so a low root
    // loses the scene first. Height 560 gives h = 44, st = 24, c = 492, d = 476, rackH = 156 and
    // sceneH = 310; height 200 leaves the rack 116 and the scene 0.
    const int h = std::min (height, 44);
    const int b = std::max (h - 20, 0);
    const int st = std::min (height - h, 24);
    const int c = std::max (height - h - st, 0);
    const int d = std::max (c - 16, 0);
    const int rackH = std::min (d, 156);
    const int sceneH = (d - rackH) - std::min (d - rackH, 10);

    EditorLayout l;
    l.ioButton = { 964, 14, 24, b };
    l.menuButton = { 936, 14, 24, b };
    l.bypassButton = { 908, 14, 24, b };
    l.presetBar = { 364, 12, 272, 28 };
    // At full header height this gives y = 18, so the slider shares the centre line y = 26 with
    // the buttons and the preset bar.
    l.intensitySlider = { l.presetBar.getRight() + 32 + captionWidth, (h > 20 ? h - 36 : -16) / 2 + 14, 120, 16 };
    l.intensityLabel = { l.intensitySlider.getRight() + 6, l.intensitySlider.getY() - 3, 48, l.intensitySlider.getHeight() + 6 };
    l.aboutOverlay = l.updateOverlay = { 0, 0, width, height };
    l.updateLink = { 290, height - 5 - st + (st - 18) / 2, 420, 18 };
    l.ioPanel = { designWidth, 52, 116, height - 84 };
    l.rack = { 12, h + 8 + (d - rackH), 976, rackH };
    l.moduleScene = { 12, h + 8, 976, sceneH };
    l.bypassVeil = l.moduleScene.getUnion (l.rack);

    const auto& scene = l.moduleScene;
    const int toastWidth = std::min (scene.getWidth() - 48, 560);
    l.toast = { scene.getX() + (scene.getWidth() - toastWidth) / 2, scene.getBottom() - 38, toastWidth, 26 };
    return l;
}

int rackItemForKey (juce::juce_wchar character, const ModuleOrder& displayOrder) noexcept
{
    if (character < '1' || character > '6')
        return -1;
    const int key = (int) (character - '1');
    if (key == 0)
        return 4;
    if (key == 5)
        return 5;
    // The range check and the two returns above leave key at 1 to 4, thus indices 0 to 3: '3'
    // gives displayOrder[1].
    return displayOrder[(size_t) (key - 1)];
}
} // namespace quorvel::ui
