#include "ui/ParameterGesture.h"

#include <cmath>

namespace quorvel::ui
{

bool setValueAsGesture (juce::Slider& slider, double value)
{
    if (! std::isfinite (value))
        return false;

    // The slider attachment begins and ends the host gesture on the slider's drag notification.
    const juce::Slider::ScopedDragNotification gesture (slider);
    // The synchronous notification reaches listeners while the scoped gesture is still open; an
    // asynchronous one would deliver the value after the gesture had ended.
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

} // namespace quorvel::ui
