#include "engine/QuorvelProcessor.h"

#include "engine/dsp/GainMath.h"
#include "engine/dsp/Lanes.h"

#include <algorithm>
#include <cmath>

namespace
{
// The largest magnitude of n samples, in four registers at once so that no one maximum waits on another.
float magnitudeOf (const float* x, int n) noexcept
{
    using Floats = xsimd::batch<float, quorvel::DoublePair::arch_type>;
    constexpr int width = (int) Floats::size;
    Floats m0 (0.0f), m1 (0.0f), m2 (0.0f), m3 (0.0f);
    int i = 0;
    for (; i + 4 * width <= n; i += 4 * width)
    {
        m0 = xsimd::max (m0, xsimd::abs (Floats::load_unaligned (x + i)));
        m1 = xsimd::max (m1, xsimd::abs (Floats::load_unaligned (x + i + width)));
        m2 = xsimd::max (m2, xsimd::abs (Floats::load_unaligned (x + i + 2 * width)));
        m3 = xsimd::max (m3, xsimd::abs (Floats::load_unaligned (x + i + 3 * width)));
    }
    float lanes[width];
    xsimd::max (xsimd::max (m0, m1), xsimd::max (m2, m3)).store_unaligned (lanes);
    float peak = *std::max_element (lanes, lanes + width);
    for (; i < n; ++i)
        peak = juce::jmax (peak, std::abs (x[i]));
    return peak;
}

float peakOf (const juce::AudioBuffer<float>& buffer) noexcept
{
    if (buffer.hasBeenCleared())
        return 0.0f;
    float peak = 0.0f;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        peak = juce::jmax (peak, magnitudeOf (buffer.getReadPointer (c), buffer.getNumSamples()));
    return peak;
}

// The dry path's delayed copy of the buffer, made only while its fade lets it be heard; otherwise the
// delay only takes the samples in, so that its history is current when the fade starts. Its delay holds
// from one preparation to the next, so only as many of the newest samples as it delays are ever read
// out again: the others need not go in.
void delayDry (quorvel::IntegerDelay& delay, const quorvel::CrossFade& fade, juce::AudioBuffer<float>& dry,
               const juce::AudioBuffer<float>& buffer) noexcept
{
    const int n = buffer.getNumSamples();
    const int channels = juce::jmin (dry.getNumChannels(), buffer.getNumChannels());
    const int newest = juce::jmin (n, delay.getDelay());
    for (int c = 0; c < channels; ++c)
    {
        if (fade.isOff())
            delay.push (c, buffer.getReadPointer (c, n - newest), newest);
        else
            delay.process (c, buffer.getReadPointer (c), dry.getWritePointer (c), n);
    }
}

// A gain stage at rest at unity leaves every sample as it is: it is not run.
void applyGain (juce::dsp::Gain<float>& gain, juce::AudioBuffer<float>& buffer) noexcept
{
    if (! gain.isSmoothing() && gain.getGainLinear() == 1.0f)
        return;
    juce::dsp::AudioBlock<float> block (buffer);
    gain.process (juce::dsp::ProcessContextReplacing<float> (block));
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
    // Kept because setBarPhase overwrites the chain's phase start for each slice.
    const double blockPhase = moduleChain.getPhaseStart();

    // Before prepareToPlay there are no dry buffers to work with, and a step of 0 would never end
    // the loop below. The input then passes through unprocessed.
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
        // Each slice starts at the phase its first sample has within the host block. With a
        // maximum of 512, a block of 1200 runs as 512, 512 and 176 samples, starting at offsets 0,
        // 512 and 1024.
        moduleChain.setBarPhase (blockPhase + start * moduleChain.getPhaseIncrement(), moduleChain.getPhaseIncrement());
        processSlice (slice);
    }
}

