#include "RealWindow.h"
#include "TemporaryHome.h"
#include "TestProcessor.h"
#include "UiTestSupport.h"

#include "engine/ParameterLayout.h"
#include "engine/QuorvelProcessor.h"
#include "ui/look/ComponentProperties.h"
#include "ui/look/LookAndFeel.h"
#include "ui/window/RackPanels.h"

#include <gtest/gtest.h>

namespace quorvel::ui
{
namespace
{
constexpr int noise = 0, saturation = 1;
constexpr float rackW = 976.0f, rackH = 156.0f;
// A point on the noise column's own background, below its knob; and its pill's switch and name.
const juce::Point<float> noiseBackground { 110.0f, 150.0f };
const juce::Point<float> noiseSwitch { 275.0f, 15.0f };
const juce::Point<float> noiseName { 130.0f, 15.0f };

/** Stands in for the editor window: owns the rack, forwards its callbacks as the editor does and
    cancels a drag on Escape. */
class RackHost : public juce::AudioProcessorEditor
{
public:
    RackHost (QuorvelProcessor& p) : juce::AudioProcessorEditor (p), processor (p), rack (makeRack (p.getParameterTree()))
    {
        setWantsKeyboardFocus (true);
        rack->onOrderChanged = [this] (const ModuleOrder& order)
        {
            ++ordersReported;
            processor.setModuleOrder (order);
        };
        rack->onSelect = [this] (int item)
        {
            selected.push_back (item);
            rack->setSelected (item);
        };
        rack->setBounds (0, 0, (int) rackW, (int) rackH);
        addAndMakeVisible (*rack);
        setSize ((int) rackW, (int) rackH);
    }

    ~RackHost() override { rack.reset(); }

    bool keyPressed (const juce::KeyPress& key) override
    {
        return key == juce::KeyPress::escapeKey && rack->cancelDrag();
    }

    QuorvelProcessor& processor;
    std::unique_ptr<Rack> rack;
    int ordersReported = 0;
    std::vector<int> selected;
};

struct RackWindow
{
    RackWindow()
    {
        processor.addListener (&log);
        host = std::make_unique<RackHost> (processor);
        host->setLookAndFeel (&lf);
        window = std::make_unique<test::RealWindow> (*host);
        // The noise module starts off; the tests begin with it on.
        automate ("noiseOn", 1.0f);
        log.clear();
    }

    ~RackWindow()
    {
        window.reset();
        host->setLookAndFeel (nullptr);
        host.reset();
        processor.removeListener (&log);
    }

    Rack& rack() { return *host->rack; }

    /** Display frames until every glide has had its 280 ms. */
    void settle()
    {
        for (int i = 0; i < 20; ++i)
        {
            clock.advance (1.0 / 60.0);
            rack().step();
        }
    }

    juce::String stateOrder() { return processor.getStateTree().getProperty ("moduleOrder").toString(); }
    juce::String liveStateOrder() { return processor.getParameterTree().state.getProperty ("moduleOrder").toString(); }
    juce::String runningOrder() { return formatModuleOrder (processor.getModuleOrder()); }

