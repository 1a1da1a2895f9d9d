/*
 * Turns a version manifest into an update notice and a one-time overlay offer. Both the cached
 * manifest and a downloaded reply pass through applyUpdateInfo, so the same version, skip and
 * reminder checks hold for each. The link rule that start derives from the manifest address
 * governs parsing and later link opening, so start must run first.
 */
#include "ui/update/UpdateController.h"

#include "engine/state/UserSettings.h"
#include "ui/update/MakerSite.h"

namespace quorvel::ui
{

juce::String updateNotice (const UpdateInfo& info)
{
    return info.isValid() ? "NEW VERSION " + info.version + " AVAILABLE" : juce::String();
}

UpdateController::UpdateController (LinkOpener opener) : openWith (std::move (opener)) {}

juce::String UpdateController::builtInManifestAddress()
{
    return juce::String (makerSiteOrigin) + "/plugins/" + "quorvel" + "/version.json";
}

void UpdateController::start (const std::function<bool()>& claimCheck)
{
    const auto settings = openUserSettings();
    const auto address = settings->containsKey ("updateManifestUrl") ? settings->getValue ("updateManifestUrl").trim()
                                                                      : builtInManifestAddress();
    // A hand-set file manifest may point at local files; a web one never may.
    fileLinks = isFileAddress (address);
    const auto cached = settings->getValue ("updateCache");
    if (jsonNestsDeeperThan (cached, maxManifestDepth))
    {
        // Kept by a build with a weaker guard: never read again.
        settings->removeValue ("updateCache");
        settings->save();
    }
    applyUpdateInfo (UpdateInfo::parse (cached, fileLinks));

    // The claim is asked for last, so an address that is refused does not use it up.
    if (! (isSecureWebAddress (address) || fileLinks) || claimCheck == nullptr || ! claimCheck())
        return;

    updateChecker = std::make_unique<UpdateChecker> (address, [this] (const juce::String& text) { handleReply (text); });
}

void UpdateController::handleReply (const juce::String& text)
{
    const auto info = UpdateInfo::parse (text, fileLinks);
    if (! info.isValid())
        return;

    {
        // The inner scope releases these settings before applyUpdateInfo opens its own.
        const auto settings = openUserSettings();
        settings->setValue ("updateCache", text);
        settings->save();
    }
    applyUpdateInfo (info);
}

void UpdateController::applyUpdateInfo (const UpdateInfo& info)
{
    // Parts compare as numbers: with 1.9.3 running, 1.10.0 is kept because 10 > 9, while 1.9.3
    // compares equal and clears the update.
    updateInfo = info.isValid() && compareVersions (info.version, QUORVEL_VERSION_STRING) > 0 ? info : UpdateInfo();
    if (onInfoChanged != nullptr)
        onInfoChanged();

    if (! updateInfo.isValid() || updateOverlayShown)
        return;

    const auto settings = openUserSettings();
    // A skip matches the exact version text, so a later version is offered again. A missing
    // reminder reads as 0, which has long passed.
    if (settings->getValue ("updateSkipped") == updateInfo.version
        || juce::Time::currentTimeMillis() < settings->getValue ("updateRemindAfter", "0").getLargeIntValue())
        return;

    // Set before the callback, so a nested call cannot offer twice.
    updateOverlayShown = true;
    if (showOverlay != nullptr)
        showOverlay();
}

void UpdateController::download (const UpdateInfo& shown)
{
    openWith (shown.downloadUrl, fileLinks);
}

void UpdateController::openNotes (const UpdateInfo& shown)
{
    if (shown.changelogUrl.isNotEmpty())
        openWith (shown.changelogUrl, fileLinks);
}

void UpdateController::skip (const UpdateInfo& shown)
{
    const auto settings = openUserSettings();
    settings->setValue ("updateSkipped", shown.version);
    settings->save();
}

void UpdateController::remindLater()
{
    const auto settings = openUserSettings();
    // Stores the end of the delay, 24 hours from now, which holds back the offer for any version.
    settings->setValue ("updateRemindAfter", juce::Time::currentTimeMillis() + remindDelayMs);
    settings->save();
}

} // namespace quorvel::ui
