#include "engine/dsp/NoiseModule.h"

#include <algorithm>
#include <iterator>

namespace quorvel
{
namespace
{
    // Scales the sum of the twelve rows and one white value to about the loudness of the white noise.
    constexpr float pinkScale = 0.2773501f;
} // namespace

void NoiseModule::Generator::prepare (uint32_t newState, float newPhase, std::shared_ptr<const TapeLoops> newLoops)
{
    state = newState == 0 ? 1u : newState;
    phase = newPhase;
    loops = std::move (newLoops);
    reset();
}

void NoiseModule::Generator::reset() noexcept
{
    std::fill (std::begin (rows), std::end (rows), 0.0f);
    rowSum = 0.0f;
    counter = 0;
    position = 0;
    started = false;
}

float NoiseModule::Generator::next (int type) noexcept
{
    switch (type)
    {
        case 0: return white();
        case 1: return pink();
        default: return tape (type);
    }
}

float NoiseModule::Generator::white() noexcept
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return (float) (int32_t) state * (1.0f / 2147483648.0f);
}

float NoiseModule::Generator::pink() noexcept
{
    counter = (counter + 1) & 4095;
    if (counter != 0)
    {
        // Row r changes every 2^(r + 1) samples, so each row covers one octave.
        int row = 0;
        while (((counter >> row) & 1) == 0)
            ++row;

        rowSum -= rows[row];
        rows[row] = white();
        rowSum += rows[row];
    }
    return (white() + rowSum) * pinkScale;
}

float NoiseModule::Generator::tape (int type) noexcept
{
    if (loops == nullptr)
        return 0.0f;

    const auto& loop = loops->loopFor (type);
    const auto length = (uint64_t) loop.size();
    // A loop that could not be decoded plays silence.
    if (length == 0)
        return 0.0f;

    if (! started)
    {
        position = (uint64_t) ((double) length * (double) phase) % length;
        started = true;
    }

    const uint64_t index = position >= length ? 0 : position;
    position = index + 1;
    return loop[(size_t) index];
}
} // namespace quorvel
