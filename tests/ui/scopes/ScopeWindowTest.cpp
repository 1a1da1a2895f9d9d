#include "RealWindow.h"
#include "TemporaryHome.h"
#include "UiTestSupport.h"

#include "engine/QuorvelProcessor.h"
#include "ui/look/ComponentProperties.h"
#include "ui/look/LookAndFeel.h"
#include "ui/scopes/PlotDrawing.h"
#include "ui/scopes/SpectrumVisualiser.h"
#include "ui/scopes/WaveformVisualiser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvel::ui
{
namespace
{
constexpr double rate = 48000.0;
constexpr int frameSamples = 800; // one display frame at 60 Hz
constexpr int saturation = 1, transient = 3;

/** The plug-in's processor with a scope of the module scene's size on its module ring, shown in a real
    window marked as popup host, as the editor would hold it; frames are stepped with a test clock. */
template <typename Scope>
struct ScopeWindow
{
    ScopeWindow (int module, const char* enableId, juce::Colour colour)
    {
        processor.setPlayConfigDetails (2, 2, rate, frameSamples);
        processor.prepareToPlay (rate, frameSamples);
        processor.getModuleTap().source = module;

        root.setLookAndFeel (&lf);
        root.setSize (960, 302);
        root.getProperties().set (property::popupHost, true);
        scope = std::make_unique<Scope> (processor.getParameterTree(), processor.getModuleTap(), colour, enableId);
        scope->setBounds (root.getLocalBounds());
        root.addAndMakeVisible (*scope);
        window = std::make_unique<test::RealWindow> (root);
    }

    ~ScopeWindow()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        test::pumpMessages();
        window.reset();
        scope.reset();
        root.setLookAndFeel (nullptr);
    }

    /** Plays frames of audio made by signal (sample index, channel) through the plug-in, one display frame each. */
    template <typename Signal>
    void play (int frames, Signal signal)
    {
        juce::AudioBuffer<float> block (2, frameSamples);
        juce::MidiBuffer midi;
        for (int f = 0; f < frames; ++f)
        {
            for (int i = 0; i < frameSamples; ++i)
                for (int c = 0; c < 2; ++c)
                    block.setSample (c, i, signal (played + i));
            played += frameSamples;
            processor.processBlock (block, midi);
            clock.advance (1.0 / 60.0);
            scope->frame (clock.seconds());
        }
    }

    void setParameter (const char* id, float value)
    {
        auto* p = processor.getParameterTree().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    juce::Image snapshot() { return root.createComponentSnapshot (root.getLocalBounds(), true, 1.0f); }

    std::vector<test::MenuEntry> menuEntries() const { return test::menuEntries (root); }

    void choose (const juce::String& text)
    {
        if (! test::chooseMenuEntry (root, text))
            ADD_FAILURE() << "no menu item " << text;
    }

    void openChipMenu()
    {
        snapshot(); // lays the chips out
        window->click (scope->getChipBounds().getCentre());
        test::pumpMessages();
    }

    test::FakeClock clock { 1000.0 };
    test::ThemeScope theme { 0 };
    LookAndFeel lf;
    QuorvelProcessor processor;
    juce::Component root;
    std::unique_ptr<Scope> scope;
    std::unique_ptr<test::RealWindow> window;
    int played = 0;
};

bool haveDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

/** The x of a frequency on the full 20 Hz to 20 kHz axis of a 960 px scope (spectrum area 6..954). */
int xOfHz (double hz)
{
    return juce::roundToInt (6.0 + 948.0 * std::log (hz / 20.0) / std::log (1000.0));
}

/** The y of a level on the default -90..0 dB axis (spectrum area 32..278). */
float yOfDb (float db)
{
    return 32.0f - db * 246.0f / 90.0f;
}

/** The highest row in column x of the spectrum area whose colour is the input area's (fieldText at 9 %
    over the field), not the background or a faint grid line. */
int topOfInputArea (const juce::Image& image, int x)
{
    const auto field = palette().fieldBackground;
    for (int y = 32; y < 278; ++y)
        if (test::channelDistance (image.getPixelAt (x, y), field) > 14)
            return y;
    return 278;
}

TEST (ScopeWindow, SpectrumScopeDrawsTheInputSineAtItsLevelAndNoAddedRegionWhileTheModuleIsOff)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no display";

    ScopeWindow<SpectrumVisualiser> w (saturation, "satOn", palette().accentOrange);
    ASSERT_TRUE (w.window->isShowing());
    ASSERT_NE (w.scope->getFrameClock(), nullptr);

    // A 1 kHz sine at -6 dBFS.
    const auto sine = [] (int i) { return 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * i / rate); };
    w.play (40, sine);

    auto image = w.snapshot();
    // Beside the 1 kHz grid line the area reaches up to the sine's level, which the 1/12-octave
    // average of its few bins lowers by up to 10 dB; a decade away it stays near the floor.
    for (const int x : { xOfHz (1000.0) - 2, xOfHz (1000.0) + 2 })
    {
        SCOPED_TRACE (x);
        const int top = topOfInputArea (image, x);
        EXPECT_GE (top, juce::roundToInt (yOfDb (-6.0f)) - 1);
        EXPECT_LE (top, juce::roundToInt (yOfDb (-16.0f)));
    }
    EXPECT_GT (topOfInputArea (image, xOfHz (100.0) - 3), yOfDb (-85.0f));
    EXPECT_GT (topOfInputArea (image, xOfHz (10000.0) + 3), yOfDb (-85.0f));

    const auto plot = juce::Rectangle<int> (6, 32, 948, 246);
    const auto orange = palette().accentOrange;
    EXPECT_EQ (test::countNear (image, plot, orange, 40), 0) << "no added region or output line while off";

    // Switched on, the module's output line appears in its colour.
    w.setParameter ("satOn", 1.0f);
    w.play (40, sine);
    image = w.snapshot();
    EXPECT_GT (test::countNear (image, plot, orange, 40), 200);
}

