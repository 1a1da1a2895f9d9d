/*
 * Draws the preset field and carries out what its arrows and menu ask for. Stepping and the menu's
 * file items both load through loadPreset, which names the state after the file. The name is read
 * from the processor's state whenever it is needed; paint records what it drew, and a timer
 * compares that record with the present to decide on a repaint. Menus, file choosers and imports
 * answer later on the message thread, so their results reach the bar only while it still exists.
 * Messages for the user leave through report.
 */
#include "ui/presets/PresetBar.h"

#include "engine/ProcessorPresets.h"
#include "engine/QuorvelProcessor.h"
#include "engine/state/PlatformFolders.h"
#include "engine/state/PresetFolder.h"
#include "engine/state/PresetImport.h"
#include "engine/state/PresetSaving.h"
#include "engine/state/StateText.h"
#include "ui/look/Fonts.h"
#include "ui/look/Palette.h"
#include "ui/look/PopupMenus.h"
#include "ui/presets/PresetMenu.h"
#include "ui/presets/PresetStep.h"

namespace quorvel::ui
{
namespace
{
    // Full width of an arrow zone in pixels; getLeftZone and getRightZone hand out less when the
    // bar is too narrow.
    constexpr int arrowZone = 24;

    // Takes only the horizontal extent from the zone and the vertical one from h. Right and bottom
    // edges are excluded, so neighbouring zones never both match: in a 200 px bar x = 23 is left
    // and x = 24 is middle.
    bool isInside (juce::Rectangle<int> zone, juce::Point<int> p, int h)
    {
        return zone.getX() <= p.x && p.x < zone.getRight() && 0 <= p.y && p.y < h;
    }

