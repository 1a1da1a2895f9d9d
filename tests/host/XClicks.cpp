/*
 * Finds a window by walking down the X window tree and posts synthetic button events to it through
 * Xlib. Each call opens a display connection of its own and closes it on return; a window id is
 * valid on the whole server, so the one found by the first function can be handed to the second.
 */
#include "XClicks.h"

#include <X11/Xlib.h>

#include <initializer_list>
#include <memory>

namespace xclicks
{
namespace
{
// unique_ptr skips its deleter for null, so a display that failed to open is never closed.
struct DisplayCloser
{
    void operator() (Display* d) const { XCloseDisplay (d); }
};

using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

DisplayPtr openDisplay() { return DisplayPtr (XOpenDisplay (nullptr)); }
} // namespace

unsigned long innermostWindow (void* parent)
{
    const auto display = openDisplay();
    if (display == nullptr || parent == nullptr)
        return 0;

    Window current = (Window) parent, found = 0;
    for (;;)
    {
        Window root = 0, up = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display.get(), current, &root, &up, &children, &count) == 0)
            break;
        // The largest child: the host keeps tiny helper windows beside the embedded one.
        Window next = 0;
        // The strict comparison below keeps the earlier of two children of equal size.
        long largest = 0;
        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes a {};
            if (XGetWindowAttributes (display.get(), children[i], &a) != 0 && (long) a.width * a.height > largest)
            {
                largest = (long) a.width * a.height;
                next = children[i];
            }
        }
        if (children != nullptr)
            XFree (children);
        if (next == 0)
            break;
        // Set only after a step down, so a parent without children gives 0 and not itself.
        found = current = next;
    }
    return found;
}

bool click (unsigned long window, int x, int y)
{
    const auto display = openDisplay();
    if (display == nullptr)
        return false;

    // Far apart in time, so that no two clicks make a double-click.
    static Time time = 100000;
    // The first press is stamped 105000 and its release 105001; the next press follows at 110002.
    time += 5000;

    Window root = DefaultRootWindow (display.get()), child = 0;
    int rootX = 0, rootY = 0;
    XTranslateCoordinates (display.get(), window, root, x, y, &rootX, &rootY, &child);

    for (const int type : { ButtonPress, ButtonRelease })
    {
        XEvent event {};
        auto& b = event.xbutton;
        b.type = type;
        b.display = display.get();
        b.window = window;
        b.root = root;
        b.subwindow = 0;
        b.time = time++;
        b.x = x;
        b.y = y;
        b.x_root = rootX;
        b.y_root = rootY;
        // X reports the buttons held just before the event: none for the press, button 1 for the
        // release.
        b.state = type == ButtonPress ? 0 : Button1Mask;
        b.button = Button1;
        b.same_screen = True;
        XSendEvent (display.get(), window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
    }
    XFlush (display.get());
    return true;
}
} // namespace xclicks
