#pragma once

/** The scale the X11 desktop asks programs to draw at: the XSETTINGS window-scaling factor
    ("Gdk/WindowScalingFactor", what GNOME's display settings set), else GDK_SCALE, else the
    Xft.dpi resource over 96, else 1. Opens its own short connection to the display; without a
    display, GDK_SCALE or 1. */
double desktopWindowScale();

/** The choice desktopWindowScale makes from what it read: an XSETTINGS factor (0 for none),
    the GDK_SCALE variable (null when it is not set) and an Xft.dpi value (0 for none). */
double chooseDesktopScale (int xsettingsFactor, const char* gdkScale, double xftDpi);

/** GDK_SCALE read as GTK reads it: the whole number its text starts with, and 1 for a value
    that starts with none or with one below 1 (GTK then draws at 1 as well, and ignores the
    desktop's own scale). 0 when the variable is not set; at most 16. */
int gdkScaleFromEnvironment (const char* value);

/** The same reading from the raw XSETTINGS property (exposed for tests): the window-scaling
    factor, or 0 when the data holds none or is malformed. */
int windowScalingFactorFromXSettings (const unsigned char* data, unsigned long size);

/** The Xft.dpi value from a resource-manager string, or 0 when it holds none. */
double xftDpiFromResources (const char* resources);

/** A rectangle of the screen, in its own pixels. */
struct ScreenArea
{
    int x = 0, y = 0, width = 0, height = 0;
    bool isEmpty() const { return width <= 0 || height <= 0; }
};

/** The screen's free area, without the panels: the _NET_WORKAREA a window manager (or a desktop
    without one) publishes for the current desktop; empty when none is published. The framework
    reads it only to find the screen and takes the whole screen as free. */
ScreenArea desktopWorkArea();