    void drawChevron (juce::Graphics& g, juce::Rectangle<int> zone, bool pointsLeft)
    {
        const auto c = zone.toFloat().getCentre();
        // The sign turns the arrow: its tip lies at c.x - d, so 2 puts the tip left of the centre
        // and -2 puts it right.
        const float d = pointsLeft ? 2.0f : -2.0f;
        juce::Path chevron;
        chevron.startNewSubPath (c.x + d, c.y - 4.0f);
        chevron.lineTo (c.x - d, c.y);
        chevron.lineTo (c.x + d, c.y + 4.0f);
        g.strokePath (chevron, juce::PathStrokeType (1.3f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
} // namespace

juce::String currentPresetName (QuorvelProcessor& processor)
{
    return readPresetName (processor.getParameterTree().state);
}

PresetBar::PresetBar (QuorvelProcessor& p) : processor (p)
{
    setTooltip ("Presets: load and save settings.");
    // Four checks a second; timerCallback repaints only after a change.
    startTimer (250);
    // Carries over an older installation and installs the factory presets when the editor opens.
    getPresetFolder();
}

// Destroying importJob waits for its thread, so closing the bar during an import blocks until the
// work next asks whether to stop.
PresetBar::~PresetBar() = default;

juce::Rectangle<int> PresetBar::getLeftZone() const
{
    return { 0, 0, juce::jmin (getWidth(), arrowZone), getHeight() };
}

juce::Rectangle<int> PresetBar::getRightZone() const
{
    // The left zone is served first and the right one gets what remains, so the two never overlap.
    // At 200 px the left, middle and right are 24, 152 and 24 px wide; at 40 px they are 24, 0 and
    // 16.
    const int r = juce::jmin (getWidth() - getLeftZone().getWidth(), arrowZone);
    return { getWidth() - r, 0, r, getHeight() };
}

juce::Rectangle<int> PresetBar::getMiddle() const
{
    const int t = getLeftZone().getWidth();
    return { t, 0, getWidth() - t - getRightZone().getWidth(), getHeight() };
}

// Repainting on each move lets the hover colour follow the mouse at once instead of at the next
// timer tick.
void PresetBar::mouseMove (const juce::MouseEvent&) { repaint(); }
void PresetBar::mouseExit (const juce::MouseEvent&) { repaint(); }

void PresetBar::mouseDown (const juce::MouseEvent& e)
{
    // The left test comes first, so it wins where the two ranges overlap in a narrow bar.
    if (e.x < arrowZone)
        step (-1);
    else if (e.x > getWidth() - arrowZone)
        step (+1);
    else
        showMenu();
}

void PresetBar::paint (juce::Graphics& g)
{
    const auto& pal = palette();
    const float w = (float) getWidth(), h = (float) getHeight();
    const auto left = getLeftZone(), middle = getMiddle(), right = getRightZone();

    g.setColour (pal.fieldBackground);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 4.0f);
    g.setColour (pal.fieldOutline);
    // The half-pixel inset centres the 1 px outline on whole pixels; jmax keeps the size from
    // going negative in an empty bar.
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 4.0f, 1.0f);

    g.setColour (pal.fieldText.withAlpha ((juce::uint8) 0x1f));
    // Both dividers lie inside the middle zone, on its first and last pixel column.
    g.fillRect (left.getRight(), 5, 1, getHeight() - 10);
    g.fillRect (right.getX() - 1, 5, 1, getHeight() - 10);

    // Read once, so that the three colours and the recorded shownZone agree even if the mouse
    // moves during the paint.
    const int zone = hoveredZone();
    const auto zoneColour = [zone] (int z, juce::Colour normal) { return zone == z ? palette().fieldText : normal; };

    g.setColour (zoneColour (0, pal.fieldTextMuted));
    drawChevron (g, left, true);
    g.setColour (zoneColour (2, pal.fieldTextMuted));
    drawChevron (g, right, false);

    const auto name = currentPresetName (processor);
    g.setColour (zoneColour (1, pal.fieldTextSoft));
    g.setFont (makeFont (10.5f, 1, 0.14f));
    g.drawText (name.toUpperCase(),
                juce::Rectangle<int> (middle.getX() + 6, 0, juce::jmax (middle.getWidth() - 12, 0), getHeight()),
                juce::Justification::centred, true);

    // Recorded for showsCurrentState; anything new that paint draws from changing state needs a
    // record here and a comparison there, or the timer will miss its changes.
    shownName = name;
    shownZone = zone;
    painted = true;
}

int PresetBar::hoveredZone() const
{
    if (! isMouseOver())
        return -1;
    const auto mouse = getMouseXYRelative();
    const juce::Rectangle<int> zones[] = { getLeftZone(), getMiddle(), getRightZone() };
    for (int z = 0; z < 3; ++z)
        if (isInside (zones[z], mouse, getHeight()))
            return z;
    return -1;
}

bool PresetBar::showsCurrentState() const
{
    // False until the first paint, whatever the other two fields hold.
    return painted && shownName == currentPresetName (processor) && shownZone == hoveredZone();
}

void PresetBar::timerCallback()
{
    // The name follows state changes made elsewhere, such as a state restored by the host; an
    // unchanged bar costs no paint.
    if (! showsCurrentState())
        repaint();
}

void PresetBar::step (int delta)
{
    // The names are built in the order of files, so the index that stepTarget returns fits both
    // lists.
    const auto files = findPresets();
    juce::StringArray names;
    for (const auto& file : files)
        names.add (file.getFileNameWithoutExtension());

    const int target = stepTarget (names, currentPresetName (processor), delta);
    // A negative target means there is nothing to step to, and the current settings stay.
    if (target >= 0)
        loadPreset (files[target]);
}

void PresetBar::loadPreset (const juce::File& file)
{
    // The name is set only after a successful load and comes from the file's name, so a renamed
    // file shows its new name.
    if (processor.loadStateXml (readStateFile (file)))
        processor.setPresetName (file.getFileNameWithoutExtension());
    else
        report (PresetReport::error ("Could not load preset \"" + file.getFileNameWithoutExtension()
                                     + "\" (unreadable or not a Quorvel preset)"));
    repaint();
}

void PresetBar::showMenu()
{
    PresetMenuContent content;
    content.folder = getPresetFolder();
    content.files = findPresets();
    content.current = currentPresetName (processor);
    content.hasDefault = processor.hasDefaultPreset();
    if (content.hasDefault)
        content.defaultSource = processor.getDefaultSource();

    // The menu's item ids are indices into content.files. The callback keeps its own copy of that
    // list, so a choice still means the file that was shown even if the folder changes while the
    // menu is open.
    auto menu = buildPresetMenu (content);
    showPopupMenu (menu, juce::PopupMenu::Options().withTargetComponent (this).withMinimumWidth (getWidth()),
                   [safe = juce::Component::SafePointer<PresetBar> (this), files = content.files] (int result)
                   {
                       if (safe != nullptr)
                           safe->handleMenuResult (result, files);
                   });
}

void PresetBar::handleMenuResult (int result, const juce::Array<juce::File>& files)
{
    switch (result)
    {
        case presetMenuId::init:
            processor.resetToInit();
            repaint();
            return;
        case presetMenuId::defaultPreset:
            processor.loadDefaultPreset();
            repaint();
            return;
        case presetMenuId::saveAs:
            saveAs();
            return;
        case presetMenuId::import:
            importPresets();
            return;
        case presetMenuId::saveDefault:
            report (saveCurrentAsDefault (processor, files));
            repaint();
            return;
        case presetMenuId::resetDefault:
            report (resetDefaultToInit());
            return;
        case presetMenuId::showFolder:
        {
            const auto folder = getPresetFolder();
            // The folder is created first, so that the file manager has something to open; if that
            // fails, only this failure is reported.
            if (const auto failure = createPresetFolder (folder); failure.kind != PresetReport::Kind::none)
                report (failure);
            else if (! fileManager.show (folder))
                report (PresetReport::error ("Could not open the file manager at " + folder.getFullPathName()));
            return;
        }
        default:
            break;
    }

    // Item 103 is files[3]. A dismissed menu gives 0, which matches no case and stays below
    // firstFile, so nothing happens.
    if (result >= presetMenuId::firstFile)
        loadPreset (files[result - presetMenuId::firstFile]);
}

void PresetBar::saveAs()
{
    const auto folder = getPresetFolder();
    if (const auto failure = createPresetFolder (folder); failure.kind != PresetReport::Kind::none)
    {
        report (failure);
        return;
    }

    // Kept in a member because an asynchronous chooser must outlive this call; a new chooser
    // replaces the previous one.
    chooser = std::make_unique<juce::FileChooser> ("Save preset", getPresetFileForName (folder, currentPresetName (processor)),
                                                   "*.quorvelpreset");
    const int flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                      | juce::FileBrowserComponent::warnAboutOverwriting;
    chooser->launchAsync (flags, [safe = juce::Component::SafePointer<PresetBar> (this)] (const juce::FileChooser& fc)
    {
        // A cancelled chooser returns the empty File.
        const auto chosen = fc.getResult();
        if (safe == nullptr || chosen == juce::File())
            return;

        const auto file = withPresetExtension (chosen);
        if (! needsOverwriteCheck (chosen))
        {
            safe->writePreset (file);
            return;
        }

        // The chooser warned about the name it returned, not about the one the extension makes.
        const auto options = juce::MessageBoxOptions()
                                 .withIconType (juce::MessageBoxIconType::WarningIcon)
                                 .withTitle ("Save preset")
                                 .withMessage ("\"" + file.getFileName() + "\" already exists. Do you want to replace it?")
                                 .withButton ("Replace")
                                 .withButton ("Cancel")
                                 .withAssociatedComponent (safe.getComponent());
        juce::AlertWindow::showAsync (options, [safe, file] (int button)
        {
            // Button 1 is Replace; any other result leaves the existing file alone. The bar is
            // checked again because it may have gone while the question was open.
            if (safe != nullptr && button == 1)
                safe->writePreset (file);
        });
    });
}

void PresetBar::writePreset (const juce::File& file)
{
    report (savePresetAs (processor, file));
    repaint();
}

juce::File PresetBar::saveDefault (const juce::Array<juce::File>& files)
{
    return findUnchangedPresetFile (processor, files);
}

void PresetBar::importPresets()
{
    // Refuses before the chooser opens, so that nobody picks files in vain.
    if (refuseWhileImporting())
        return;

    chooser = std::make_unique<juce::FileChooser> ("Import presets (.quorvelpreset files or a .zip of them)",
                                                   getUserProfileFolder(), "*.zip;*.quorvelpreset;*.fwpreset");
    const int flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                      | juce::FileBrowserComponent::canSelectMultipleItems;
    chooser->launchAsync (flags, [safe = juce::Component::SafePointer<PresetBar> (this)] (const juce::FileChooser& fc)
    {
        // No results means that the chooser was cancelled.
        if (safe != nullptr && ! fc.getResults().isEmpty())
            safe->importFiles (fc.getResults());
    });
}

void PresetBar::importFiles (const juce::Array<juce::File>& chosen)
{
    // Checked here too, since callers can come straight to this method. Replacing a running job
    // would stop it and drop its report. The job's callback may hold a plain this because the job
    // calls it only while the bar exists.
    if (refuseWhileImporting())
        return;

    // Thousands of files take the system seconds to create: the import runs on a thread of its own.
    importJob = std::make_unique<PresetImportJob> (getPresetFolder(), chosen, *this,
                                                   [this] (const PresetReport& r) { importEnded (r); });
}

bool PresetBar::refuseWhileImporting()
{
    // The pointer itself is the running flag: it stays set until importEnded has received the
    // report, even if the thread has already finished.
    if (importJob == nullptr)
        return false;
    report (PresetReport::notice ("An import is still running: its report follows when it ends"));
    return true;
}

void PresetBar::importEnded (const PresetReport& r)
{
    // Cleared before reporting, so that a sink that starts another import is not refused. The
    // report r belongs to the posted message, not to the job, and outlives this reset.
    importJob.reset();
    report (r);
    repaint();
}

void PresetBar::report (const PresetReport& r)
{
    // Only errors go to onError. A report of kind none picks onNotice here but is stopped by the
    // next test.
    const auto& sink = r.kind == PresetReport::Kind::error ? onError : onNotice;
    if (r.kind != PresetReport::Kind::none && sink)
        sink (r.text);
}
} // namespace quorvel::ui
