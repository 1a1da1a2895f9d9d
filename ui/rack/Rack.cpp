/*
 * Arranges four module columns between two EQ tiles and lets a column be dragged to another slot.
 * Modules index columns and motion, while slots index order and slotBounds; order[k] is the module
 * in slot k. A column's bounds jump straight to its slot, and a transform shifts it to motion.x,
 * where it is drawn, so a slide only changes the transform. Drag callbacks set the lift and a
 * preview order, the frame clock runs step until slides and lift have ended, and onOrderChanged
 * fires only for a committed drag that changed the order.
 */
#include "ui/rack/Rack.h"

#include "ui/look/Clock.h"
#include "ui/look/DrawingHelpers.h"
#include "ui/look/Palette.h"
#include "ui/rack/RackLayout.h"
#include "ui/rack/RackMotion.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace quorvel::ui
{
namespace
{
constexpr float corner = 8.0f;

double nowMs()
{
    return clockSeconds() * 1000.0;
}
} // namespace

Rack::Rack (std::array<std::unique_ptr<RackColumn>, 4> columnsIn, std::unique_ptr<EqEnd> left, std::unique_ptr<EqEnd> right)
    : columns (std::move (columnsIn)), leftEnd (std::move (left)), rightEnd (std::move (right))
{
    for (auto& c : columns)
    {
        c->onClick = [this] (int i) { if (onSelect) onSelect (i); };
        c->onDragStart = [this] (int i, juce::Point<float> p) { beginDrag (i, p); };
        c->onDragMove = [this] (juce::Point<float> p) { dragMove (p); };
        c->onDragEnd = [this] { endDrag (true); };
        addAndMakeVisible (*c);
    }
    for (auto* tile : { leftEnd.get(), rightEnd.get() })
    {
        tile->onClick = [this] (int i) { if (onSelect) onSelect (i); };
        addAndMakeVisible (*tile);
    }
}

Rack::~Rack()
{
    // The clock's callback runs step, which uses the columns, so it stops before they are
    // destroyed.
    clock.reset();
    leftEnd.reset();
    rightEnd.reset();
    for (auto& c : columns)
        c.reset();
}

void Rack::setOrder (const ModuleOrder& newOrder)
{
    // An equal or invalid order is ignored and leaves a running drag alone; any other order ends
    // the drag without committing it.
    if (newOrder == order || ! isValidModuleOrder (newOrder))
        return;
    dropLift();
    dragIndex = -1;
    order = previewOrder = newOrder;
    layoutColumns();
    // The new bounds are already set, but the transforms still hold each column at its old x, so
    // the slide starts there without a jump. onOrderChanged is not called.
    animateToSlots (order);
    repaint();
}

void Rack::setSelected (int item)
{
    for (auto& c : columns)
        c->setSelected (item == c->spec.index);
    leftEnd->setSelected (item == leftEnd->index);
    rightEnd->setSelected (item == rightEnd->index);
}

bool Rack::cancelDrag()
{
    // The result tells the caller whether there was a drag to cancel.
    if (dragIndex < 0)
        return false;
    endDrag (false);
    return true;
}

std::array<int, 6> Rack::itemOrder() const noexcept
{
    return { leftEnd->index, order[0], order[1], order[2], order[3], rightEnd->index };
}

void Rack::layoutColumns()
{
    const auto layout = layoutRack (getWidth(), getHeight());
    leftEnd->setBounds (layout.leftTile);
    rightEnd->setBounds (layout.rightTile);
    slotBounds = layout.slots;
    for (size_t k = 0; k < 4; ++k)
        columns[(size_t) order[k]]->setBounds (slotBounds[k]);
    applyColumnTransforms();
}

void Rack::applyTransform (int module)
{
    auto& c = *columns[(size_t) module];
    // getX is the slot position without the transform: a column with bounds at 300 and motion.x at
    // 100 is shifted by -200 and appears at 100.
    c.setTransform (juce::AffineTransform::translation (motion[(size_t) module].x - (float) c.getX(), 0.0f));
}

void Rack::applyColumnTransforms()
{
    for (int i = 0; i < 4; ++i)
        applyTransform (i);
}

void Rack::slide (int module, float toX)
{
    auto& m = motion[(size_t) module];
    // Starting from the drawn x rather than the old slot lets a slide be redirected halfway
    // without a jump.
    m.fromX = m.x;
    m.toX = toX;
    m.startMs = nowMs();
}

void Rack::animateToSlots (const ModuleOrder& list)
{
    for (size_t k = 0; k < 4; ++k)
    {
        const int i = list[k];
        // The dragged column follows the pointer, and a column already heading for its slot keeps
        // its start time; restarting it at each preview change would slow it down.
        if (i != dragIndex && motion[(size_t) i].toX != (float) slotBounds[k].getX())
            slide (i, (float) slotBounds[k].getX());
    }
    startClock();
}

void Rack::dropLift()
{
    if (liftIndex >= 0)
        columns[(size_t) liftIndex]->setLift (0.0f);
    liftIndex = -1;
    liftAmount = 0.0f;
}

void Rack::resized()
{
    // A resize abandons the drag uncommitted and puts every column straight into its slot. The
    // transforms are applied again at the end because layoutColumns used the old motion values.
    dropLift();
    dragIndex = -1;
    previewOrder = order;
    layoutColumns();
    for (size_t k = 0; k < 4; ++k)
    {
        auto& m = motion[(size_t) order[k]];
        m.x = m.fromX = m.toX = (float) slotBounds[k].getX();
    }
    applyColumnTransforms();
}

void Rack::beginDrag (int module, juce::Point<float> screen)
{
    // A column may still be settling from the previous drag. There is one liftAmount for the rack,
    // so that column is put down at once.
    if (liftIndex >= 0 && liftIndex != module)
        columns[(size_t) liftIndex]->setLift (0.0f);
    liftIndex = dragIndex = module;
    liftAmount = 1.0f;
    previewOrder = order;
    // The offset is measured from the drawn x, so a column caught mid-slide stays under the
    // pointer. Grabbed at 250 with its left edge at 200, it keeps an offset of 50, and a pointer
    // at 300 puts it at 250 before clamping.
    grabOffset = getLocalPoint (nullptr, screen).x - motion[(size_t) module].x;

    auto& c = *columns[(size_t) module];
    c.setLift (1.0f);
    c.toFront (false);
    startClock();

    // Escape reaches the editor's key handler only while it has the focus.
    if (auto* editor = findParentComponentOfClass<juce::AudioProcessorEditor>())
        editor->grabKeyboardFocus();
}

void Rack::dragMove (juce::Point<float> screen)
{
    if (dragIndex < 0)
        return;

    const int width = columns[(size_t) dragIndex]->getWidth();
    const float x = clampDragX (slotBounds, getLocalPoint (nullptr, screen).x - grabOffset, width);
    auto& m = motion[(size_t) dragIndex];
    // With all three equal, the column counts as at rest and no old slide can pull it away from
    // the pointer.
    m.x = m.fromX = m.toX = x;
    applyTransform (dragIndex);

    // The preview starts from the committed order, not from the last preview, so dragging back to
    // the original slot restores that order. The column's centre, not the pointer, chooses the
    // slot. The ui:: prefix is needed because the member hides the function.
    const auto preview = ui::previewOrder (order, dragIndex, dragTargetPosition (slotBounds, x + (float) width / 2.0f));
    if (preview != previewOrder)
    {
        previewOrder = preview;
        animateToSlots (previewOrder);
    }
    repaint();
}

void Rack::endDrag (bool commit)
{
    // After cancelDrag the mouse button is still down; this makes its later moves and release do
    // nothing.
    if (dragIndex < 0)
        return;

    const int i = dragIndex;
    dragIndex = -1;
    const bool changed = commit && previewOrder != order;
    if (changed)
    {
        order = previewOrder;
        layoutColumns();
    }
    animateToSlots (order);

    // A column caught mid-slide and released before any dragMove still has its slot as toX, so
    // animateToSlots skips it. This slide restarts it from its current x with a new start time.
    for (size_t k = 0; k < 4; ++k)
        if (order[k] == i)
            slide (i, (float) slotBounds[k].getX());
    startClock();
    previewOrder = order;

    // The callback comes last, when order and previewOrder agree; a handler that passes the same
    // order back to setOrder returns at once.
    if (changed && onOrderChanged)
        onOrderChanged (order);
}

void Rack::startClock()
{
    if (clock == nullptr)
        clock = std::make_unique<FrameClock> (*this, [this] (double) { step(); });
}

bool Rack::isIdle() const noexcept
{
    if (dragIndex >= 0 || liftIndex >= 0)
        return false;
    // A slide is over only when x equals toX exactly, so rackSlideX has to end on toX itself or
    // the clock would keep running.
    for (const auto& m : motion)
        if (m.x != m.toX)
            return false;
    return true;
}

void Rack::step()
{
    const double now = nowMs();
    bool moving = dragIndex >= 0;

    for (int i = 0; i < 4; ++i)
    {
        auto& m = motion[(size_t) i];
        if (i == dragIndex || m.x == m.toX)
            continue;
        m.x = rackSlideX (m.fromX, m.toX, now - m.startMs);
        applyTransform (i);
        moving = moving || m.x != m.toX;
    }

    // The lift fades only after release and is timed from the start of the same column's slide.
    // Arrival forces it to 0, which clears liftIndex and so ends the hole and shadow drawing.
    if (liftIndex >= 0 && dragIndex < 0)
    {
        const auto& m = motion[(size_t) liftIndex];
        liftAmount = m.x == m.toX ? 0.0f : rackLiftAmount (now - m.startMs);
        columns[(size_t) liftIndex]->setLift (liftAmount);
        if (liftAmount <= 0.0f)
            liftIndex = -1;
    }

    repaint();

    if (! moving && liftIndex < 0)
        releaseClockWhenIdle();
}

void Rack::releaseClockWhenIdle()
{
    // Never from inside the clock's own callback: a later message-loop turn deletes it.
    if (releasePosted)
        return;
    // Consecutive idle frames share one posted call. That call checks isIdle again because a drag
    // or slide may have begun meanwhile; the clock then stays, and a later idle step posts anew.
    // The SafePointer covers a rack deleted before the call runs.
    releasePosted = true;
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<Rack> (this)]
    {
        if (auto* rack = safe.getComponent())
        {
            rack->releasePosted = false;
            if (rack->isIdle())
                rack->clock.reset();
        }
    });
}

