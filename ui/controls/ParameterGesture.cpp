/*
 * Writes parameter values for the host on three routes: through a slider, through an attachment or
 * straight to the parameter. Each writer rejects NaN and infinity first, so a refused value leaves
 * no empty gesture behind.
 */
#include "ui/controls/ParameterGesture.h"

#include <cmath>

namespace quorvel::ui
{

bool setValueAsGesture (juce::Slider& slider, double value)
{
    if (! std::isfinite (value))
        return false;

    // The slider attachment begins and ends the host gesture on the slider's drag notification.
    const juce::Slider::ScopedDragNotification gesture (slider);
    // Synchronous, so listeners get the value before the destructor of gesture ends the drag; a
    // posted change would arrive after it.
    slider.setValue (value, juce::sendNotificationSync);
    return true;
}

bool setValueAsGesture (juce::ParameterAttachment& attachment, float value)
{
    if (! std::isfinite (value))
        return false;

    attachment.setValueAsCompleteGesture (value);
    return true;
}

bool setValueInGesture (juce::ParameterAttachment& attachment, float value)
{
    if (! std::isfinite (value))
        return false;

    attachment.setValueAsPartOfGesture (value);
    return true;
}

float readParamValue (const juce::RangedAudioParameter* parameter)
{
    return parameter == nullptr ? 0.0f : parameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter->getValue()));
}

bool writeParamInGesture (juce::RangedAudioParameter* parameter, float value)
{
    if (parameter == nullptr || ! std::isfinite (value))
        return false;

    // The host is told the normalised value: in a linear range of -12 to 12, 6 becomes 0.75.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    return true;
}

bool writeParamGesture (juce::RangedAudioParameter* parameter, float value)
{
    if (parameter == nullptr || ! std::isfinite (value))
        return false;

    parameter->beginChangeGesture();
    // The inner write repeats checks that have already passed here, so its result can be ignored.
    writeParamInGesture (parameter, value);
    parameter->endChangeGesture();
    return true;
}

} // namespace quorvel::ui
