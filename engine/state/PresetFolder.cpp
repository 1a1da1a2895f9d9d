#include "engine/state/PresetFolder.h"

#include "engine/state/AtomicFileWrite.h"
#include "engine/state/FactoryPresets.h"
#include "engine/state/PlatformFolders.h"
#include "engine/state/StateText.h"
#include "engine/state/UserSettings.h"

#include <atomic>
#include <cstring>
#include <iterator>
#include <list>
#include <set>

namespace quorvel
{
namespace
{
    constexpr auto followLinks = juce::File::FollowSymlinks::noCycles;
    // Deeper than any preset folder; bounds a copy through links that lead back into themselves.
    constexpr int maxCopyDepth = 16;

    // Every file below folder whose name matches pattern, following links but not round in circles.
    juce::Array<juce::File> findFilesBelow (const juce::File& folder, const juce::String& pattern)
    {
        // The framework's ranged iterator also asks the system for each file's size, times and write
        // access; here only names are needed, and in a large folder those calls take most of the time.
        juce::Array<juce::File> files;
        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
        JUCE_BEGIN_IGNORE_WARNINGS_MSVC (4996)
        juce::DirectoryIterator iterator (folder, true, pattern, juce::File::findFiles, followLinks);
        while (iterator.next())
            files.add (iterator.getFile());
        JUCE_END_IGNORE_WARNINGS_MSVC
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE
        return files;
    }

    juce::File resolvedFolder (const juce::File& folder)
    {
        return folder.isSymbolicLink() ? folder.getLinkedTarget() : folder;
    }

    // The framework's directory copy follows every link; this one enters each folder once.
    bool copyFolder (const juce::File& from, const juce::File& to, std::set<juce::String>& visited, int depth)
    {
        if (depth > maxCopyDepth || ! to.createDirectory().wasOk())
            return false;

        for (const auto& file : from.findChildFiles (juce::File::findFiles, false))
            if (! file.copyFileTo (to.getChildFile (file.getFileName())))
                return false;

        for (const auto& sub : from.findChildFiles (juce::File::findDirectories, false))
        {
            if (! visited.insert (resolvedFolder (sub).getFullPathName()).second)
                continue;
            if (! copyFolder (sub, to.getChildFile (sub.getFileName()), visited, depth + 1))
                return false;
        }
        return true;
    }

    juce::File presetFolderLocation()
    {
        const auto documents = getDocumentsFolder();
        if (documents == juce::File())
            return {};
        return documents.getChildFile ("DRENIK").getChildFile ("Quorvel");
    }

    void copyOlderInstallation (const juce::File& folder)
    {
        const auto legacy = folder.getSiblingFile ("Form Wright");
        if (! folder.exists() && legacy.isDirectory())
        {
            std::set<juce::String> visited { legacy.getFullPathName(), resolvedFolder (legacy).getFullPathName() };
            copyFolder (legacy, folder, visited, 0);
        }
    }

    // Renames every *.fwpreset below folder whose *.quorvelpreset name is free. Returns the preset
    // files found, renamed ones included, when the scan also looked for them.
    juce::Array<juce::File> renameLegacyFiles (const juce::File& folder, bool listPresets)
    {
        juce::Array<juce::File> presets;
        const auto pattern = listPresets ? "*.fwpreset;*.quorvelpreset" : "*.fwpreset";
        for (const auto& file : findFilesBelow (folder, pattern))
        {
            if (! file.hasFileExtension (".fwpreset"))
            {
                presets.add (file);
                continue;
            }
            const auto target = file.withFileExtension (".quorvelpreset");
            if (! target.exists() && file.moveFileTo (target))
                presets.add (target);
        }
        return presets;
    }

    // The keys of the listing order, worked out once per file rather than once per comparison.
    struct ListingKey
    {
        juce::File file;
        bool atTop = false;
        juce::String folderPath, name;
    };

    ListingKey makeListingKey (const juce::File& folder, const juce::File& file)
    {
        const auto parent = file.getParentDirectory();
        ListingKey key { file, parent == folder, {}, file.getFileName() };
        if (key.atTop)
            key.folderPath = ".";
        else if (parent.isAChildOf (folder))
            // From the path text alone: the framework's relative path asks the file system each time.
            key.folderPath = parent.getFullPathName().substring (folder.getFullPathName().length() + 1);
        else
            key.folderPath = parent.getRelativePathFrom (folder);
        return key;
    }

    bool comesBefore (const ListingKey& a, const ListingKey& b)
    {
        if (a.atTop != b.atTop)
            return b.atTop;
        if (const int byFolder = a.folderPath.compareNatural (b.folderPath); byFolder != 0)
            return byFolder < 0;
        return a.name.compareNatural (b.name) < 0;
    }

