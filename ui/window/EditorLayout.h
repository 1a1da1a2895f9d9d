#pragma once

#include "engine/dsp/ModuleOrder.h"

#include <juce_graphics/juce_graphics.h>

namespace quorvel::ui
{
/** The editor's design space: every layout works in it, and the root is scaled to the window. */
inline constexpr int designWidth = 1000;
inline constexpr int designHeight = 560;
/** What the input/output panel adds to the design width while it is open. */
inline constexpr int ioPanelWidth = 128;

/** An interface size as the main menu offers it (50, 75, 100, 125 or 150 percent); anything else,
    such as a value a host restored from elsewhere, gives 100. */
int checkedInterfaceSize (int percent) noexcept;

/** The window's size in pixels at a (checked) interface size, with or without the input/output panel. */
juce::Point<int> editorSizeFor (int percent, bool ioOpen) noexcept;

/** The root's uniform scale for a window height: height / 560, never below 0.1. */
float rootScaleFor (int editorHeight) noexcept;

/** Where every child of the editor's root lies, in root coordinates. */
struct EditorLayout
{
    juce::Rectangle<int> ioButton, menuButton, bypassButton, presetBar, intensitySlider, intensityLabel, aboutOverlay,
        updateLink, updateOverlay, ioPanel, rack, moduleScene, bypassVeil, toast;
};

/** The layout of a root width x height, the "INTENSITY" caption being captionWidth wide. */
EditorLayout layoutEditor (int width, int height, int captionWidth) noexcept;

/** The rack item that a number key selects: '1' EQ In (4), '2' to '5' the modules as they stand in
    the rack's display order, '6' EQ Out (5); -1 for any other character. */
int rackItemForKey (juce::juce_wchar character, const ModuleOrder& displayOrder) noexcept;
} // namespace quorvel::ui
