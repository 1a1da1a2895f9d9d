#pragma once

#include "engine/SettingsFields.h"
#include "engine/dsp/ModuleOrder.h"

namespace quorvel
{
/** Decides, block by block, when Auto Gain's loudness model is to measure again, and whether the model
    gain is to be followed with the fast glide. Pure logic over numbers: the processor asks the model
    and reports its answers.

    A change of any sound setting, of the run order, of the render mode, or Auto Gain coming on, is
    awaited with the fast glide (and 100 ms after the answer); a drift of the hits of more than
    1.5 dB or 15 % is measured too, but only a first drift or a jump of more than 6 dB is awaited.

    Offline, where each measurement runs on the audio thread, at most one is asked for per stretch of
    audio (counted in samples, so that renders repeat exactly): what changes within a stretch is
    measured at its end, on the newest settings. */
class AutoGainController
{
public:
    /** What one block shows the controller. */
    struct Block
    {
        bool enabled = false;
        SoundValues sound {};
        ModuleOrder order = defaultModuleOrder;
        bool offline = false;
        /** The analysis' hit level (linear) and spacing in seconds. */
        float hitLevel = 0.5f;
        float hitLength = 0.125f;
        int numSamples = 0;
    };

    /** Forgets what was awaited, taking the hits last asked about, the render mode and the rate. */
    void prepare (double sampleRate, float hitLevel, float hitLength, bool offline) noexcept;

    /** Looks at one block; true when the model is to measure the block's settings as getTicket(). */
    bool update (const Block& block) noexcept;
    /** Offline, the least audio between two measurements. */
    static constexpr double offlineStretchSeconds = 0.5;
    /** The ticket of the newest request. */
    int getTicket() const noexcept { return ticket; }

    /** Takes the newest ticket the model has answered, after update in a block where Auto Gain is on;
        true while the model gain is to be followed with the fast glide. */
    bool followsFast (int answeredTicket) noexcept;

private:
    void noteRequest (bool changed, bool levelChanged, float levelDb, const Block& block) noexcept;

    SoundValues lastSound {};
    ModuleOrder lastOrder {};
    bool lastOffline = false;
    bool wasEnabled = false;

    float lastSentLevel = 0.5f;
    float lastSentLength = 0.125f;
    bool levelSent = false;

    int ticket = 0;
    int awaitedTicket = 0;
    bool awaiting = false;
    int answerHold = 0;
    int holdLength = 4410;

    // Offline: samples since the last measurement, and whether a request waits for the stretch to end.
    int stretchLength = 22050;
    int sinceMeasurement = 22050;
    bool waiting = false;
};
} // namespace quorvel
