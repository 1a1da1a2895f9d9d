#pragma once

#include <juce_core/juce_core.h>

namespace quorvel::parameterIds
{
// The host-visible parameter IDs; saved sessions and presets hold them, so they never change.
inline constexpr const char* inGain = "inGain";
inline constexpr const char* outGain = "outGain";
inline constexpr const char* intensity = "intensity";
inline constexpr const char* autoGain = "autoGain";
inline constexpr const char* bypass = "bypass";
inline constexpr const char* delta = "delta";
inline constexpr const char* ioLink = "ioLink";

/** The equalisers' ID prefixes. */
inline constexpr const char* inputSide = "in";
inline constexpr const char* outputSide = "out";
/** Suffix of a side's EQ switch, after the prefix. */
inline constexpr const char* eqOn = "EqOn";
/** The band parameter suffixes in creation order. */
inline constexpr const char* bandOn = "On";
inline constexpr const char* bandBypass = "Byp";
inline constexpr const char* bandType = "Type";
inline constexpr const char* bandFrequency = "Freq";
inline constexpr const char* bandGain = "Gain";
inline constexpr const char* bandQ = "Q";
inline constexpr const char* bandSlope = "Slope";

inline constexpr const char* noiseOn = "noiseOn";
inline constexpr const char* noiseType = "noiseType";
inline constexpr const char* noiseLevel = "noiseLevel";
inline constexpr const char* noiseTone = "noiseTone";
inline constexpr const char* noiseAttack = "noiseAttack";
inline constexpr const char* noiseLength = "noiseLength";
inline constexpr const char* noiseWidth = "noiseWidth";

inline constexpr const char* satOn = "satOn";
inline constexpr const char* satType = "satType";
inline constexpr const char* satDrive = "satDrive";
inline constexpr const char* satCharacter = "satCharacter";
inline constexpr const char* satMix = "satMix";
inline constexpr const char* satTone = "satTone";

inline constexpr const char* crushOn = "crushOn";
inline constexpr const char* crushAmount = "crushAmount";
inline constexpr const char* crushBalance = "crushBalance";
inline constexpr const char* crushFilter = "crushFilter";

inline constexpr const char* trOn = "trOn";
inline constexpr const char* trAttack = "trAttack";
inline constexpr const char* trRelease = "trRelease";

/** The four modules' power switches, by module index. */
inline constexpr const char* modulePower[] = { noiseOn, satOn, crushOn, trOn };
} // namespace quorvel::parameterIds

namespace quorvel
{
/** prefix + "P" + (bandIndex + 1) + suffix, e.g. ("in", 2, "Freq") -> "inP3Freq". */
inline juce::String makeBandParamId (const char* prefix, int bandIndex, const char* suffix)
{
    return juce::String (prefix) + "P" + juce::String (bandIndex + 1) + suffix;
}

/** prefix + "EqOn". */
inline juce::String eqOnParamId (const char* prefix) { return juce::String (prefix) + parameterIds::eqOn; }

constexpr int numEqBands = 5;

/** The band parameter suffixes in creation order. */
inline constexpr const char* bandSuffixes[] = { parameterIds::bandOn,        parameterIds::bandBypass,
                                                parameterIds::bandType,      parameterIds::bandFrequency,
                                                parameterIds::bandGain,      parameterIds::bandQ,
                                                parameterIds::bandSlope };
} // namespace quorvel
