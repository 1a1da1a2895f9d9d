#pragma once

#include "engine/EqBandParameters.h"
#include "engine/dsp/EqBandDesign.h"
#include "ui/graph/BandEditMaths.h"
#include "ui/graph/GraphGeometry.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <optional>
#include <vector>

namespace quorvel::ui
{

/** A band copied from a graph, as any graph of the process pastes it. */
struct BandClipboard
{
    EqBandSettings band;
    bool bypassed = false;
};

/** The process-wide band clipboard, empty at start. Message thread. */
std::optional<BandClipboard>& bandClipboard();

/** One graph's five bands as plain values read from their parameters, the selection, and the edits
    that write bands back, each as host gestures. Needs no component. Message thread only. */
class GraphModel
{
public:
    GraphModel (juce::AudioProcessorValueTreeState& tree, const char* prefix);
    /** Ends the gestures of a move still under way. */
    ~GraphModel();

    /** The band as the equaliser designs it at the graph's rate. */
    EqBandSettings bandValues (int band) const;
    /** The band's raw values, which its design is made from. */
    EqStage::BandControls controls (int band) const;
    bool isBandOn (int band) const;
    bool isBandBypassed (int band) const;
    /** The bands that are on. */
    BandSet activeBands() const;
    /** The side's EQ switch, or null. */
    juce::RangedAudioParameter* eqOnParameter() const noexcept { return eqOn; }
    /** Whether a band's values or the EQ switch moved since the last call; the selection then drops the
        bands that went off. */
    bool noticeParameterChanges();

    BandSet selection() const noexcept { return selected; }
    /** The band when exactly one is selected and it is active, else -1. */
    int singleSelectedBand() const;
    /** Selects only the band, or with toggle flips it; -1 selects nothing. */
    void select (int band, bool toggle);
    /** Adds every active band between the band and the nearest selected one. */
    void extendSelectionTo (int band);
    void setSelection (BandSet bands) noexcept { selected = bands; }
    void deselectAll() noexcept { selected.reset(); }
    void selectAllActive() { selected = activeBands(); }
    /** Selects the active band next to the single selected one; whether there was one. */
    bool selectNeighbour (int direction);

    /** Writes the band into the first slot that is off and selects only it; the slot, or -1 when all five are on. */
    int addBand (const EqBandSettings& band);
    void copyBand (int band) const;
    /** Adds the clipboard's band as addBand does; the slot, or -1 when the clipboard is empty or all five are on. */
    int pasteBand();
    void toggleBypass (int band);
    /** Sets the shape; Q goes back to 1 when the band changes between cut and non-cut. */
    void setType (int band, int type);
    void setQ (int band, float q);
    void cycleSlope (int band);
    /** Moves the gain by db; cut bands have none. */
    void nudgeGain (int band, float db);
    /** Scales Q by the wheel, or for a cut band steps its slope. */
    void adjustQOrSlope (int band, float wheelDelta, int steps);
    /** The double-click reset: Q 1 for a cut band, else gain 0. */
    void resetGainOrQ (int band);
    /** Clears the bypass, switches the band off and deselects it. */
    void removeBand (int band);
    /** Writes fitted bands into the first slots, gains to 0.1 dB, and switches the other active slots off. */
    void writeFittedBands (const std::vector<EqBandSettings>& fitted);

    /** Opens the Freq, Gain and Q gestures of the selected bands and notes where they start. */
    void beginMove();
    /** Moves the bands of the open gestures from their start; see draggedValues. */
    void moveSelection (float octaves, float db, bool frequencyOnly);
    void endMove();

private:
    struct BandParams
    {
        juce::RangedAudioParameter* type = nullptr;
        juce::RangedAudioParameter* freq = nullptr;
        juce::RangedAudioParameter* gain = nullptr;
        juce::RangedAudioParameter* q = nullptr;
        juce::RangedAudioParameter* slope = nullptr;
        juce::RangedAudioParameter* on = nullptr;
        juce::RangedAudioParameter* byp = nullptr;
    };

    int firstFreeSlot() const;
    void writeNewBand (int slot, const EqBandSettings& band, bool bypassed);

    std::array<BandParams, 5> bands;
    /** The bands' raw values, which every reading of a band goes through. */
    std::array<quorvel::EqBandParameters, 5> bandParameters;
    juce::RangedAudioParameter* eqOn = nullptr;
    std::vector<float> paramSnapshot, frameSnapshot;
    BandSet selected;
    // The bands whose Freq, Gain and Q gestures a move holds open; they are the ones ended.
    BandSet gestureBands;
    std::array<DragStart, 5> dragStart;
    // Whether the move under way has had a vertical part: from then on it writes the level.
    bool moveLeftItsRow = false;

    JUCE_DECLARE_NON_COPYABLE (GraphModel)
};

} // namespace quorvel::ui
