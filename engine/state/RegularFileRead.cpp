#include "engine/state/RegularFileRead.h"

#if ! JUCE_WINDOWS
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace quorvel
{
CappedRead readCapped (juce::InputStream& in, juce::int64 maxBytes, juce::MemoryBlock& data)
{
    data.reset();
    // One byte more than allowed tells a stream that is too long from one that just fits.
    const auto numRead = in.readIntoMemoryBlock (data, (juce::pointer_sized_int) (maxBytes + 1));
    return (juce::int64) numRead > maxBytes ? CappedRead::tooLarge : CappedRead::ok;
}

#if JUCE_WINDOWS
bool isRegularFile (const juce::File& file)
{
    return file.existsAsFile();
}

CappedRead readRegularFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& data)
{
    data.reset();
    if (! isRegularFile (file))
        return CappedRead::failed;
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return CappedRead::failed;
    return readCapped (in, maxBytes, data);
}
#else
bool isRegularFile (const juce::File& file)
{
    struct stat info;
    return file != juce::File() && ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

CappedRead readRegularFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& data)
{
    data.reset();
    // Checked before opening, because opening a FIFO waits for a writer and opening a device can act
    // on it; and again on what was opened, in case the name was changed between the two.
    if (! isRegularFile (file))
        return CappedRead::failed;

    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return CappedRead::failed;

    struct stat info;
    auto result = CappedRead::failed;
    if (::fstat (fd, &info) == 0 && S_ISREG (info.st_mode))
    {
        juce::MemoryOutputStream out (data, false);
        char buffer[65536];
        result = CappedRead::ok;
        for (juce::int64 total = 0;;)
        {
            const auto wanted = (size_t) juce::jmin ((juce::int64) sizeof (buffer), maxBytes + 1 - total);
            const auto got = ::read (fd, buffer, wanted);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
            {
                result = CappedRead::failed;
                break;
            }
            if (got == 0)
                break;
            out.write (buffer, (size_t) got);
            total += got;
            if (total > maxBytes)
            {
                result = CappedRead::tooLarge;
                break;
            }
        }
    }
    ::close (fd);
    if (result != CappedRead::ok)
        data.reset();
    return result;
}
#endif
} // namespace quorvel
