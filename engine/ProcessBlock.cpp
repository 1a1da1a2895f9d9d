#include "engine/QuorvelProcessor.h"

#include "engine/dsp/GainMath.h"

#include <cmath>

namespace
{
float peakOf (const juce::AudioBuffer<float>& buffer) noexcept
{
    if (buffer.hasBeenCleared())
        return 0.0f;
    float peak = 0.0f;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        peak = juce::jmax (peak, buffer.getMagnitude (c, 0, buffer.getNumSamples()));
    return peak;
}

void copyDry (juce::AudioBuffer<float>& dry, const juce::AudioBuffer<float>& buffer) noexcept
{
    const int n = buffer.getNumSamples();
    if (buffer.hasBeenCleared())
    {
        dry.clear();
        return;
    }
    for (int c = 0; c < juce::jmin (dry.getNumChannels(), buffer.getNumChannels()); ++c)
        dry.copyFrom (c, 0, buffer, c, 0, n);
}

void delayInPlace (quorvel::IntegerDelay& delay, juce::AudioBuffer<float>& dry, int channels, int n) noexcept
{
    for (int c = 0; c < channels; ++c)
        delay.process (c, dry.getWritePointer (c), n);
}

// A view of part of a buffer; refers to the host's memory without allocating.
juce::AudioBuffer<float> sliceOf (juce::AudioBuffer<float>& buffer, int start, int length) noexcept
{
    return { buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length };
}
} // namespace

void QuorvelProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;

    for (int c = getTotalNumInputChannels(); c < getTotalNumOutputChannels(); ++c)
        if (c < buffer.getNumChannels())
            buffer.clear (c, 0, buffer.getNumSamples());

    const int n = buffer.getNumSamples();
    updateBarPhase (n);
    const double blockPhase = moduleChain.phaseStart;

    if (maximumBlockSize <= 0)
        return;

    if (n <= maximumBlockSize)
    {
        processSlice (buffer);
        return;
    }

    // A host may send more than it promised in prepareToPlay: work in slices that fit the dry paths.
    for (int start = 0; start < n; start += maximumBlockSize)
    {
        auto slice = sliceOf (buffer, start, juce::jmin (maximumBlockSize, n - start));
        moduleChain.phaseStart = blockPhase + start * moduleChain.phaseIncrement;
        processSlice (slice);
    }
}

void QuorvelProcessor::processSlice (juce::AudioBuffer<float>& buffer) noexcept
{
    copyDry (bypassDry, buffer);

    inputGain.setGainLinear (quorvel::gainFromDecibels (inGain->load (std::memory_order_relaxed)));
    {
        juce::dsp::AudioBlock<float> block (buffer);
        inputGain.process (juce::dsp::ProcessContextReplacing<float> (block));
    }
    inputPeak.raise (peakOf (buffer));

    autoGain.analyseInput (buffer);
    copyDry (deltaDry, buffer);

    const int shownEq = eqTap.source.load (std::memory_order_relaxed);
    processEqStage (inputEq, 0, shownEq, buffer);
    moduleChain.process (buffer);
    processEqStage (outputEq, 1, shownEq, buffer);

    // Read once: the change detection and the gain see the same switch.
    autoGain.enabled = autoGainOn->load (std::memory_order_relaxed) >= 0.5f;
    checkAutoGainChanges (buffer.getNumSamples());
    autoGain.process (buffer);

    applyDelta (buffer);

    const bool linked = ioLink->load (std::memory_order_relaxed) >= 0.5f;
    outputGain.setGainLinear (quorvel::outputGainFactor (outGain->load (std::memory_order_relaxed),
                                                         inGain->load (std::memory_order_relaxed), linked));
    {
        juce::dsp::AudioBlock<float> block (buffer);
        outputGain.process (juce::dsp::ProcessContextReplacing<float> (block));
    }

    applyBypass (buffer);
    outputPeak.raise (peakOf (buffer));
}

void QuorvelProcessor::processEqStage (quorvel::EqStage& stage, int index, int shownEq,
                                       juce::AudioBuffer<float>& buffer) noexcept
{
    if (shownEq != index)
    {
        stage.process (buffer);
        return;
    }

    const int m = juce::jmin (buffer.getNumSamples(), (int) eqCaptureBefore.size());
    quorvel::mixToMono (buffer, eqCaptureBefore);
    stage.process (buffer);
    quorvel::mixToMono (buffer, eqCaptureAfter);
    eqTap.push (eqCaptureBefore.data(), eqCaptureAfter.data(), m, 0.0, 0.0);
}

