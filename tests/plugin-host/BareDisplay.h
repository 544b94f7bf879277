// Lets the framework open windows on an X server without a window manager (Xvfb in CI).
#pragma once

namespace plugin_host
{
/** A window manager creates atoms such as WM_STATE that the framework reads back without
    checking they exist; on a bare server that is an X error, which ends the process. Creating
    them first (and keeping this connection, so the server does not reset and forget them)
    lets windows open. Call before the framework connects; does nothing without a display. */
void createWindowManagerAtoms();
} // namespace plugin_host
