/*
 * Builds the preset menu from a listing handed in by the caller, without reading the disk or
 * acting on a choice. The files are first sorted into a tree of folders, which addFolder then
 * turns into nested sub-menus. Files are handled by their index in the listing throughout, and
 * that index becomes the item id, so the caller must resolve a result against the same list.
 */
#include "ui/presets/PresetMenu.h"

#include <algorithm>
#include <map>
#include <vector>

namespace quorvel::ui
{
namespace
{
    const juce::String defaultTag ("DEFAULT");

    // The folder tree is made from the listed files' paths rather than by walking the folder again:
    // a folder appears exactly when some preset lies below it.
    struct FolderNode
    {
        std::map<juce::String, FolderNode> folders;
        std::vector<int> files;
        bool holdsCurrent = false;
    };

    juce::StringArray folderPartsOf (const juce::File& folder, const juce::File& file)
    {
        // With the folder /p, the file /p/Bass/Deep/Sub.x gives "Bass" and "Deep"; the + 1 skips
        // the separator after /p. A file directly in the folder, or outside it, gives no parts and
        // lands at the top level.
        const auto parent = file.getParentDirectory();
        juce::StringArray parts;
        if (parent.isAChildOf (folder))
            parts.addTokens (parent.getFullPathName().substring (folder.getFullPathName().length() + 1),
                             juce::File::getSeparatorString(), {});
        parts.removeEmptyStrings();
        return parts;
    }

    FolderNode makeTree (const PresetMenuContent& content)
    {
        FolderNode root;
        for (int i = 0; i < content.files.size(); ++i)
        {
            const bool isCurrent = content.files.getReference (i).getFileNameWithoutExtension() == content.current;
            auto* node = &root;
            for (const auto& part : folderPartsOf (content.folder, content.files.getReference (i)))
            {
                node = &node->folders[part];
                // Set on every folder along the path, so that the ticks lead from the top level
                // down to the current preset.
                node->holdsCurrent = node->holdsCurrent || isCurrent;
            }
            node->files.push_back (i);
        }
        return root;
    }

    void addFileItem (juce::PopupMenu& menu, const PresetMenuContent& content, int index)
    {
        const auto& file = content.files.getReference (index);
        juce::PopupMenu::Item item (file.getFileNameWithoutExtension());
        item.itemID = presetMenuId::firstFile + index;
        // Compared by name alone, so files of the same name in different folders are all ticked.
        item.isTicked = item.text == content.current;
        if (content.hasDefault && file == content.defaultSource)
            item.shortcutKeyDescription = defaultTag;
        menu.addItem (std::move (item));
    }

    void addFolder (juce::PopupMenu& menu, const FolderNode& node, const PresetMenuContent& content)
    {
        // Pointers avoid copying whole subtrees. The map's own order is replaced by a natural one
        // that ignores case, in which "Bass 2" comes before "Bass 10".
        std::vector<const std::pair<const juce::String, FolderNode>*> folders;
        for (const auto& entry : node.folders)
            folders.push_back (&entry);
        std::stable_sort (folders.begin(), folders.end(),
                          [] (auto* a, auto* b) { return a->first.compareNatural (b->first, false) < 0; });

        for (const auto* entry : folders)
        {
            juce::PopupMenu sub;
            // The sub-menu is filled before it is added to its parent. At each level folders come
            // before files.
            addFolder (sub, entry->second, content);
            menu.addSubMenu (entry->first, sub, true, nullptr, entry->second.holdsCurrent);
        }
        for (const int index : node.files)
            addFileItem (menu, content, index);
    }
} // namespace

juce::PopupMenu buildPresetMenu (const PresetMenuContent& content)
{
    juce::PopupMenu menu;
    // Decides where the DEFAULT tag goes: on Init without a default preset, on the source's own
    // item when it is listed, otherwise on a separate Default item.
    const bool sourceListed = content.hasDefault && content.files.contains (content.defaultSource);

    juce::PopupMenu::Item init ("Init");
    init.itemID = presetMenuId::init;
    init.isTicked = content.current == "Init";
    if (! content.hasDefault)
        init.shortcutKeyDescription = defaultTag;
    menu.addItem (std::move (init));

    if (content.hasDefault && ! sourceListed)
    {
        juce::PopupMenu::Item item ("Default");
        item.itemID = presetMenuId::defaultPreset;
        item.isTicked = content.current == "Default";
        item.shortcutKeyDescription = defaultTag;
        menu.addItem (std::move (item));
    }

    menu.addSeparator();
    addFolder (menu, makeTree (content), content);
    // A disabled line, so its id is never returned as a choice.
    if (content.files.isEmpty())
        menu.addItem (presetMenuId::noPresets, "No saved presets yet", false);

    menu.addSeparator();
    menu.addItem (presetMenuId::saveAs, "Save As...");

    juce::PopupMenu options;
    options.addItem (presetMenuId::saveDefault, "Save as Default");
    // Greyed out when there is no default preset to reset.
    options.addItem (presetMenuId::resetDefault, "Reset Default to Init", content.hasDefault);
    options.addSeparator();
    options.addItem (presetMenuId::import, "Import...");
    options.addItem (presetMenuId::showFolder, "Show Preset Folder");
    menu.addSubMenu ("Options", options);
    return menu;
}
} // namespace quorvel::ui
