/*
 * Maps a parameter ID to its help text in three stages: the one ID whose text depends on another
 * parameter, then exact matches in a fixed table, then suffixes. The first stage that matches
 * returns, so an exact row wins over a suffix.
 */
#include "ui/HintTable.h"

namespace quorvel::ui
{

juce::String hintFor (const juce::String& id, juce::AudioProcessorValueTreeState& tree)
{
    if (id == "satCharacter")
    {
        const auto* type = tree.getRawParameterValue ("satType");
        // The raw value is split at 0.5: 0 gives the even-harmonics text and 1 the tape text. If
        // the tree has no such parameter, the pointer is null and the even-harmonics text is used.
        return type != nullptr && type->load() >= 0.5f
                   ? "Character: from new tape (clean, firm) to old tape (warmer, softer, loud hits lose their edge)."
                   : "Character: more even harmonics, for a warmer, rounder tone.";
    }

    // Built once, on the first call that gets this far; the rows only point at string literals.
    static const std::pair<const char*, const char*> rows[] = {
        { "intensity", "Intensity: scales the main control of every module at once, down to none at 0 %." },
        { "inGain", "Input: level going into Quorvel." },
        { "outGain", "Output: level coming out of Quorvel." },
        { "noiseType", "Noise type: white, pink, or hiss from a cassette." },
        { "noiseLevel", "Level: how loud the added noise is." },
        { "noiseTone", "Tone: makes the noise darker or brighter." },
        { "noiseAttack", "Attack: softens the start of the noise, letting the hit's own attack through." },
        { "noiseLength", "Release: left makes the noise shorter than the hit, right longer (up to 1 s)." },
        { "noiseWidth", "Width: stereo width of the noise." },
        { "satType", "Saturation type: Tube for even, rounder harmonics; Tape for odd harmonics and a denser top end." },
        { "satDrive", "Drive: amount of saturation." },
        { "satTone", "Tone: which part of the sound saturates: up keeps the top open and bright, down softens it." },
        { "satMix", "Mix: blend of the dry and the saturated sound." },
        { "crushAmount", "Amount: how much the sound is crushed." },
        { "crushBalance", "Rate / Bits: from aliasing (rate) to grit and grain (bits); both in the middle." },
        { "crushFilter", "Filter: darkens the crushed sound to the left, thins it to the right." },
        { "trAttack", "Attack: sharpens or softens the start of each hit." },
        { "trRelease", "Release: lengthens or shortens the ring-out of each hit." },
    };
    for (const auto& [rowId, hint] : rows)
        if (id == rowId)
            return hint;

    // The suffix tests are case-sensitive and look at nothing but the ending, so a new parameter
    // whose ID ends in Freq, Gain or Q gets a band text unless it has a row above.
    if (id.endsWith ("Freq"))
        return "Frequency of the selected band.";
    if (id.endsWith ("Gain"))
        return "Gain of the selected band.";
    if (id.endsWith ("Q"))
        return "Width of the selected band; on a cut, its resonance.";
    return {};
}

} // namespace quorvel::ui
