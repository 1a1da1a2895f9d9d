#pragma once

#include <juce_core/juce_core.h>

namespace quorvel
{
/** Limits on an archive entry's name: deeper or longer names come from no preset folder and would
    make folder creation recurse without end. */
inline constexpr int maxImportPathParts = 16;
inline constexpr int maxImportPartLength = 255;

/** True when the platform's file names follow Windows rules (drive letters, device names, streams). */
inline constexpr bool windowsFileNames =
   #if JUCE_WINDOWS
    true;
   #else
    false;
   #endif

/** The preset file that an imported file or archive entry of this name goes to: backslashes read as
    slashes, the parts kept as sub-folders of folder, the extension made ".quorvelpreset". An empty
    File when the name is refused: no parts, "..", a first part "__MACOSX", a part beginning with a
    dot, a control character, too many or too long parts, a name that would resolve outside folder,
    and with windowsRules a ':', one of <>"|?*, a trailing dot or space or a device name. */
juce::File resolveImportTarget (const juce::File& folder, const juce::String& name,
                                bool windowsRules = windowsFileNames);
} // namespace quorvel
