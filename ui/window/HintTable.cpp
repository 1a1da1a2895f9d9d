/*
 * Finds the hint text for a parameter ID in three stages: one ID whose text depends on another
 * parameter, then a table of exact IDs, then suffixes shared by the bands. The first match
 * returns, so the order of the stages decides. Nothing is remembered about the parameters, so a
 * changed saturation type shows at the next call.
 */
#include "ui/window/HintTable.h"

#include "engine/ParameterIds.h"

namespace quorvel::ui
{
namespace ids = quorvel::parameterIds;

juce::String hintFor (const juce::String& id, juce::AudioProcessorValueTreeState& tree)
{
    if (id == ids::satCharacter)
    {
        // The raw value is a float even for a choice, hence the threshold: 0 gives the
        // even-harmonics text and 1 the tape text. A tree without this parameter gives the
        // even-harmonics text too.
        const auto* type = tree.getRawParameterValue (ids::satType);
        return type != nullptr && type->load() >= 0.5f
                   ? "Character: from new tape (clean, firm) to old tape (warmer, softer, loud hits lose their edge)."
                   : "Character: more even harmonics, for a warmer, rounder tone.";
    }

    // Built once, at the first call that gets this far. Keep the texts to plain ASCII, which
    // juce::String expects when it is made from a const char*.
    static const std::pair<const char*, const char*> rows[] = {
        { ids::intensity, "Intensity: scales the main control of every module at once, down to none at 0 %." },
        { ids::inGain, "Input: level going into Quorvel." },
        { ids::outGain, "Output: level coming out of Quorvel." },
        { ids::noiseType, "Noise type: white, pink, or hiss from a cassette." },
        { ids::noiseLevel, "Level: how loud the added noise is." },
        { ids::noiseTone, "Tone: makes the noise darker or brighter." },
        { ids::noiseAttack, "Attack: softens the start of the noise, letting the hit's own attack through." },
        { ids::noiseLength, "Release: left makes the noise shorter than the hit, right longer (up to 1 s)." },
        { ids::noiseWidth, "Width: stereo width of the noise." },
        { ids::satType, "Saturation type: Tube for even, rounder harmonics; Tape for odd harmonics and a denser top end." },
        { ids::satDrive, "Drive: amount of saturation." },
        { ids::satTone, "Tone: which part of the sound saturates: up keeps the top open and bright, down softens it." },
        { ids::satMix, "Mix: blend of the dry and the saturated sound." },
        { ids::crushAmount, "Amount: how much the sound is crushed." },
        { ids::crushBalance, "Rate / Bits: from aliasing (rate) to grit and grain (bits); both in the middle." },
        { ids::crushFilter, "Filter: darkens the crushed sound to the left, thins it to the right." },
        { ids::trAttack, "Attack: sharpens or softens the start of each hit." },
        { ids::trRelease, "Release: lengthens or shortens the ring-out of each hit." },
    };
    for (const auto& [rowId, hint] : rows)
        if (id == rowId)
            return hint;

    // Band IDs differ in front and share their endings, so one line serves every band. These tests
    // stay below the table so that an exact row wins over an ending.
    if (id.endsWith (ids::bandFrequency))
        return "Frequency of the selected band.";
    if (id.endsWith (ids::bandGain))
        return "Gain of the selected band.";
    if (id.endsWith (ids::bandQ))
        return "Width of the selected band; on a cut, its resonance.";
    return {};
}

} // namespace quorvel::ui