juce::Rectangle<float> Rack::liftedBounds() const
{
    // Valid only while liftIndex is not negative, which both callers check first.
    const auto& c = *columns[(size_t) liftIndex];
    return { std::round (motion[(size_t) liftIndex].x), (float) c.getY(), (float) c.getWidth(), (float) c.getHeight() };
}

void Rack::paint (juce::Graphics& g)
{
    const auto& pal = palette();
    g.setColour (pal.panelFill);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), corner);

    if (liftIndex < 0)
        return;

    // The spans follow the drawn positions and come in module order, which after a reorder is not
    // left to right.
    std::array<Span, 4> spans {};
    for (size_t i = 0; i < 4; ++i)
        spans[i] = { motion[i].x, motion[i].x + (float) columns[i]->getWidth() };
    const auto& first = slotBounds[0];
    for (const auto& hole : rackHoles (spans, (float) first.getX(), (float) slotBounds[3].getRight()))
        paintHoles (g, { hole.start, (float) first.getY(), hole.end - hole.start, (float) first.getHeight() });
}

void Rack::paintHoles (juce::Graphics& g, juce::Rectangle<float> r) const
{
    const auto& pal = palette();
    g.setColour (pal.windowBackground);
    g.fillRect (r);

    const float a = juce::jlimit (0.0f, 1.0f, 0.12f * pal.shadowStrength);
    // Each edge shadow is at most 5 px and never more than half the hole, so in a hole 6 px wide
    // the two meet at 3 px without overlapping. At zero width the gradients are skipped.
    const float e = juce::jmax (juce::jmin (r.getWidth() / 2.0f, 5.0f), 0.0f);
    const auto edge = pal.shadow.withAlpha (a), clear = pal.shadow.withAlpha (0.0f);
    if (e > 0.0f)
    {
        g.setGradientFill ({ edge, r.getX(), 0.0f, clear, r.getX() + e, 0.0f, false });
        g.fillRect (r.withWidth (e));
        g.setGradientFill ({ edge, r.getRight(), 0.0f, clear, r.getRight() - e, 0.0f, false });
        g.fillRect (r.withLeft (r.getRight() - e));
    }
    g.setColour (edge);
    g.fillRect (r.withHeight (1.0f));
}

