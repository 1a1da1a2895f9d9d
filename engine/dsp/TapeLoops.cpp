/*
 * Prepares two embedded noise recordings for looped playback at a given sample rate. Each is
 * decoded, resampled as a circle so that its end still meets its start, and then scaled to a
 * common RMS level. The finished set is shared per rate through a locked cache, so fetching it may
 * block or build and does not belong on the audio thread.
 */
#include "engine/dsp/TapeLoops.h"

#include "QuorvelMedia.h"
#include "engine/dsp/SharedPerRate.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace quorvel
{
namespace
{
    constexpr double loopRate = 48000.0;
    constexpr int kernelStepsPerSample = 512;

    double sinc (double u)
    {
        // Takes the limit at zero, where the division would be 0 / 0. The test has no abs, so u
        // must not be negative.
        if (u < 1.0e-12)
            return 1.0;
        const double x = juce::MathConstants<double>::pi * u;
        return std::sin (x) / x;
    }

    // Blackman-windowed sinc sampled 512 times per input sample of distance, read by linear interpolation.
    class ResamplingKernel
    {
    public:
        // The two extra entries let at() read table[j + 1] even at a distance of exactly
        // halfWidth, which the resampler reaches when an output falls right on an input sample.
        ResamplingKernel (double cutoff, int halfWidth)
            : table ((size_t) (kernelStepsPerSample * halfWidth + 2))
        {
            const double pi = juce::MathConstants<double>::pi;
            for (size_t i = 0; i < table.size(); ++i)
            {
                const double o = (double) i / kernelStepsPerSample;
                const double window = 0.42 + 0.5 * std::cos (pi * o / halfWidth) + 0.08 * std::cos (2.0 * pi * o / halfWidth);
                // The window reaches zero at halfWidth (0.42 - 0.5 + 0.08). Multiplying by cutoff
                // offsets the wider sinc of a lower cutoff, so the level stays about the same.
                table[i] = (float) (window * cutoff * sinc (cutoff * o));
            }
        }

        double at (double distance) const noexcept
        {
            const double position = kernelStepsPerSample * std::abs (distance);
            const auto j = (size_t) position;
            return table[j] + ((double) table[j + 1] - table[j]) * (position - (double) j);
        }

    private:
        std::vector<float> table;
    };
} // namespace

TapeLoops::TapeLoops (double sampleRate)
{
    const double ratio = sampleRate / loopRate;
    loops[0] = resampleLoop (decodeFlac (QuorvelMedia::cassette_flac, QuorvelMedia::cassette_flacSize), ratio);
    loops[1] = resampleLoop (decodeFlac (QuorvelMedia::old_cassette_flac, QuorvelMedia::old_cassette_flacSize), ratio);
    normaliseLoop (loops[0]);
    normaliseLoop (loops[1]);
}

// Takes the loops as given, without resampling or normalising them.
TapeLoops::TapeLoops (std::vector<float> loopA, std::vector<float> loopB)
{
    loops[0] = std::move (loopA);
    loops[1] = std::move (loopB);
}

std::shared_ptr<const TapeLoops> TapeLoops::get (double sampleRate)
{
    return sharedPerRate<TapeLoops> (sampleRate);
}

const std::vector<float>& TapeLoops::loopFor (int noiseType) const noexcept
{
    switch (noiseType)
    {
        case 2: return loops[0];
        case 3: return loops[1];
        default: return loops[2];
    }
}

std::vector<float> decodeFlac (const void* data, int numBytes)
{
    if (data == nullptr || numBytes <= 0)
        return {};

    juce::FlacAudioFormat format;
    // The stream reads the caller's bytes without copying them, so data must outlive the reader.
    // The final true deletes the stream if no reader can be made.
    std::unique_ptr<juce::AudioFormatReader> reader (
        format.createReaderFor (new juce::MemoryInputStream (data, (size_t) numBytes, false), true));

    if (reader == nullptr || reader->lengthInSamples <= 0 || reader->numChannels == 0
        || reader->lengthInSamples > std::numeric_limits<int>::max())
        return {};

    std::vector<float> samples ((size_t) reader->lengthInSamples);
    float* const channels[] = { samples.data() };
    // One destination channel is passed, so only the first channel of the recording is kept.
    reader->read (channels, 1, 0, (int) samples.size());
    return samples;
}

std::vector<float> resampleLoop (const std::vector<float>& loop, double ratio)
{
    if (loop.empty() || std::abs (ratio - 1.0) < 1.0e-9)
        return loop;

    // A rate that is not a positive number has no output length.
    if (! (ratio > 0.0) || ! std::isfinite (ratio))
        return {};

    const auto inputLength = (int64_t) loop.size();
    // The loop needs a whole number of samples, so the step and cutoff below come from the rounded
    // length, not from ratio. With 1000 inputs and a ratio of 0.91875, 918.75 becomes 919 outputs,
    // about 1.088 inputs apart.
    const auto outputLength = (int64_t) std::round (ratio * (double) inputLength);
    if (outputLength <= 0)
        return {};

    const double cutoff = std::min ((double) outputLength / (double) inputLength, 1.0);
    // Downsampling lowers the cutoff and widens the kernel to match: a cutoff of 0.919 gives a
    // half width of 18 rather than 16.
    const int halfWidth = (int) std::ceil (16.0 / cutoff);
    const ResamplingKernel kernel (cutoff, halfWidth);

    // The loop wrapped round its own ends, so the first outputs are computed from its last inputs.
    std::vector<float> padded ((size_t) (inputLength + 2 * halfWidth));
    for (int64_t m = 0; m < (int64_t) padded.size(); ++m)
    {
        // The second modulo handles negative remainders, and loops shorter than the kernel simply
        // repeat: with 10 inputs and m - halfWidth = -16, -6 becomes 4.
        const int64_t index = ((m - halfWidth) % inputLength + inputLength) % inputLength;
        padded[(size_t) m] = loop[(size_t) index];
    }

    std::vector<float> output ((size_t) outputLength);
    const double step = (double) inputLength / (double) outputLength;

    for (int64_t h = 0; h < outputLength; ++h)
    {
        const double x = step * (double) h;
        const auto origin = (int64_t) x;
        // The sum reads from origin + 1 to origin + 2 * halfWidth in padded, which is its last
        // element when origin is the last input.
        const float* centre = padded.data() + halfWidth + origin;

        float sum = 0.0f;
        for (int k = 1 - halfWidth; k <= halfWidth; ++k)
            sum += (float) (kernel.at (x - (double) (origin + k)) * centre[k]);

        output[(size_t) h] = sum;
    }

    return output;
}

void normaliseLoop (std::vector<float>& loop)
{
    double sumOfSquares = 0.0;
    for (const float sample : loop)
        sumOfSquares += (double) sample * sample;

    // Silent and empty loops are left alone, which also avoids dividing by zero below.
    if (sumOfSquares <= 0.0)
        return;

    // Brings the RMS to about 0.577; a loop at 0.1 is multiplied by about 5.77.
    const auto factor = (float) (0.5773502691896257 / std::sqrt (sumOfSquares / (double) loop.size()));
    for (auto& sample : loop)
        sample *= factor;
}
} // namespace quorvel
