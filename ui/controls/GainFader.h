#pragma once

#include "engine/dsp/PeakMeter.h"
#include "ui/controls/MeterBallistics.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quorvel::ui
{
struct FaderGeometry;

/** The vertical gain control of the input/output panel: a dB track with a fill from 0 dB, a peak meter
    with a falling bar and a hold line, a thumb and a readout. Dragged, wheeled, reset to 0 dB by a
    Ctrl- or Alt-click, or typed; every edit reaches the host inside one gesture. */
class GainFader : public juce::Component, public juce::SettableTooltipClient, private juce::Timer
{
public:
    /** name is the caption; meter is read and emptied every 33 ms. */
    GainFader (const juce::String& name, juce::RangedAudioParameter& parameter, PeakMeter& meter, juce::Colour colour);
    ~GainFader() override;

    /** Parameter dB to shown dB; empty means identity. */
    std::function<float (float)> toDisplay;
    /** Shown dB to parameter dB; empty means identity. */
    std::function<float (float)> fromDisplay;
    /** The meter sits left of the track and the ticks right of it. */
    bool meterOnLeft = false;

    /** The parameter's value in dB, as shown. */
    float getShownDb() const;
    /** Writes a shown value, clamped to the parameter's range: as part of the running drag gesture, or
        as one complete gesture. A NaN writes nothing. */
    void setShownDb (float shownDb, bool partOfDrag);

    /** Opens the text entry over the readout, holding the current value. */
    void openTextEntry();

    /** One meter tick: takes the meter's peak and moves the bar and hold line. The timer calls it. */
    void tickMeter();
    /** The bar and hold line. */
    const MeterBallistics& getBallistics() const noexcept { return ballistics; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void timerCallback() override;
    void endDrag();
    float normalisedOf (float db) const;
    /** The track, its shadow line and the fill from 0 dB to the value at yValue. */
    void paintTrack (juce::Graphics&, const FaderGeometry&, float yValue) const;
    /** The meter's well, its falling bar and its hold line. */
    void paintMeter (juce::Graphics&, const FaderGeometry&) const;
    void paintTicks (juce::Graphics&, const FaderGeometry&) const;
    void paintThumb (juce::Graphics&, const FaderGeometry&, float yValue) const;

    juce::String name;
    juce::RangedAudioParameter& parameter;
    juce::ParameterAttachment attachment;
    PeakMeter& meter;
    juce::Colour colour;
    juce::Label editLabel;
    bool dragging = false;
    float dragStartDb = 0.0f;
    MeterBallistics ballistics;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GainFader)
};

} // namespace quorvel::ui