    void automate (const juce::String& id, float value)
    {
        auto* p = processor.getParameterTree().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    float value (const juce::String& id) { return processor.getParameterTree().getRawParameterValue (id)->load(); }

    /** The events the host saw for one parameter, as "begin value end" words. */
    juce::String eventsFor (const juce::String& id)
    {
        const int index = processor.getParameterTree().getParameter (id)->getParameterIndex();
        juce::StringArray words;
        for (const auto& e : log.events)
            if (e.index == index)
                words.add (e.kind == test::HostLog::begin ? "begin" : e.kind == test::HostLog::end ? "end" : "value");
        return words.joinIntoString (" ");
    }

    const TemporaryHome home;
    test::FakeClock clock;
    QuorvelProcessor processor;
    test::HostLog log;
    LookAndFeel lf;
    std::unique_ptr<RackHost> host;
    std::unique_ptr<test::RealWindow> window;
};

TEST (RackWindow, DraggingNoisePastTheThirdSlotCommitsTheNewOrderToTheProcessor)
{
    RackWindow w;
    ASSERT_TRUE (w.window->isShowing());
    ASSERT_EQ (w.runningOrder(), "0123");

    // The centre starts at 200 and passes 488 after 289 px.
    w.window->press (noiseBackground);
    for (int dx = 10; dx <= 300; dx += 10)
        w.window->moveTo (noiseBackground.translated ((float) dx, 0.0f));

    EXPECT_TRUE (w.rack().isDragging());
    EXPECT_EQ (w.rack().getPreviewOrder(), (ModuleOrder { 1, 2, 0, 3 }));
    // The grab is taken at the first drag event, 10 px on: the column follows the mouse from there.
    EXPECT_EQ (w.rack().getColumnX (noise), 394.0f);
    EXPECT_EQ (w.rack().getColumn (noise).getLift(), 1.0f);
    EXPECT_EQ (w.runningOrder(), "0123") << "nothing is committed before the release";
    EXPECT_EQ (w.host->ordersReported, 0);

    w.window->release (noiseBackground.translated (300.0f, 0.0f));
    EXPECT_EQ (w.host->ordersReported, 1);
    EXPECT_EQ (w.runningOrder(), "1203");
    EXPECT_EQ (w.stateOrder(), "1203");
    EXPECT_EQ (w.liveStateOrder(), "1203");
    EXPECT_EQ (w.rack().itemOrder(), (std::array<int, 6> { 4, 1, 2, 0, 3, 5 }));

    // The dropped column glides to the third slot and sinks; then the clock goes on a later turn.
    w.settle();
    EXPECT_EQ (w.rack().getColumnX (noise), 488.0f);
    EXPECT_EQ (w.rack().getColumnX (saturation), 104.0f);
    EXPECT_EQ (w.rack().getColumn (noise).getLift(), 0.0f);
    EXPECT_EQ (w.rack().getLiftedModule(), -1);
    EXPECT_TRUE (w.rack().hasFrameClock());
    test::pumpMessages();
    EXPECT_FALSE (w.rack().hasFrameClock());
    EXPECT_EQ (w.host->ordersReported, 1);
}

TEST (RackWindow, EscapeBeforeTheReleaseKeepsTheOrder)
{
    RackWindow w;
    w.window->press (noiseBackground);
    for (int dx = 10; dx <= 300; dx += 10)
        w.window->moveTo (noiseBackground.translated ((float) dx, 0.0f));
    ASSERT_EQ (w.rack().getPreviewOrder(), (ModuleOrder { 1, 2, 0, 3 }));

    EXPECT_TRUE (w.window->key (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (w.rack().isDragging());
    EXPECT_EQ (w.rack().getPreviewOrder(), defaultModuleOrder);

    w.window->release (noiseBackground.translated (300.0f, 0.0f));
    EXPECT_EQ (w.host->ordersReported, 0);
    EXPECT_EQ (w.runningOrder(), "0123");
    EXPECT_EQ (w.stateOrder(), "0123");

    // The other columns slide back and the noise column glides home.
    w.settle();
    for (const auto& [module, x] : { std::pair { 0, 104.0f }, { 1, 296.0f }, { 2, 488.0f }, { 3, 680.0f } })
        EXPECT_EQ (w.rack().getColumnX (module), x) << module;
    EXPECT_FALSE (w.window->key (juce::KeyPress (juce::KeyPress::escapeKey))) << "no drag to cancel";
}

TEST (RackWindow, BringingTheColumnBackBeforeTheReleaseCommitsNothing)
{
    RackWindow w;
    w.window->press (noiseBackground);
    for (const float dx : { 20.0f, 200.0f, 300.0f, 150.0f, 30.0f, 0.0f })
        w.window->moveTo (noiseBackground.translated (dx, 0.0f));
    w.window->release (noiseBackground);

    EXPECT_EQ (w.host->ordersReported, 0);
    EXPECT_EQ (w.runningOrder(), "0123");
    // Already exactly at its slot, the dropped column sinks on the next frame.
    w.clock.advance (1.0 / 60.0);
    w.rack().step();
    EXPECT_EQ (w.rack().getColumn (noise).getLift(), 0.0f);
}

TEST (RackWindow, TheSwitchTogglesPowerAsOneGestureAndTheNameSelects)
{
    RackWindow w;
    ASSERT_EQ (w.value ("noiseOn"), 1.0f);

    w.window->click (noiseSwitch);
    EXPECT_EQ (w.value ("noiseOn"), 0.0f);
    EXPECT_EQ (w.eventsFor ("noiseOn"), "begin value end");
    EXPECT_TRUE (w.host->selected.empty()) << "the switch does not select";

    w.log.clear();
    w.window->click (noiseName);
    EXPECT_EQ (w.host->selected, std::vector<int> { noise });
    EXPECT_TRUE (w.rack().getColumn (noise).isSelected());
    EXPECT_EQ (w.value ("noiseOn"), 0.0f);
    EXPECT_TRUE (w.log.events.empty());

    // The EQ tiles select in the same way; the selection has one owner.
    w.window->click ({ 900.0f, 100.0f });
    EXPECT_EQ (w.host->selected.back(), 5);
    EXPECT_TRUE (w.rack().getRightEnd().isSelected());
    EXPECT_FALSE (w.rack().getColumn (noise).isSelected());
}

TEST (RackWindow, ADragThatStartsOnTheSwitchMovesTheColumnAndNeverToggles)
{
    RackWindow w;
    w.window->press (noiseSwitch);
    for (int dx = 2; dx <= 40; dx += 2)
        w.window->moveTo (noiseSwitch.translated ((float) dx, 0.0f));

    auto& pill = w.rack().getColumn (noise).pill;
    EXPECT_TRUE (w.rack().isDragging());
    // The drag starts at the third event, 6 px on.
    EXPECT_EQ (w.rack().getColumnX (noise), 138.0f);
    EXPECT_NE (pill.getState(), juce::Button::buttonDown) << "the switch no longer looks pressed";

    w.window->release (noiseSwitch.translated (40.0f, 0.0f));
    EXPECT_FALSE (w.rack().isDragging());
    EXPECT_EQ (w.value ("noiseOn"), 1.0f);
    EXPECT_TRUE (pill.getToggleState());
    EXPECT_EQ (w.eventsFor ("noiseOn"), "");
    EXPECT_TRUE (w.host->selected.empty());
}

TEST (RackWindow, AutomatingPowerDimsTheColumnsControlsAndRestoresThem)
{
    RackWindow w;
    auto& column = w.rack().getColumn (noise);
    const auto look = [&column] (float alpha, bool inactive)
    {
        ASSERT_EQ (column.knobs.size(), 1u);
        ASSERT_EQ (column.sliders.size(), 4u);
        EXPECT_NEAR (column.knobs[0]->getAlpha(), alpha, 0.5f / 255.0f);
        EXPECT_EQ (property::isSet (column.knobs[0]->slider, property::inactive), inactive);
        for (auto& s : column.sliders)
        {
            EXPECT_NEAR (s->getAlpha(), alpha, 0.5f / 255.0f);
            EXPECT_EQ (property::isSet (s->slider, property::inactive), inactive);
        }
    };

    look (1.0f, false);
    w.automate ("noiseOn", 0.0f);
    EXPECT_FALSE (column.pill.getToggleState());
    look (0.55f, true);
    EXPECT_EQ (column.power.target, 0.0f);

    w.automate ("noiseOn", 1.0f);
    look (1.0f, false);
    EXPECT_EQ (column.power.target, 1.0f);
}

TEST (RackWindow, HostOrderChangesGlideAndInvalidOrdersAreIgnored)
{
    RackWindow w;
    w.rack().setOrder ({ 2, 0, 3, 1 });
    EXPECT_EQ (w.rack().getOrder(), (ModuleOrder { 2, 0, 3, 1 }));
    EXPECT_EQ (w.rack().getColumnX (2), 488.0f) << "the column starts from where it was drawn";
    w.settle();
    EXPECT_EQ (w.rack().getColumnX (2), 104.0f);
    EXPECT_EQ (w.rack().getColumnX (1), 680.0f);

    // Four 4-bit fields can hold 4..15; none of these may index a column.
    for (const auto& bad : { ModuleOrder { 0, 1, 2, 7 }, ModuleOrder { 0, 0, 1, 2 }, ModuleOrder { 15, 14, 13, 12 } })
    {
        w.rack().setOrder (bad);
        EXPECT_EQ (w.rack().getOrder(), (ModuleOrder { 2, 0, 3, 1 }));
    }
    w.rack().setOrder (unpackOrder (0xfedcu));
    EXPECT_EQ (w.rack().getOrder(), (ModuleOrder { 2, 0, 3, 1 }));
}

TEST (RackWindow, ResizingDuringADragSnapsEveryColumnAndEndsTheLift)
{
    RackWindow w;
    w.window->press (noiseBackground);
    for (int dx = 10; dx <= 200; dx += 10)
        w.window->moveTo (noiseBackground.translated ((float) dx, 0.0f));
    ASSERT_TRUE (w.rack().isDragging());

    w.rack().setSize (500, 156);
    EXPECT_FALSE (w.rack().isDragging());
    EXPECT_EQ (w.rack().getLiftedModule(), -1);
    EXPECT_EQ (w.rack().getColumn (noise).getLift(), 0.0f);
    for (const auto& [module, x] : { std::pair { 0, 104.0f }, { 1, 177.0f }, { 2, 250.0f }, { 3, 323.0f } })
        EXPECT_EQ (w.rack().getColumnX (module), x) << module;

    w.window->release (noiseBackground.translated (200.0f, 0.0f));
    EXPECT_EQ (w.host->ordersReported, 0);
}

TEST (RackWindow, APostedClockReleaseLeavesADestroyedRackAlone)
{
    RackWindow w;
    w.rack().setOrder ({ 1, 0, 2, 3 });
    w.settle();
    ASSERT_TRUE (w.rack().hasFrameClock());
    w.host->rack.reset();

    // Messages run in the order they were posted: once a marker posted now has run, the release
    // posted before it has run too, on a rack that is gone.
    bool markerRan = false;
    juce::MessageManager::callAsync ([&markerRan] { markerRan = true; });
    test::pumpMessages();
    EXPECT_TRUE (markerRan) << "the posted release has not run";
}

/** An end tile that counts its paints, alone in a window. */
struct CountingEqEnd : EqEnd
{
    using EqEnd::EqEnd;
    void paint (juce::Graphics& g) override
    {
        ++paints;
        EqEnd::paint (g);
    }
    int paints = 0;
};

TEST (EqEndWindow, TheMiniatureFollowsBandAutomationAtTheNextPollAndGreysWithTheEqOff)
{
    const TemporaryHome home;
    test::FakeClock clock;
    QuorvelProcessor processor;
    LookAndFeel lf;
    CountingEqEnd tile (processor.getParameterTree(), "in", 4, "EQ In");
    tile.setLookAndFeel (&lf);
    tile.setSize (104, 156);
    test::RealWindow window (tile);

    EXPECT_EQ (tile.getTimerInterval(), EqEnd::pollMs);
    EXPECT_EQ (EqEnd::pollMs, 66);
    tile.stopTimer();

    const auto set = [&processor] (const juce::String& id, float v)
    {
        auto* p = processor.getParameterTree().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (v));
    };
    set ("inP1On", 1.0f);
    set ("inP1Type", 2.0f);
    set ("inP1Gain", 12.0f);
    set ("inP1Q", 2.0f);
    set ("inP1Freq", 200.0f);
    tile.timerCallback();
    test::RealWindow::pump (30);

    // Above the zero line (y 98) lies only the bell.
    const auto peakX = [&tile]
    {
        const auto image = tile.createComponentSnapshot (tile.getLocalBounds());
        const auto ink = test::inkBounds (image, image.getPixelAt (2, 100), 40, { 12, 56, 93, 34 });
        return ink.getCentreX();
    };
    const int lowPeak = peakX();
    EXPECT_NEAR (tile.responseAt (200.0f), 12.0f, 0.1f);

    // A poll without a change paints nothing; one after automation repaints the new curve. Every
    // repaint already asked for lands first: a slow build may still have one on its way. Where the
    // display never hands a window its repaints (Wine on a virtual screen), only the picture counts.
    for (int settled = -1; settled != tile.paints;)
    {
        settled = tile.paints;
        test::RealWindow::pump (100);
    }
    const bool repaintsArrive = [&tile]
    {
        const int before = tile.paints;
        tile.repaint();
        return test::pumpUntil ([&] { return tile.paints > before; }, 500);
    }();
    const int paints = tile.paints;
    tile.timerCallback();
    test::RealWindow::pump (30);
    EXPECT_EQ (tile.paints, paints);

    set ("inP1Freq", 5000.0f);
    tile.timerCallback();
    if (repaintsArrive)
    {
        EXPECT_TRUE (test::pumpUntil ([&] { return tile.paints > paints; }, 1000));
    }
    EXPECT_GT (peakX(), lowPeak + 30) << "5 kHz lies well right of 200 Hz";

    // With the EQ off the bands still shape the curve, drawn in the inactive colour.
    const auto& pal = palette();
    const auto curvePixels = [&tile] (juce::Colour c)
    {
        return test::countNear (tile.createComponentSnapshot (tile.getLocalBounds()), { 12, 36, 93, 90 }, c, 24);
    };
    EXPECT_GT (curvePixels (pal.textPrimary), 20);
    set ("inEqOn", 0.0f);
    EXPECT_EQ (tile.power.target, 0.0f) << "automation fades the tile as a click would";
    EXPECT_EQ (curvePixels (pal.textPrimary), 0);
    EXPECT_GT (curvePixels (pal.inactive), 20);
    EXPECT_NEAR (tile.responseAt (5000.0f), 12.0f, 0.1f) << "EqOn does not enter the sum";

    tile.setLookAndFeel (nullptr);
}

} // namespace
} // namespace quorvel::ui