TEST (ScopeWindow, SpectrumViewMenuListsSpeedAndResolutionWithTheDefaultsTicked)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no display";

    ScopeWindow<SpectrumVisualiser> w (saturation, "satOn", palette().accentOrange);
    w.play (10, [] (int i) { return 0.5f * (float) std::sin (0.1 * i); });
    w.openChipMenu();

    const auto entries = w.menuEntries();
    juce::StringArray texts, ticked;
    for (const auto& e : entries)
    {
        texts.add (e.text);
        if (e.ticked)
            ticked.add (e.text);
    }
    EXPECT_EQ (texts.joinIntoString ("|"), "Speed|Fast|Medium|Slow|Resolution|Low|Medium|High");
    EXPECT_EQ (ticked.joinIntoString ("|"), "Medium|High");

    // A new resolution restarts the analysis at its size with the next frame.
    w.choose ("Low");
    EXPECT_EQ (w.scope->analyser.resolution, 0);
    w.play (1, [] (int) { return 0.0f; });
    EXPECT_EQ (w.scope->analyser.fftSize, 2048);
}

TEST (ScopeWindow, SpectrumZoomShowsTheResetChipAndDoubleClickRestoresTheRange)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no display";

    ScopeWindow<SpectrumVisualiser> w (saturation, "satOn", palette().accentOrange);
    const juce::Rectangle<int> chip (870, 256, 76, 18);
    const auto chipFill = palette().chipFill;
    EXPECT_LT (test::countNear (w.snapshot(), chip, chipFill, 3), 100);

    // Dragging an unzoomed plot pans nothing.
    w.window->drag ({ 400.0f, 150.0f }, { 500.0f, 150.0f });
    EXPECT_FALSE (w.scope->view.isZoomed());

    juce::MouseWheelDetails notch {};
    notch.deltaY = 0.5f;
    w.window->wheel ({ 480.0f, 150.0f }, notch);
    ASSERT_TRUE (w.scope->view.isZoomed());
    EXPECT_NEAR (std::log2 (w.scope->view.freqHiHz / w.scope->view.freqLoHz), std::log2 (1000.0f) * std::exp (-0.6f), 1e-3f);
    EXPECT_GT (test::countNear (w.snapshot(), chip, chipFill, 3), 600);

    // Once zoomed, the same drag pans: the content follows the mouse.
    const float lo = w.scope->view.freqLoHz;
    w.window->drag ({ 400.0f, 150.0f }, { 300.0f, 150.0f });
    EXPECT_GT (w.scope->view.freqLoHz, lo);

    w.window->doubleClick ({ 480.0f, 150.0f });
    EXPECT_FALSE (w.scope->view.isZoomed());
    EXPECT_FLOAT_EQ (w.scope->view.freqLoHz, 20.0f);
    EXPECT_FLOAT_EQ (w.scope->view.freqHiHz, 20000.0f);
    EXPECT_FLOAT_EQ (w.scope->view.bottomDb, -90.0f);
    EXPECT_LT (test::countNear (w.snapshot(), chip, chipFill, 3), 100);
}

