/*
 * Interns a fixed list of window manager atoms over one X connection that stays open until the
 * process ends.
 */
#include "BareDisplay.h"

#include <X11/Xlib.h>

#include <initializer_list>

namespace plugin_host
{
void createWindowManagerAtoms()
{
    static Display* const display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return;
    // False for only-if-exists makes the server create a missing atom; an existing one is just
    // looked up.
    for (const char* name : { "WM_STATE", "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "WM_CHANGE_STATE",
                              "_NET_WM_PING", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_WINDOW_TYPE",
                              "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_MOTIF_WM_HINTS",
                              "_NET_WM_ALLOWED_ACTIONS" })
        XInternAtom (display, name, False);
    XSync (display, False);
}
} // namespace plugin_host
