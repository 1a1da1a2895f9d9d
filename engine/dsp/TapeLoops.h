#pragma once

#include <memory>
#include <vector>

namespace quorvel
{
/** The two tape-hiss loops of the "Cassette" and "Old Cassette" noise types, decoded from the embedded
    recordings, resampled to one sample rate and normalised to the loudness of white noise. Immutable once
    built, so any number of audio threads read it without locks. */
class TapeLoops
{
public:
    /** Builds both loops from the embedded recordings for this sample rate. */
    explicit TapeLoops (double sampleRate);
    /** Holds the given loops as they are. */
    TapeLoops (std::vector<float> loopA, std::vector<float> loopB);

    /** The process-wide object for this exact rate, built on a miss; blocks while another thread builds. */
    static std::shared_ptr<const TapeLoops> get (double sampleRate);

    /** Type 2 plays loop A, type 3 loop B; any other type gets an empty list. */
    const std::vector<float>& loopFor (int noiseType) const noexcept;

private:
    std::vector<float> loops[3];
};

/** All samples of the first channel of a FLAC stream in memory; empty when it cannot be opened. */
std::vector<float> decodeFlac (const void* data, int numBytes);

/** The loop resampled by ratio with a windowed-sinc filter, treating the loop as periodic so that its end
    joins its start. Returns a copy when the ratio is 1. */
std::vector<float> resampleLoop (const std::vector<float>& loop, double ratio);

/** Scales the loop in place to an RMS of 1/sqrt(3), that of uniform white noise; a silent loop is left alone. */
void normaliseLoop (std::vector<float>& loop);
} // namespace quorvel