void QuorvelProcessor::processSlice (juce::AudioBuffer<float>& buffer) noexcept
{
    binder.read (settings);
    applySettings();

    bypassFade.setTarget (settings.bypass);
    delayDry (bypassDelay, bypassFade, bypassDry, buffer);

    inputGain.setGainLinear (quorvel::gainFromDecibels (settings.sound.inGain));
    applyGain (inputGain, buffer);
    inputPeak.raise (peakOf (buffer));

    // The input is analysed along with the output, in one pass after the chain.
    const int n = buffer.getNumSamples();
    const bool analyseLater = buffer.getNumChannels() <= analysedInput.getNumChannels() && n <= analysedInput.getNumSamples();
    juce::AudioBuffer<float> input (analysedInput.getArrayOfWritePointers(), analyseLater ? buffer.getNumChannels() : 0, n);
    if (analyseLater)
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            input.copyFrom (c, 0, buffer, c, 0, n);
    else
        autoGain.analyseInput (buffer);

    deltaFade.setTarget (settings.delta);
    delayDry (deltaDelay, deltaFade, deltaDry, buffer);

    const int shownEq = eqTap.source.load (std::memory_order_relaxed);
    processEqStage (inputEq, 0, shownEq, buffer);
    moduleChain.process (buffer);
    processEqStage (outputEq, 1, shownEq, buffer);

    if (analyseLater)
        autoGain.analyse (input, buffer);
    autoGain.setEnabled (settings.autoGain);
    updateAutoGain (buffer.getNumSamples());
    autoGain.process (buffer);

    applyDelta (buffer);

    outputGain.setGainLinear (quorvel::outputGainFactor (settings.outGain, settings.sound.inGain, settings.ioLink));
    applyGain (outputGain, buffer);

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

    // The stage works in place, so the mono mix of its input has to be captured before it runs.
    const int m = juce::jmin (buffer.getNumSamples(), (int) eqCaptureBefore.size());
    quorvel::mixToMono (buffer, eqCaptureBefore);
    stage.process (buffer);
    quorvel::mixToMono (buffer, eqCaptureAfter);
    eqTap.push (eqCaptureBefore.data(), eqCaptureAfter.data(), m, 0.0, 0.0);
}

void QuorvelProcessor::updateAutoGain (int numSamples) noexcept
{
    quorvel::AutoGainController::Block block;
    block.enabled = autoGain.isEnabled();
    block.sound = quorvel::soundValues (settings.sound);
    block.order = moduleChain.getOrder();
    block.offline = isNonRealtime();
    block.hitLevel = autoGain.getHitLevel();
    block.hitLength = (float) autoGain.getHitLength();
    block.numSamples = numSamples;

    loudness.setOffline (block.offline);
    if (autoGainController.update (block))
        loudness.request (autoGainController.getTicket(), block.hitLevel, block.hitLength, block.order, settings);

    if (! block.enabled)
    {
        autoGain.setModelAnswerCurrent (true);
        return;
    }

    const auto answer = loudness.getAnswer();
    const bool fast = autoGainController.followsFast (answer.ticket);
    autoGain.setModelTarget (quorvel::AutoGain::limited (answer.gain), fast);
    autoGain.setModelAnswerCurrent (answer.ticket == autoGainController.getTicket());
}

// Without a play head, or when it has no position, barPhase gets an empty position and advances by
// the sample count alone.
void QuorvelProcessor::updateBarPhase (int numSamples) noexcept
{
    juce::Optional<juce::AudioPlayHead::PositionInfo> position;
    if (auto* playHead = getPlayHead())
        position = playHead->getPosition();

    const auto block = barPhase.advance (position, preparedSampleRate, numSamples);
    moduleChain.setBarPhase (block.phaseStart, block.increment);
}

void QuorvelProcessor::applyDelta (juce::AudioBuffer<float>& buffer) noexcept
{
    const int channels = juce::jmin (buffer.getNumChannels(), deltaDry.getNumChannels());
    deltaFade.subtractOther (buffer, deltaDry, channels, 0, buffer.getNumSamples());
}

void QuorvelProcessor::applyBypass (juce::AudioBuffer<float>& buffer) noexcept
{
    const int channels = juce::jmin (buffer.getNumChannels(), bypassDry.getNumChannels());
    bypassFade.fadeToOther (buffer, bypassDry, channels, 0, buffer.getNumSamples());
}
