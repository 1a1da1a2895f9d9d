#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel::ui
{
/** Item ids of the preset menu; a preset file's item is firstFile + its index in the listing. */
namespace presetMenuId
{
    enum : int
    {
        noPresets = -1,
        init = 1,
        saveAs = 2,
        showFolder = 3,
        import = 4,
        saveDefault = 5,
        resetDefault = 6,
        defaultPreset = 7,
        firstFile = 100
    };
}

/** What the preset menu shows: the preset folder, its files in listing order, the current preset name
    and the Default preset. */
struct PresetMenuContent
{
    juce::File folder;
    juce::Array<juce::File> files;
    juce::String current;
    bool hasDefault = false;
    juce::File defaultSource;
};

/** The preset menu: Init, Default when it is none of the files, the files as a tree of sub-menus that
    follows their folders (folders without presets left out), and the commands. */
juce::PopupMenu buildPresetMenu (const PresetMenuContent& content);
} // namespace quorvel::ui