void QuorvelProcessor::checkAutoGainChanges (int numSamples) noexcept
{
    const bool rendersOffline = isNonRealtime();
    loudnessModel.offline.store (rendersOffline, std::memory_order_relaxed);

    // Runs in every block, so that switching Auto Gain on again is seen as a change.
    if (! autoGain.enabled)
    {
        wasEnabled = false;
        return;
    }

    bool changed = ! wasEnabled;
    wasEnabled = true;

    for (size_t i = 0; i < watchedParameters.size(); ++i)
    {
        const float value = watchedParameters[i]->load (std::memory_order_relaxed);
        if (value != lastWatchedValues[i])
        {
            changed = true;
            lastWatchedValues[i] = value;
        }
    }

    const auto order = moduleChain.getOrder();
    if (order != lastOrder)
    {
        changed = true;
        lastOrder = order;
    }

    answerHold = juce::jmax (0, answerHold - numSamples);

    const float level = autoGain.hitLevel;
    const float length = (float) autoGain.hitLength;
    const float ratio = level / lastSentLevel;
    const float levelDb = quorvel::decibelsFromGain (ratio);
    const bool levelChanged = std::abs (levelDb) > 1.5f || std::abs (length / lastSentLength - 1.0f) > 0.15f;

    if (changed || levelChanged)
    {
        loudnessModel.hitLevel.store (level, std::memory_order_relaxed);
        loudnessModel.hitLength.store (length, std::memory_order_relaxed);
        const int ticket = (int) ((unsigned) loudnessModel.requestCounter.fetch_add (1) + 1u);

        // Small drifts of the hits glide slowly; everything else is awaited with the fast glide.
        if (changed || ! levelSent || std::abs (levelDb) > 6.0f)
        {
            awaitedTicket = ticket;
            awaiting = true;
        }
        levelSent = levelSent || levelChanged;
        lastSentLevel = level;
        lastSentLength = length;

        if (rendersOffline)
            loudnessModel.measure();
    }

    // A signed difference, so that the counters may wrap.
    if (awaiting && (int) ((unsigned) loudnessModel.doneCounter.load (std::memory_order_acquire)
                           - (unsigned) awaitedTicket) >= 0)
    {
        awaiting = false;
        answerHold = (int) (preparedSampleRate * 0.1);
    }

    autoGain.fastGlide = awaiting || answerHold > 0;
    autoGain.targetGain = quorvel::AutoGain::limited (loudnessModel.modelGain.load (std::memory_order_relaxed));
}

void QuorvelProcessor::updateBarPhase (int numSamples) noexcept
{
    juce::Optional<juce::AudioPlayHead::PositionInfo> position;
    if (auto* playHead = getPlayHead())
        position = playHead->getPosition();

    const auto block = barPhase.advance (position, preparedSampleRate, numSamples);
    moduleChain.phaseStart = block.phaseStart;
    moduleChain.phaseIncrement = block.increment;
}

void QuorvelProcessor::applyDelta (juce::AudioBuffer<float>& buffer) noexcept
{
    const int n = buffer.getNumSamples();
    const int channels = juce::jmin (buffer.getNumChannels(), deltaDry.getNumChannels());

    deltaRamp.setTargetValue (delta->load (std::memory_order_relaxed) >= 0.5f ? 1.0f : 0.0f);
    // Without latency the delay is the identity, and prepare clears it whenever the latency changes.
    if (latency >= 1)
        delayInPlace (deltaDelay, deltaDry, channels, n);

    if (deltaRamp.isSmoothing())
    {
        for (int i = 0; i < n; ++i)
        {
            const float w = deltaRamp.getNextValue();
            for (int c = 0; c < channels; ++c)
                buffer.setSample (c, i, buffer.getSample (c, i) - w * deltaDry.getSample (c, i));
        }
    }
    else if (deltaRamp.getCurrentValue() == 1.0f)
    {
        for (int c = 0; c < channels; ++c)
            buffer.addFrom (c, 0, deltaDry, c, 0, n, -1.0f);
    }
}

void QuorvelProcessor::applyBypass (juce::AudioBuffer<float>& buffer) noexcept
{
    const int n = buffer.getNumSamples();
    const int channels = juce::jmin (buffer.getNumChannels(), bypassDry.getNumChannels());

    if (latency >= 1)
        delayInPlace (bypassDelay, bypassDry, channels, n);

    bypassRamp.setTargetValue (bypass->load (std::memory_order_relaxed) >= 0.5f ? 1.0f : 0.0f);

    if (bypassRamp.isSmoothing())
    {
        for (int i = 0; i < n; ++i)
        {
            const float r = bypassRamp.getNextValue();
            for (int c = 0; c < channels; ++c)
            {
                const float wet = buffer.getSample (c, i);
                buffer.setSample (c, i, wet + (bypassDry.getSample (c, i) - wet) * r);
            }
        }
    }
    else if (bypassRamp.getCurrentValue() == 1.0f)
    {
        for (int c = 0; c < channels; ++c)
            buffer.copyFrom (c, 0, bypassDry, c, 0, n);
    }
}
