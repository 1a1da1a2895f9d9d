#pragma once

#include "engine/dsp/ModuleOrder.h"
#include "ui/look/FrameClock.h"
#include "ui/rack/RackColumn.h"
#include "ui/rack/EqEnd.h"

#include <array>
#include <functional>
#include <memory>

namespace quorvel::ui
{

/** The chain as the user sees it: the input EQ tile, the four module columns in processing order and
    the output EQ tile. A column dragged sideways pushes the others out of its way and glides into its
    slot on release; the rack reports clicks and a committed new order but writes nothing itself.
    Message thread only. */
class Rack : public juce::Component
{
public:
    Rack (std::array<std::unique_ptr<RackColumn>, 4> columns, std::unique_ptr<EqEnd> left, std::unique_ptr<EqEnd> right);
    ~Rack() override;

    /** Shows a new committed order, the columns gliding to their new slots; anything that is not a
        permutation of 0..3, or the order already shown, is ignored. Ends a drag without a callback. */
    void setOrder (const ModuleOrder& newOrder);
    /** Marks the selected rack item (0..3 modules, 4 EQ In, 5 EQ Out); the one route for the selection
        flags of the columns and tiles. Repaints only the items whose flag changed. */
    void setSelected (int item);
    /** Ends a drag in progress without committing it; false when there was none. */
    bool cancelDrag();
    /** The six items in display order: 4, the four modules, 5. */
    std::array<int, 6> itemOrder() const noexcept;

    /** One display frame: glides, lift and, once nothing moves, the clock's release. The frame clock calls it. */
    void step();

    const ModuleOrder& getOrder() const noexcept { return order; }
    const ModuleOrder& getPreviewOrder() const noexcept { return previewOrder; }
    RackColumn& getColumn (int module) const { return *columns[(size_t) module]; }
    EqEnd& getLeftEnd() const { return *leftEnd; }
    EqEnd& getRightEnd() const { return *rightEnd; }
    /** Where the column of a module is drawn (its left edge). */
    float getColumnX (int module) const { return motion[(size_t) module].x; }
    bool isDragging() const noexcept { return dragIndex >= 0; }
    int getLiftedModule() const noexcept { return liftIndex; }
    bool hasFrameClock() const noexcept { return clock != nullptr; }

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    /** A drag changed the order: the four module indices in display order. */
    std::function<void (const ModuleOrder&)> onOrderChanged;
    /** An item was clicked: its rack item index 0..5. */
    std::function<void (int)> onSelect;

private:
    struct ColumnMotion
    {
        float x = 0.0f, fromX = 0.0f, toX = 0.0f;
        double startMs = 0.0;
    };

    void layoutColumns();
    void applyColumnTransforms();
    void applyTransform (int module);
    void animateToSlots (const ModuleOrder& list);
    void slide (int module, float toX);
    void dropLift();
    void beginDrag (int module, juce::Point<float> screen);
    void dragMove (juce::Point<float> screen);
    void endDrag (bool commit);
    void startClock();
    void releaseClockWhenIdle();
    bool isIdle() const noexcept;
    juce::Rectangle<float> liftedBounds() const;
    void paintHoles (juce::Graphics&, juce::Rectangle<float> r) const;
    void paintSeparators (juce::Graphics&, float alpha) const;

    std::array<std::unique_ptr<RackColumn>, 4> columns;
    std::unique_ptr<EqEnd> leftEnd, rightEnd;
    ModuleOrder order = defaultModuleOrder;
    ModuleOrder previewOrder = defaultModuleOrder;
    std::array<juce::Rectangle<int>, 4> slotBounds;
    std::array<ColumnMotion, 4> motion;
    int dragIndex = -1;
    int liftIndex = -1;
    float liftAmount = 0.0f;
    float grabOffset = 0.0f;
    bool releasePosted = false;
    // Released first, so that no frame reaches a half-destroyed rack.
    std::unique_ptr<FrameClock> clock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Rack)
};

} // namespace quorvel::ui