TEST (ScopeWindow, LevelScopeFoldsHitsOntoTheBarAndKeepsItsViewChoices)
{
#if JUCE_WINDOWS
    // The saved view goes to the settings folder, which does not follow HOME under Wine.
    GTEST_SKIP() << "not under Wine";
#endif
    if (! haveDisplay())
        GTEST_SKIP() << "no display";
    const TemporaryHome home;

    ScopeWindow<WaveformVisualiser> w (transient, "trOn", palette().accentBlue);
    EXPECT_EQ (w.scope->chipDetail(), "1 bar");

    // A hit every beat at 120 bpm: four per 1 bar window, each at its beat's place.
    const auto hits = [] (int i) { return i % 24000 < 200 ? 0.8f : 0.0f; };
    w.play (150, hits);
    const auto image = w.snapshot();
    const auto trace = juce::Rectangle<int> (34, 32, 920, 262);
    const auto field = palette().fieldBackground;
    const auto ink = test::inkBounds (image, field, 20, trace);
    EXPECT_GT (ink.getHeight(), 100) << "the hits rise well above the floor";
    const auto blue = palette().accentBlue;
    EXPECT_EQ (test::countNear (image, trace, blue, 40), 0) << "only the input while the module is off";

    w.setParameter ("trOn", 1.0f);
    w.play (150, hits);
    EXPECT_GT (test::countNear (w.snapshot(), trace, blue, 40), 50);

    w.openChipMenu();
    juce::StringArray texts;
    for (const auto& e : w.menuEntries())
        texts.add (e.text + (e.ticked ? "*" : ""));
    EXPECT_EQ (texts.joinIntoString ("|"), "Window (wheel: zoom)|Static*|Dynamic|Reset zoom");
    w.choose ("Dynamic");
    EXPECT_EQ (w.scope->chipDetail(), "4.0 s");

    // Alt-wheel lowers the floor; the next scope reads the saved view.
    w.window->holdKeys (juce::ModifierKeys::altModifier);
    juce::MouseWheelDetails notch {};
    notch.deltaY = 1.0f;
    w.window->wheel ({ 480.0f, 150.0f }, notch);
    w.window->holdKeys ({});
    EXPECT_EQ (w.scope->chipDetail(), "4.0 s   -66 dB");
    EXPECT_EQ (LevelViewSettings::load().viewMode, 1);
}

/** The wheel and pinch movements that are no finite number. */
const float nonFinite[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity() };

/** A pinch through the window's peer, at a point of the root. */
void pinch (juce::Component& root, juce::Point<float> p, float scale)
{
    auto* peer = root.getPeer();
    ASSERT_NE (peer, nullptr);
    peer->handleMagnifyGesture (juce::MouseInputSource::InputSourceType::mouse,
                                peer->globalToLocal (root.localPointToGlobal (p)), juce::Time::currentTimeMillis(), scale);
    test::RealWindow::pump (0);
}

TEST (ScopeWindow, WheelAndPinchMovementsThatAreNoNumberLeaveTheSpectrumViewAlone)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no display";

    ScopeWindow<SpectrumVisualiser> w (saturation, "satOn", palette().accentOrange);
    const juce::Point<float> p (480.0f, 150.0f);
    // Zoomed in a little first, so that a jump back to the full range would show too.
    w.window->wheel (p, test::wheelBy (0.5f));
    const auto before = w.scope->view;
    const auto sameView = [&]
    {
        const auto& v = w.scope->view;
        return v.freqLoHz == before.freqLoHz && v.freqHiHz == before.freqHiHz && v.bottomDb == before.bottomDb
               && v.topDb == before.topDb;
    };

    const std::pair<const char*, juce::ModifierKeys> wheels[] = {
        { "plain wheel", {} }, { "Alt-wheel (levels)", juce::ModifierKeys::altModifier },
        { "Ctrl-wheel (frequencies)", juce::ModifierKeys::commandModifier }
    };
    for (const float d : nonFinite)
    {
        SCOPED_TRACE (d);
        for (const auto& [name, keys] : wheels)
        {
            SCOPED_TRACE (name);
            w.window->holdKeys (keys);
            w.window->wheel (p, test::wheelBy (d));
            juce::MouseWheelDetails sideways {};
            sideways.deltaX = d;
            w.window->wheel (p, sideways);
            w.window->holdKeys ({});
            EXPECT_TRUE (sameView());
        }
        pinch (w.root, p, d);
        EXPECT_TRUE (sameView()) << "pinch";
    }
}

