/*
 * Walks the engine's settings in one fixed order and hands a visitor each field together with a
 * light description of its parameter ID. The visitor gets the field by mutable reference, so the
 * same walk can serve reading or writing. The string is built only when the visitor calls
 * toString(), so a pass that ignores the IDs builds none. A field added to the settings stays
 * unvisited until it gets a line here.
 */
#pragma once

#include "engine/EngineSettings.h"
#include "engine/ParameterIds.h"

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

/** Calls visit (id, field) for every field of settings, with the ID of the parameter it holds. */
template <typename Visit>
void forEachParameterField (EngineSettings& settings, Visit&& visit)
{
    namespace ids = parameterIds;
    // A reference, as a copy would take the visitor's writes with it.
    auto& sound = settings.sound;

    visit (FieldId { ids::inGain }, sound.inGain);
    visit (FieldId { ids::outGain }, settings.outGain);
    visit (FieldId { ids::autoGain }, settings.autoGain);
    visit (FieldId { ids::bypass }, settings.bypass);
    visit (FieldId { ids::delta }, settings.delta);
    visit (FieldId { ids::ioLink }, settings.ioLink);

    // Captures visit by reference, so a visitor that keeps state sees both sides' calls in the
    // same object.
    const auto eq = [&visit] (const char* side, EqStage::Settings& stage)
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
    // The index pairs ID with switch, so modulePower needs at least as many entries as
    // chain.power.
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
} // namespace quorvel