    juce::Array<juce::File> sortPresets (const juce::File& folder, const juce::Array<juce::File>& found)
    {
        std::list<ListingKey> keys;
        for (const auto& file : found)
            keys.push_back (makeListingKey (folder, file));

        // A list's merge sort never leaves its elements, even if natural comparison were not a
        // strict order.
        keys.sort (comesBefore);

        juce::Array<juce::File> files;
        files.ensureStorageAllocated ((int) keys.size());
        for (const auto& key : keys)
            files.add (key.file);
        return files;
    }

    bool hasSameBytes (const juce::File& file, const FactoryPreset& preset)
    {
        juce::MemoryBlock content;
        return file.getSize() == (juce::int64) preset.size && file.loadFileAsData (content)
               && content.getSize() == (size_t) preset.size
               && std::memcmp (content.getData(), preset.data, (size_t) preset.size) == 0;
    }

    std::atomic<bool> factoryInstallRan { false };
} // namespace

juce::File getPresetFolder()
{
    const auto folder = presetFolderLocation();
    if (folder == juce::File())
        return {};

    copyOlderInstallation (folder);
    renameLegacyFiles (folder, false);
    installFactoryPresets (folder);
    return folder;
}

void installFactoryPresets (const juce::File& folder)
{
    // Marked first, so that a failed installation is tried again only with the next loading.
    if (factoryInstallRan.exchange (true))
        return;
    copyFactoryPresets (folder);
}

bool copyFactoryPresets (const juce::File& folder)
{
    if (folder == juce::File())
        return false;

    auto settings = openUserSettings();
    if (settings->getIntValue ("factoryPresetSet", 0) >= 2)
        return true;

    const auto factory = folder.getChildFile ("Factory");
    const auto legacyDir = folder.getChildFile ("DRENIK");
    const auto presets = getFactoryPresets();
    // A build without the six presets must not mark them as installed.
    bool ok = presets.size() == std::size (factoryPresetNames);

    for (const auto& preset : presets)
    {
        const auto target = factory.getChildFile (preset.fileName);
        const auto legacy = legacyDir.getChildFile (preset.fileName);

        if (legacy.existsAsFile() && hasSameBytes (legacy, preset))
        {
            if (target.exists())
                ok = legacy.deleteFile() && ok;
            else
                ok = factory.createDirectory().wasOk() && legacy.moveFileTo (target) && ok;
        }
        else if (! target.exists())
        {
            // An edited copy in the legacy folder stays where it is; the factory copy is written afresh.
            ok = factory.createDirectory().wasOk() && writeFileAtomically (target, preset.data, (size_t) preset.size)
                 && ok;
        }
    }

    if (legacyDir.isDirectory()
        && legacyDir.findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false).isEmpty())
        legacyDir.deleteRecursively();

    if (ok)
    {
        settings->setValue ("factoryPresetSet", 2);
        settings->save();
    }
    return ok;
}

juce::Array<juce::File> findPresets()
{
    // What getPresetFolder does, with its scan for legacy files also collecting the presets, so that
    // a large folder is walked once.
    const auto folder = presetFolderLocation();
    if (folder == juce::File())
        return {};

    copyOlderInstallation (folder);
    auto found = renameLegacyFiles (folder, true);
    if (! factoryInstallRan.load())
    {
        installFactoryPresets (folder);
        found = findFilesBelow (folder, "*.quorvelpreset");
    }
    return sortPresets (folder, found);
}

juce::Array<juce::File> findPresetsIn (const juce::File& folder)
{
    if (folder == juce::File())
        return {};
    return sortPresets (folder, findFilesBelow (folder, "*.quorvelpreset"));
}

bool comparePresetFiles (const juce::File& folder, const juce::File& a, const juce::File& b)
{
    return comesBefore (makeListingKey (folder, a), makeListingKey (folder, b));
}

bool isPresetXml (const juce::String& xmlText)
{
    // The root's tag is the tree's type: no tree needs to be built to read it.
    const auto xml = parseStateXml (xmlText);
    return xml != nullptr && (xml->getTagName() == "Quorvel" || xml->getTagName() == "Formwright");
}

juce::File getPresetFileForName (const juce::File& folder, const juce::String& name)
{
    if (folder == juce::File())
        return {};

    juce::String printable;
    for (auto c = name.getCharPointer(); ! c.isEmpty(); ++c)
        if (*c >= 32 && *c != 127)
            printable << *c;

    auto legal = juce::File::createLegalFileName (printable);
    // Leading dots would make a hidden file or name a parent; trailing dots and spaces are dropped
    // by some file systems, so the file would not carry the name it was saved under.
    legal = legal.trimCharactersAtStart (". ").trimCharactersAtEnd (". ");
    if (legal.isEmpty())
        legal = "Untitled";

    // Joined as text: the framework reads a child name that starts with '~' as a home folder.
    const juce::File file (folder.getFullPathName() + juce::File::getSeparatorString() + legal + ".quorvelpreset");
    return file.getParentDirectory() == folder ? file : juce::File();
}
} // namespace quorvel