TEST (ScopeWindow, WheelAndPinchMovementsThatAreNoNumberLeaveTheLevelScopesFloorAndWindowsAlone)
{
#if JUCE_WINDOWS
    GTEST_SKIP() << "not under Wine";
#endif
    if (! haveDisplay())
        GTEST_SKIP() << "no display";
    const TemporaryHome home;

    ScopeWindow<WaveformVisualiser> w (transient, "trOn", palette().accentBlue);
    const juce::Point<float> p (480.0f, 150.0f);
    for (const int mode : { 0, 1 })
    {
        SCOPED_TRACE (mode == 0 ? "static view" : "dynamic view");
        w.scope->settings.viewMode = mode;
        const auto settings = w.scope->settings;
        const float floor = w.scope->floorDb;
        const auto detail = w.scope->chipDetail();

        for (const float d : nonFinite)
        {
            SCOPED_TRACE (d);
            for (const auto keys : { juce::ModifierKeys(), juce::ModifierKeys (juce::ModifierKeys::altModifier) })
            {
                SCOPED_TRACE (keys.isAltDown() ? "Alt-wheel (floor)" : "plain wheel (window)");
                w.window->holdKeys (keys);
                w.window->wheel (p, test::wheelBy (d));
                w.window->holdKeys ({});
            }
            pinch (w.root, p, d);
            EXPECT_EQ (w.scope->floorDb, floor);
            EXPECT_EQ (w.scope->settings.windowSeconds, settings.windowSeconds);
            EXPECT_EQ (w.scope->settings.barsIndex, settings.barsIndex);
            EXPECT_EQ (w.scope->chipDetail(), detail);
        }
    }
}

/** The scope painted whole, and painted only inside area, at a display scale: the pixels of area
    must agree, as a repaint of part of the scope must show what a whole paint shows. */
int pixelsDifferingInPart (juce::Component& scope, juce::Rectangle<int> area, float scale)
{
    const auto size = (scope.getLocalBounds().toFloat() * scale).getSmallestIntegerContainer();
    const auto paint = [&] (bool part)
    {
        juce::Image image (juce::Image::ARGB, size.getWidth(), size.getHeight(), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        if (part)
            g.reduceClipRegion (area);
        scope.paintEntireComponent (g, true);
        return image;
    };
    const auto whole = paint (false), part = paint (true);
    // Only the pixels wholly inside area: its edge pixels are shared with what lies around it.
    const auto inside = (area.toFloat() * scale);
    int differing = 0;
    for (int y = (int) std::ceil (inside.getY()); y < (int) std::floor (inside.getBottom()); ++y)
        for (int x = (int) std::ceil (inside.getX()); x < (int) std::floor (inside.getRight()); ++x)
            differing += whole.getPixelAt (x, y) != part.getPixelAt (x, y) ? 1 : 0;
    return differing;
}

TEST (ScopeWindow, LevelScopeRepaintedInPartsShowsWhatAWholePaintShows)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no display";
    const TemporaryHome home;

    for (const bool added : { false, true })
    {
        SCOPED_TRACE (added ? "added trace" : "output trace");
        ScopeWindow<WaveformVisualiser> w (transient, "trOn", palette().accentBlue);
        if (added)
            w.scope->enableAddedTrace();
        w.setParameter ("trOn", 1.0f);
        // Steep hits of several heights, the output louder and quieter than the input in turn.
        w.play (150, [] (int i) { return i % 6000 < 300 ? 0.9f * (float) ((i / 6000) % 3 + 1) / 3.0f : 0.0f; });

        for (const auto mode : { 0, 1 })
        {
            w.scope->settings.viewMode = mode;
            for (const float scale : { 1.0f, 1.1f, 1.5f })
                for (const auto area : { juce::Rectangle<int> (40, 20, 30, 280), juce::Rectangle<int> (333, 40, 41, 200),
                                         juce::Rectangle<int> (700, 0, 17, 302), juce::Rectangle<int> (930, 30, 30, 272) })
                {
                    SCOPED_TRACE ("mode " + std::to_string (mode) + ", scale " + std::to_string (scale) + ", x "
                                  + std::to_string (area.getX()));
                    EXPECT_EQ (pixelsDifferingInPart (*w.scope, area, scale), 0);
                }
        }
    }
}

TEST (ScopeWindow, SpectrumScopeRepaintedInBandsShowsWhatAWholePaintShows)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no display";

    ScopeWindow<SpectrumVisualiser> w (saturation, "satOn", palette().accentOrange);
    w.setParameter ("satOn", 1.0f);
    w.setParameter ("satDrive", 18.0f);
    // A loud low tone with hits of noise: harmonics, steep edges and an added region.
    juce::Random random (5);
    w.play (90, [&random] (int i)
            { return 0.6f * (float) std::sin (0.0577 * i) + (i % 12000 < 600 ? 0.4f * (random.nextFloat() - 0.5f) : 0.0f); });
    ASSERT_TRUE (w.scope->analyser.hasSignal);

    for (const float scale : { 1.0f, 1.1f, 1.5f })
        for (const auto area : { juce::Rectangle<int> (0, 90, 960, 120), juce::Rectangle<int> (0, 160, 960, 142),
                                 juce::Rectangle<int> (200, 120, 300, 45) })
        {
            SCOPED_TRACE ("scale " + std::to_string (scale) + ", y " + std::to_string (area.getY()));
            EXPECT_EQ (pixelsDifferingInPart (*w.scope, area, scale), 0);
        }
}

} // namespace
} // namespace quorvel::ui
