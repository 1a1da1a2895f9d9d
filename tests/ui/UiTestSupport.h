#pragma once

#include "ui/look/Clock.h"
#include "ui/look/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace quorvel::ui::test
{

/** Replaces the animation clock with a time the test sets, for its lifetime. */
class FakeClock
{
public:
    explicit FakeClock (double startSeconds = 1000.0)
    {
        now() = startSeconds;
        setClockSource ([] { return now(); });
    }
    ~FakeClock() { setClockSource (nullptr); }

    void set (double seconds) { now() = seconds; }
    void advance (double seconds) { now() += seconds; }
    double seconds() const { return now(); }

private:
    static double& now()
    {
        static double t = 0.0;
        return t;
    }
};

/** Selects a theme for its lifetime and restores the previous one. */
class ThemeScope
{
public:
    explicit ThemeScope (int theme) : previous (currentTheme()) { selectTheme (theme); }
    ~ThemeScope() { selectTheme (previous); }

private:
    int previous;
};

/** An image of the given size filled with background, then painted by paint. */
inline juce::Image paintImage (int w, int h, juce::Colour background, const std::function<void (juce::Graphics&)>& paint)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    g.fillAll (background);
    paint (g);
    return image;
}

/** The component painted entirely with the look and feel, magnified by zoom, on background. */
inline juce::Image paintMagnified (juce::Component& c, juce::LookAndFeel& lookAndFeel, float zoom, juce::Colour background)
{
    c.setLookAndFeel (&lookAndFeel);
    auto image = paintImage (juce::roundToInt ((float) c.getWidth() * zoom), juce::roundToInt ((float) c.getHeight() * zoom),
                             background, [&] (juce::Graphics& g)
                             {
                                 g.addTransform (juce::AffineTransform::scale (zoom));
                                 c.paintEntireComponent (g, true);
                             });
    c.setLookAndFeel (nullptr);
    return image;
}

inline int channelDistance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()));
}

/** Pixels within area whose colour lies within tolerance of c. */
inline int countNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour c, int tolerance = 6)
{
    int n = 0;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (channelDistance (image.getPixelAt (x, y), c) <= tolerance)
                ++n;
    return n;
}

/** Bounding box of the pixels that differ from background by more than tolerance. */
inline juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Colour background, int tolerance = 8,
                                       juce::Rectangle<int> area = {})
{
    if (area.isEmpty())
        area = image.getBounds();

    int left = area.getRight(), top = area.getBottom(), right = area.getX() - 1, bottom = area.getY() - 1;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (channelDistance (image.getPixelAt (x, y), background) > tolerance)
            {
                left = juce::jmin (left, x);
                top = juce::jmin (top, y);
                right = juce::jmax (right, x);
                bottom = juce::jmax (bottom, y);
            }

    return left > right ? juce::Rectangle<int>() : juce::Rectangle<int> (left, top, right - left + 1, bottom - top + 1);
}

/** True when both images hold the same pixels within area. */
inline bool samePixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area, int tolerance = 0)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (channelDistance (a.getPixelAt (x, y), b.getPixelAt (x, y)) > tolerance)
                return false;
    return true;
}

/** A plain mouse-wheel movement of deltaY (a notch is 0.195 on X11, 0.234 on Windows). */
inline juce::MouseWheelDetails wheelBy (float deltaY)
{
    juce::MouseWheelDetails w {};
    w.deltaY = deltaY;
    return w;
}

/** Delivers the framework's pending messages (asynchronous callbacks, modal results). */
void pumpMessages (int maxMessages = 500);

/** One menu entry as the menu window shows it. */
struct MenuEntry
{
    juce::String text;
    bool ticked;
    juce::AccessibilityHandler* handler;
};

/** The first popup-menu window open inside root (a "popupHost"), or null. */
juce::Component* findMenuWindow (const juce::Component& root);

/** The popup-menu windows open on the desktop as windows of their own, the first opened first. */
std::vector<juce::Component*> topLevelMenuWindows();

/** The entries of a menu window, in order; none for null. */
std::vector<MenuEntry> entriesOf (const juce::Component* menuWindow);

/** The entries of the menu window inside root, in order. */
std::vector<MenuEntry> menuEntries (const juce::Component& root);

/** Presses the entry of a menu window with the given text, as a screen reader would; false when
    there is none. A submenu's entry opens the submenu. */
bool chooseEntryOf (const juce::Component* menuWindow, const juce::String& text);

/** chooseEntryOf the menu window inside root. */
bool chooseMenuEntry (const juce::Component& root, const juce::String& text);

/** Delivers messages until done holds or the time is up; done's last answer. */
bool pumpUntil (const std::function<bool()>& done, int milliseconds);

} // namespace quorvel::ui::test
