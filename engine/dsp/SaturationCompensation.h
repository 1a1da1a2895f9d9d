#pragma once

#include <array>
#include <memory>

namespace quorvel
{
/** The saturation's loudness-compensation gains for both curve types, measured on a synthetic drum
    burst at one oversampled rate over 13 drive x 6 character x 7 tone steps. Immutable once made. */
class SaturationCompensation
{
public:
    static constexpr int driveSteps = 13;    // 0 to 36 dB in 3 dB steps
    static constexpr int characterSteps = 6; // 0 to 100 % in 20 % steps
    static constexpr int toneSteps = 7;      // -12 to +12 dB in 4 dB steps
    static constexpr int tableSize = driveSteps * characterSteps * toneSteps;
    static constexpr int burstLength = 1024;

    using Table = std::array<float, tableSize>;

    /** The shared tables for an oversampled rate, measured on the first request while any instance
        still holds them. Takes a process-wide lock; never call it on the audio thread. */
    static std::shared_ptr<const SaturationCompensation> forRate (double oversampledRate);

    /** How many measurements this process has made, for observing the sharing. */
    static int getMeasurementCount() noexcept;

    /** Measures both tables at an oversampled rate (costly). */
    explicit SaturationCompensation (double oversampledRate);

    /** The decaying, band-limited noise burst the tables are measured on, peak 0.5. */
    static std::array<float, burstLength> makeBurst (double oversampledRate);

    /** Trilinear read for type 0 Tube or 1 Tape at a drive gain, character 0..1 and tone in dB. */
    float lookup (int type, float driveGain, float character, float toneDb) const noexcept;

    /** Entry (6 drive + character) x 7 + tone. */
    const Table& getTable (int type) const noexcept { return tables[type != 0 ? 1 : 0]; }

    const double rate;

private:
    std::array<Table, 2> tables {};
};
} // namespace quorvel
