#pragma once

/** Mouse clicks for a hosted editor, which draws in a window of its own that the plug-in's framework
    places inside the host's window: the press and release go through the X server to that window,
    without moving the display's pointer, so that nothing else on the display is touched. X11 only. */
namespace xclicks
{
/** The deepest window below parent (a host window's native handle), following the largest child at
    each level; 0 when there is none. */
unsigned long innermostWindow (void* parent);

/** A left click at (x, y) in the pixels of window; false when no X display can be opened. */
bool click (unsigned long window, int x, int y);
} // namespace xclicks
