/*
 * Reads the five bands of one EQ from their parameters, keeps the selection and writes edits back
 * as parameter gestures. Band values are not cached for editing: each edit reads the current
 * value, computes the new one and writes it. Adding and pasting share writeNewBand, which fills a
 * free slot and selects it. A drag is a session of beginMove, any number of moveSelection calls
 * and endMove, with the start values and open gestures held in between. noticeParameterChanges
 * compares parameter values with the previous call and prunes the selection.
 */
#include "ui/graph/GraphModel.h"

#include "engine/ParameterLayout.h"
#include "ui/controls/ParameterGesture.h"
#include "ui/graph/BandResponse.h"

#include <cmath>

namespace quorvel::ui
{

std::optional<BandClipboard>& bandClipboard()
{
    static std::optional<BandClipboard> clipboard;
    return clipboard;
}

GraphModel::GraphModel (juce::AudioProcessorValueTreeState& tree, const char* prefix)
{
    namespace ids = quorvel::parameterIds;
    for (int i = 0; i < 5; ++i)
    {
        // getParameter gives null for an id the tree does not have, so these pointers can be null;
        // the snapshot and the move gestures test for that.
        const auto find = [&] (const char* suffix) { return tree.getParameter (makeBandParamId (prefix, i, suffix)); };
        bands[(size_t) i] = { find (ids::bandType), find (ids::bandFrequency), find (ids::bandGain), find (ids::bandQ),
                              find (ids::bandSlope), find (ids::bandOn), find (ids::bandBypass) };
        bandParameters[(size_t) i] = { tree, prefix, i };
    }
    eqOn = tree.getParameter (eqOnParamId (prefix));
}

// A gesture that was begun has to be ended, even when the model goes away in the middle of a drag.
GraphModel::~GraphModel() { endMove(); }

//==============================================================================
EqBandSettings GraphModel::bandValues (int band) const
{
    return bandParameters[(size_t) band].settings (BandResponse::sampleRate);
}

EqStage::BandControls GraphModel::controls (int band) const { return bandParameters[(size_t) band].read(); }
bool GraphModel::isBandOn (int band) const { return controls (band).on >= 0.5f; }
bool GraphModel::isBandBypassed (int band) const { return controls (band).bypass >= 0.5f; }

BandSet GraphModel::activeBands() const
{
    BandSet s;
    for (int i = 0; i < 5; ++i)
        s.set ((size_t) i, isBandOn (i));
    return s;
}

bool GraphModel::noticeParameterChanges()
{
    // Both vectors are members, so their storage is reused from call to call. paramSnapshot starts
    // empty, which makes the first call report a change.
    std::vector<float>& snapshot = frameSnapshot;
    snapshot.clear();
    for (const auto& p : bands)
        for (const auto* param : { p.type, p.freq, p.gain, p.q, p.slope, p.on })
            snapshot.push_back (param != nullptr ? param->getValue() : 0.0f);
    snapshot.push_back (eqOn != nullptr ? eqOn->getValue() : 0.0f);
    if (snapshot == paramSnapshot)
        return false;
    paramSnapshot = snapshot;
    // A band can also be switched off from outside the graph, for example by the host, so the
    // selection is trimmed here and not only in removeBand.
    selected &= activeBands();
    return true;
}

//==============================================================================
int GraphModel::singleSelectedBand() const
{
    if (selected.count() != 1)
        return -1;
    for (int i = 0; i < 5; ++i)
        if (selected[(size_t) i])
            return isBandOn (i) ? i : -1;
    return -1;
}

// Band -1 means a spot without a band: a plain select then clears the selection, while a toggle
// leaves it as it was.
void GraphModel::select (int band, bool toggle)
{
    if (toggle)
    {
        if (band >= 0)
            selected.flip ((size_t) band);
    }
    else
    {
        selected.reset();
        if (band >= 0)
            selected.set ((size_t) band);
    }
}

void GraphModel::extendSelectionTo (int band)
{
    // The range is merged into the selection, so extending never deselects a band.
    selected |= bandRange (band, rangeAnchor (selected, band), activeBands());
}

bool GraphModel::selectNeighbour (int direction)
{
    const int next = neighbourBand (singleSelectedBand(), direction, activeBands());
    if (next < 0)
        return false;
    select (next, false);
    return true;
}

//==============================================================================
int GraphModel::firstFreeSlot() const
{
    for (int b = 0; b < 5; ++b)
        if (! isBandOn (b))
            return b;
    return -1;
}

// Each value is a gesture of its own, so the switch comes last: the slot stays off until its type,
// frequency, gain and Q are in place. Turning it on first would let the slot's old values be heard
// for a moment.
void GraphModel::writeNewBand (int slot, const EqBandSettings& band, bool bypassed)
{
    const auto& params = bands[(size_t) slot];
    writeParamGesture (params.type, (float) band.type);
    writeParamGesture (params.q, band.q);
    writeParamGesture (params.slope, (float) band.slope);
    writeParamGesture (params.freq, band.frequency);
    writeParamGesture (params.gain, band.gainDb);
    writeParamGesture (params.byp, bypassed ? 1.0f : 0.0f);
    writeParamGesture (params.on, 1.0f);
    select (slot, false);
}

int GraphModel::addBand (const EqBandSettings& band)
{
    const int slot = firstFreeSlot();
    if (slot >= 0)
        writeNewBand (slot, band, false);
    return slot;
}

void GraphModel::copyBand (int band) const { bandClipboard() = BandClipboard { bandValues (band), isBandBypassed (band) }; }

int GraphModel::pasteBand()
{
    const auto& clip = bandClipboard();
    // An empty clipboard and a full EQ both end as slot -1, and nothing is written. Unlike
    // addBand, a paste keeps the copied bypass state.
    const int slot = clip ? firstFreeSlot() : -1;
    if (slot >= 0)
        writeNewBand (slot, clip->band, clip->bypassed);
    return slot;
}

void GraphModel::toggleBypass (int band)
{
    writeParamGesture (bands[(size_t) band].byp, isBandBypassed (band) ? 0.0f : 1.0f);
}

void GraphModel::setType (int band, int type)
{
    // Read before the write, since bandValues would afterwards report the new type. Bell to High
    // Cut puts Q back to 1, whereas Bell to Tilt keeps it.
    const bool wasCut = isCutType (bandValues (band).type);
    writeParamGesture (bands[(size_t) band].type, (float) type);
    if (wasCut != isCutType (type))
        setQ (band, 1.0f);
}

void GraphModel::setQ (int band, float q)
{
    writeParamGesture (bands[(size_t) band].q, juce::jlimit (0.1f, 18.0f, q));
}

void GraphModel::cycleSlope (int band)
{
    // Slopes are numbered 0 to 8, and the remainder wraps the last one round: (8 + 1) % 9 is 0.
    writeParamGesture (bands[(size_t) band].slope, (float) ((bandValues (band).slope + 1) % 9));
}

void GraphModel::nudgeGain (int band, float db)
{
    const auto v = bandValues (band);
    if (! isCutType (v.type))
        writeParamGesture (bands[(size_t) band].gain, juce::jlimit (-18.0f, 18.0f, v.gainDb + db));
}

void GraphModel::adjustQOrSlope (int band, float wheelDelta, int steps)
{
    const auto v = bandValues (band);
    // The exponential makes equal wheel movements scale Q by equal ratios: a delta of 0.1
    // multiplies it by about 1.16, and -0.1 undoes that unless a limit was hit. A cut uses whole
    // steps instead, where a positive step lowers the slope number and the ends do not wrap.
    if (! isCutType (v.type))
        setQ (band, v.q * std::exp (1.5f * wheelDelta));
    else if (steps != 0)
        writeParamGesture (bands[(size_t) band].slope, (float) juce::jlimit (0, 8, v.slope - steps));
}

void GraphModel::resetGainOrQ (int band)
{
    if (isCutType (bandValues (band).type))
        setQ (band, 1.0f);
    else
        writeParamGesture (bands[(size_t) band].gain, 0.0f);
}

void GraphModel::removeBand (int band)
{
    writeParamGesture (bands[(size_t) band].byp, 0.0f);
    writeParamGesture (bands[(size_t) band].on, 0.0f);
    selected.reset ((size_t) band);
}

// Slots past the end of the list are switched off, so an empty list turns off every active band.
// Entries beyond the fifth are ignored.
void GraphModel::writeFittedBands (const std::vector<EqBandSettings>& fitted)
{
    for (size_t i = 0; i < bands.size(); ++i)
    {
        const auto& params = bands[i];
        if (i < fitted.size())
        {
            const auto& b = fitted[i];
            writeParamGesture (params.type, (float) b.type);
            writeParamGesture (params.freq, b.frequency);
            // Rounds to tenths of a dB: 3.14 becomes 31.4, then 31, then 3.1.
            writeParamGesture (params.gain, std::round (10.0f * b.gainDb) / 10.0f);
            writeParamGesture (params.q, b.q);
            writeParamGesture (params.slope, (float) b.slope);
            writeParamGesture (params.byp, 0.0f);
            writeParamGesture (params.on, 1.0f);
        }
        else if (isBandOn ((int) i))
        {
            writeParamGesture (params.on, 0.0f);
        }
    }
}

//==============================================================================
void GraphModel::beginMove()
{
    // Closes a move that was never ended, so that no gesture is begun twice.
    endMove();
    moveLeftItsRow = false;
    for (int b = 0; b < 5; ++b)
    {
        if (! selected[(size_t) b])
            continue;
        const auto v = bandValues (b);
        // The start level is the handle's height, which for a cut comes from its Q and not from
        // its gain.
        dragStart[(size_t) b] = { v.frequency, handleValueDb (v), v.q };
        const auto& params = bands[(size_t) b];
        for (auto* p : { params.freq, params.gain, params.q })
            if (p != nullptr)
                p->beginChangeGesture();
        gestureBands.set ((size_t) b);
    }
}

// octaves and db are totals since beginMove, not increments, because each call computes from
// dragStart. Rounding therefore does not build up over a long drag.
void GraphModel::moveSelection (float octaves, float db, bool frequencyOnly)
{
    // Only bands whose gestures are open are written, so every value lands inside a gesture.
    const auto moving = selected & gestureBands & activeBands();
    // Stays set for the rest of the move. A drag that goes up 3 dB and returns to 0 still writes
    // the level, rather than leaving the last one in place.
    moveLeftItsRow = moveLeftItsRow || (db != 0.0f && ! frequencyOnly);
    for (int b = 0; b < 5; ++b)
    {
        if (! moving[(size_t) b])
            continue;
        const auto v = draggedValues (dragStart[(size_t) b], isCutType (bandValues (b).type), { octaves, db }, frequencyOnly,
                                      moveLeftItsRow);
        const auto& params = bands[(size_t) b];
        writeParamInGesture (params.freq, v.freq);
        if (v.gainDb)
            writeParamInGesture (params.gain, *v.gainDb);
        if (v.q)
            writeParamInGesture (params.q, *v.q);
    }
}

void GraphModel::endMove()
{
    for (int b = 0; b < 5; ++b)
    {
        // Goes by the bands recorded in beginMove and not by the selection, which may have changed
        // during the drag. The null test matches the one there, so begins and ends pair up. A
        // second call finds no bands and does nothing.
        if (! gestureBands[(size_t) b])
            continue;
        const auto& params = bands[(size_t) b];
        for (auto* p : { params.freq, params.gain, params.q })
            if (p != nullptr)
                p->endChangeGesture();
    }
    gestureBands.reset();
}

} // namespace quorvel::ui
