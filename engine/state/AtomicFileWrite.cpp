#include "engine/state/AtomicFileWrite.h"

namespace quorvel
{
bool writeFileAtomically (const juce::File& target, const void* data, size_t numBytes)
{
    if (target == juce::File() || target.isDirectory() || ! target.getParentDirectory().isDirectory())
        return false;

    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    {
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk())
            return false;

        // The stream reports a short write only through write()'s result, and a failed flush only
        // through its status, so both are checked.
        const bool written = numBytes == 0 || out.write (data, numBytes);
        out.flush();
        if (! written || out.getStatus().failed())
            return false;
    }

    if (temporary.getFile().getSize() != (juce::int64) numBytes)
        return false;

    return temporary.overwriteTargetFileWithTemporary();
}

bool writeFileAtomically (const juce::File& target, const juce::String& text)
{
    return writeFileAtomically (target, text.toRawUTF8(), text.getNumBytesAsUTF8());
}
} // namespace quorvel
