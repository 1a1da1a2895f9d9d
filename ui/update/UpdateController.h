#pragma once

#include "ui/update/UpdateChecker.h"
#include "ui/update/UpdateInfo.h"

#include <functional>
#include <memory>

namespace quorvel::ui
{

/** "NEW VERSION <version> AVAILABLE" for a valid update, else empty: the status line's notice. */
juce::String updateNotice (const UpdateInfo& info);

/** The editor's part of the update check, without any component: shows the cached manifest, starts
    the plug-in instance's one download, keeps the accepted update and runs the overlay's actions.
    Settings are opened afresh for each use. Message thread only. */
class UpdateController
{
public:
    /** Opens a link in the browser; file links only when allowFile is set. */
    using LinkOpener = std::function<bool (const juce::String& address, bool allowFile)>;

    explicit UpdateController (LinkOpener opener = openLink);

    /** <maker site>/plugins/quorvel/version.json */
    static juce::String builtInManifestAddress();

    /** Applies the cached manifest (removing one nested too deep to be read), then starts a download
        of the manifest address when that is https or a file and claimCheck grants this instance's
        one check. */
    void start (const std::function<bool()>& claimCheck);
    /** A reply of the check: a valid manifest is cached and applied, anything else changes nothing. */
    void handleReply (const juce::String& text);
    /** Keeps info when it offers a version newer than the running one, else clears the update; then
        offers the overlay once, unless the version is skipped or a reminder is pending. */
    void applyUpdateInfo (const UpdateInfo& info);

    /** The accepted update, or an empty record. */
    const UpdateInfo& currentInfo() const noexcept { return updateInfo; }
    /** The overlay was shown in this editor's life (by the offer or on demand). */
    void setOverlayShown() noexcept { updateOverlayShown = true; }

    /** Overlay and status-line actions, each on the update that was shown. */
    void download (const UpdateInfo& shown);
    void openNotes (const UpdateInfo& shown);
    void skip (const UpdateInfo& shown);
    void remindLater();

    /** Runs after the accepted update was set again (the status line, an open overlay). */
    std::function<void()> onInfoChanged;
    /** Runs when the overlay is offered on its own. */
    std::function<void()> showOverlay;

    static constexpr juce::int64 remindDelayMs = 86400000;

private:
    LinkOpener openWith;
    UpdateInfo updateInfo;
    bool updateOverlayShown = false;
    bool fileLinks = false;
    // Last, so that it is stopped before anything its reply handler reaches goes away.
    std::unique_ptr<UpdateChecker> updateChecker;
};

} // namespace quorvel::ui
