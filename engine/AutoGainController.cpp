#include "engine/AutoGainController.h"

#include "engine/dsp/GainMath.h"

#include <algorithm>
#include <cmath>

namespace quorvel
{
void AutoGainController::prepare (double sampleRate, float hitLevel, float hitLength, bool offline) noexcept
{
    holdLength = (int) (sampleRate * 0.1);
    stretchLength = std::max (1, (int) (sampleRate * offlineStretchSeconds));
    sinceMeasurement = stretchLength;
    waiting = false;
    lastSentLevel = hitLevel;
    lastSentLength = hitLength;
    lastOffline = offline;
    awaiting = levelSent = false;
    answerHold = 0;
}

bool AutoGainController::update (const Block& block) noexcept
{
    // A bounce starts with a measurement; the count stops at the stretch, so it cannot overflow.
    if (! block.offline)
        sinceMeasurement = stretchLength;
    else
        sinceMeasurement = std::min (stretchLength, sinceMeasurement + block.numSamples);

    // Runs in every block, so that switching Auto Gain on again is seen as a change.
    if (! block.enabled)
    {
        wasEnabled = false;
        return false;
    }

    bool changed = ! wasEnabled;
    wasEnabled = true;

    for (size_t i = 0; i < block.sound.size(); ++i)
    {
        if (block.sound[i] != lastSound[i])
        {
            changed = true;
            lastSound[i] = block.sound[i];
        }
    }

    if (block.order != lastOrder)
    {
        changed = true;
        lastOrder = block.order;
    }

    // The other side's model did not see what was asked before the switch.
    if (block.offline != lastOffline)
    {
        changed = true;
        lastOffline = block.offline;
    }

    answerHold = std::max (0, answerHold - block.numSamples);

    const float levelDb = decibelsFromGain (block.hitLevel / lastSentLevel);
    const bool levelChanged = std::abs (levelDb) > 1.5f || std::abs (block.hitLength / lastSentLength - 1.0f) > 0.15f;

    if (changed || levelChanged)
        noteRequest (changed, levelChanged, levelDb, block);

    if (! waiting)
        return false;
    if (block.offline)
    {
        // The newest settings once the stretch since the last measurement is over.
        if (sinceMeasurement < stretchLength)
            return false;
        sinceMeasurement = 0;
    }
    waiting = false;
    return true;
}

void AutoGainController::noteRequest (bool changed, bool levelChanged, float levelDb, const Block& block) noexcept
{
    ticket = (int) ((unsigned) ticket + 1u);
    waiting = true;

    // Small drifts of the hits glide slowly; everything else is awaited with the fast glide.
    if (changed || ! levelSent || std::abs (levelDb) > 6.0f)
    {
        awaitedTicket = ticket;
        awaiting = true;
    }
    levelSent = levelSent || levelChanged;
    lastSentLevel = block.hitLevel;
    lastSentLength = block.hitLength;
}

bool AutoGainController::followsFast (int answeredTicket) noexcept
{
    // A signed difference, so that the tickets may wrap.
    if (awaiting && (int) ((unsigned) answeredTicket - (unsigned) awaitedTicket) >= 0)
    {
        awaiting = false;
        answerHold = holdLength;
    }
    return awaiting || answerHold > 0;
}
} // namespace quorvel
