#pragma once

/** The scale the X11 desktop asks programs to draw at: the XSETTINGS window-scaling factor
    ("Gdk/WindowScalingFactor", what GNOME's display settings set), else the Xft.dpi resource
    over 96, else 1. Opens its own short connection to the display; 1 without a display. */
double desktopWindowScale();

/** The same reading from the raw XSETTINGS property (exposed for tests): the window-scaling
    factor, or 0 when the data holds none or is malformed. */
int windowScalingFactorFromXSettings (const unsigned char* data, unsigned long size);

/** The Xft.dpi value from a resource-manager string, or 0 when it holds none. */
double xftDpiFromResources (const char* resources);
