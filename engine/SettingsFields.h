#pragma once

#include "engine/EngineSettings.h"
#include "engine/ParameterIds.h"

#include <array>

namespace quorvel
{
/** A parameter ID that costs nothing until it is spelled out: a plain ID, a side's EQ switch, or a band
    parameter of a side. */
struct FieldId
{
    // Borrowed pointers: the characters must outlive this object.
    const char* text = nullptr;
    const char* side = nullptr;
    // Counted from 0; -1 marks an ID that belongs to no single band.
    int band = -1;

    juce::String toString() const
    {
        if (side == nullptr)
            return text;
        // With side set, band -1 gives side followed directly by text, while band 2 goes through
        // makeBandParamId (side, 2, text).
        return band < 0 ? juce::String (side) + text : makeBandParamId (side, band, text);
    }
};

/** Calls visit (id, field) for every field of sound (a Sound, const or not), with the ID of the
    parameter it holds; a field is a float, or a bool for a switch. */
template <typename SoundFields, typename Visit>
constexpr void forEachSoundField (SoundFields& sound, Visit&& visit)
{
    namespace ids = parameterIds;

    visit (FieldId { ids::inGain }, sound.inGain);

    const auto eq = [&visit] (const char* side, auto& stage)
    {
        visit (FieldId { ids::eqOn, side }, stage.eqOn);
        for (int b = 0; b < EqStage::numBands; ++b)
        {
            auto& band = stage.bands[(size_t) b];
            visit (FieldId { ids::bandOn, side, b }, band.on);
            visit (FieldId { ids::bandBypass, side, b }, band.bypass);
            visit (FieldId { ids::bandType, side, b }, band.type);
            visit (FieldId { ids::bandFrequency, side, b }, band.frequency);
            visit (FieldId { ids::bandGain, side, b }, band.gain);
            visit (FieldId { ids::bandQ, side, b }, band.q);
            visit (FieldId { ids::bandSlope, side, b }, band.slope);
        }
    };
    eq (ids::inputSide, sound.inputEq);
    eq (ids::outputSide, sound.outputEq);

    auto& chain = sound.chain;
    visit (FieldId { ids::intensity }, chain.intensity);
    for (size_t m = 0; m < chain.power.size(); ++m)
        visit (FieldId { ids::modulePower[m] }, chain.power[m]);

    visit (FieldId { ids::noiseType }, chain.noise.type);
    visit (FieldId { ids::noiseLevel }, chain.noise.level);
    visit (FieldId { ids::noiseTone }, chain.noise.tone);
    visit (FieldId { ids::noiseAttack }, chain.noise.attack);
    visit (FieldId { ids::noiseLength }, chain.noise.length);
    visit (FieldId { ids::noiseWidth }, chain.noise.width);

    visit (FieldId { ids::satType }, chain.saturation.type);
    visit (FieldId { ids::satDrive }, chain.saturation.drive);
    visit (FieldId { ids::satCharacter }, chain.saturation.character);
    visit (FieldId { ids::satMix }, chain.saturation.mix);
    visit (FieldId { ids::satTone }, chain.saturation.tone);

    visit (FieldId { ids::crushAmount }, chain.crusher.amount);
    visit (FieldId { ids::crushBalance }, chain.crusher.balance);
    visit (FieldId { ids::crushFilter }, chain.crusher.filter);

    visit (FieldId { ids::trAttack }, chain.transient.attack);
    visit (FieldId { ids::trRelease }, chain.transient.release);
}

/** Calls visit (id, field) for every field of settings, with the ID of the parameter it holds; a field
    is a float, or a bool for a switch. */
template <typename Visit>
void forEachParameterField (EngineSettings& settings, Visit&& visit)
{
    namespace ids = parameterIds;

    forEachSoundField (settings.sound, visit);
    visit (FieldId { ids::outGain }, settings.outGain);
    visit (FieldId { ids::autoGain }, settings.autoGain);
    visit (FieldId { ids::bypass }, settings.bypass);
    visit (FieldId { ids::delta }, settings.delta);
    visit (FieldId { ids::ioLink }, settings.ioLink);
}

namespace detail
{
    constexpr size_t countSoundFields()
    {
        EngineSettings::Sound sound;
        size_t count = 0;
        forEachSoundField (sound, [&count] (const FieldId&, auto&) { ++count; });
        return count;
    }
} // namespace detail

/** The sound's values in one array, switches as 0 or 1, for telling whether any of them moved. */
using SoundValues = std::array<float, detail::countSoundFields()>;

inline SoundValues soundValues (const EngineSettings::Sound& sound) noexcept
{
    SoundValues values {};
    size_t i = 0;
    forEachSoundField (sound, [&] (const FieldId&, const auto& field) { values[i++] = (float) field; });
    return values;
}
} // namespace quorvel