void Rack::paintSeparators (juce::Graphics& g, float alpha) const
{
    const auto& pal = palette();
    const float h = (float) getHeight();
    const auto band = pal.buttonDown.withMultipliedAlpha (alpha);
    const auto dark = pal.outline.withMultipliedAlpha (alpha);
    const auto light = pal.sheen.withAlpha (juce::jlimit (0.0f, 1.0f, alpha * 0.9f * pal.sheenStrength));
    // The lines stay at the slot edges and do not move with the sliding columns; the last one
    // borders the right tile.
    for (const int xi : { slotBounds[0].getX(), slotBounds[1].getX(), slotBounds[2].getX(), slotBounds[3].getX(), rightEnd->getX() })
    {
        const float x = (float) xi;
        g.setColour (band);
        g.fillRect (x - 1.5f, 0.0f, 3.0f, h);
        g.setColour (dark);
        g.fillRect (x - 1.5f, 0.0f, 1.0f, h);
        g.setColour (light);
        g.fillRect (x + 1.5f, 0.0f, 1.0f, h);
    }
}

void Rack::paintOverChildren (juce::Graphics& g)
{
    const auto& pal = palette();
    const auto bounds = getLocalBounds().toFloat();

    {
        // The saved state limits the clip to this block; without it the corner mask and outline
        // below would be cut out around the lifted column too.
        juce::Graphics::ScopedSaveState saved (g);
        if (liftIndex >= 0)
        {
            const auto lifted = liftedBounds();
            g.excludeClipRegion (lifted.toNearestInt());
            drawDropShadow (g, lifted, 0.0f, 4.0f, liftAmount * 0.45f);
        }
        paintSeparators (g, 1.0f);
    }

    // While the column settles, the separators return inside its area as the lift fades: at a
    // liftAmount of 0.3 they are drawn there at 0.7, beside the full-strength ones outside.
    if (liftIndex >= 0 && liftAmount < 1.0f)
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (liftedBounds().toNearestInt());
        paintSeparators (g, 1.0f - liftAmount);
    }

    juce::Path mask;
    mask.addRectangle (bounds.expanded (1.0f));
    mask.addRoundedRectangle (bounds, corner);
    // Even-odd filling leaves only the area between the rectangle and the rounded shape, so the
    // window colour covers the children's square corners and nothing inside.
    mask.setUsingNonZeroWinding (false);
    g.setColour (pal.windowBackground);
    g.fillPath (mask);

    g.setColour (pal.outline);
    g.drawRoundedRectangle (bounds.reduced (0.5f), corner, 1.0f);

    g.setColour (sheenColour());
    g.fillRect (8.0f, 1.0f, juce::jmax (0.0f, bounds.getWidth() - 16.0f), 1.0f);
}

} // namespace quorvel::ui
