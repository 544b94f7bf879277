// Reads the desktop's scale for the Standalone and for hosts that send none. The framework reads
// the XSETTINGS value only where a window manager publishes the screen's work area (and never
// GDK_SCALE), and then scales smoothly; the editor instead takes the number and zooms itself in
// whole pixel blocks.
#include "editor/DesktopScale.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
constexpr const char* kScalingSetting = "Gdk/WindowScalingFactor";
// Far beyond any zoom level: only keeps a huge GDK_SCALE a small number.
constexpr int kMaxGdkScale = 16;

/** A bounds-checked reader of the XSETTINGS wire format (little or big endian). */
struct SettingsReader
{
    // Borrowed from the caller and not freed here; it must stay valid for as long as the reader is
    // used.
    const unsigned char* data;
    unsigned long size;
    bool bigEndian;
    // Offset of the next unread byte. It stays at or below size, because it moves only after has()
    // agreed.
    unsigned long at = 0;

    // Subtracts rather than adding, since at + n could wrap for a huge n. With size 12 and at 10,
    // has (2) holds and has (3) does not.
    bool has (unsigned long n) const { return n <= size && at <= size - n; }

    bool card16 (std::uint32_t& value)
    {
        if (! has (2))
            return false;
        value = bigEndian ? (std::uint32_t) (data[at] << 8 | data[at + 1]) : (std::uint32_t) (data[at + 1] << 8 | data[at]);
        at += 2;
        return true;
    }

    // Joins two 16-bit halves: the first read is the high half in big endian and the low half in
    // little endian, so bytes 02 00 00 00 give 2 in little endian. If the second half is missing,
    // the first stays consumed, so a caller has to stop on false.
    bool card32 (std::uint32_t& value)
    {
        std::uint32_t a = 0, b = 0;
        if (! card16 (a) || ! card16 (b))
            return false;
        value = bigEndian ? (a << 16 | b) : (b << 16 | a);
        return true;
    }

    bool skip (unsigned long n)
    {
        if (! has (n))
            return false;
        at += n;
        return true;
    }

    // Rounds up to the next multiple of four, the format's alignment for names and strings: 23
    // becomes 24, while 24 and 0 stay as they are.
    static unsigned long padded (unsigned long n) { return (n + 3) & ~3ul; }
};
} // namespace

int windowScalingFactorFromXSettings (const unsigned char* data, unsigned long size)
{
    // The header takes 12 bytes: the byte order and three unused bytes, a serial, and the number
    // of settings.
    if (data == nullptr || size < 12)
        return 0;
    SettingsReader reader { data, size, data[0] != 0 };
    std::uint32_t serial = 0, count = 0;
    if (! reader.skip (4) || ! reader.card32 (serial) || ! reader.card32 (count))
        return 0;

    // The count comes from the data, but each pass that goes on consumes at least eight bytes, so
    // an inflated count ends at a failed bounds check.
    for (std::uint32_t i = 0; i < count; ++i)
    {
        if (! reader.has (4))
            return 0;
        // The type is peeked at here; the skip below then passes it together with its pad byte.
        // The check for four bytes covers both and the name length.
        const unsigned char type = data[reader.at];
        std::uint32_t nameLength = 0, lastChange = 0;
        reader.skip (2);
        if (! reader.card16 (nameLength) || ! reader.has (SettingsReader::padded (nameLength)))
            return 0;
        // Names carry no terminating null, so the lengths are compared first; that also keeps
        // memcmp inside both buffers.
        const bool wanted = nameLength == std::strlen (kScalingSetting)
                            && std::memcmp (data + reader.at, kScalingSetting, nameLength) == 0;
        reader.skip (SettingsReader::padded (nameLength));
        if (! reader.card32 (lastChange))
            return 0;

        switch (type)
        {
            case 0: // integer
            {
                std::uint32_t value = 0;
                if (! reader.card32 (value))
                    return 0;
                // The first match decides: 2 gives 2, while 0, 17 or a value with its top bit set
                // gives 0.
                if (wanted)
                    return (std::int32_t) value > 0 && value <= 16 ? (int) value : 0;
                break;
            }
            case 1: // string
            {
                std::uint32_t length = 0;
                if (! reader.card32 (length) || ! reader.skip (SettingsReader::padded (length)))
                    return 0;
                break;
            }
            case 2: // colour: four 16-bit channels
                if (! reader.skip (8))
                    return 0;
                break;
            default:
                // The size of an unknown type is not known, so the next setting cannot be located
                // and the walk has to end.
                return 0;
        }
    }
    return 0;
}

double xftDpiFromResources (const char* resources)
{
    if (resources == nullptr)
        return 0.0;
    const std::string text (resources);
    const std::string key = "Xft.dpi:";
    for (std::size_t line = 0; line < text.size();)
    {
        const auto end = text.find ('\n', line);
        const auto row = text.substr (line, end == std::string::npos ? std::string::npos : end - line);
        // The key must open the line, colon included. The first such line decides, so
        // "Xft.dpi:\t144" gives 144, and an unusable number there gives 0 without looking at later
        // lines.
        if (row.compare (0, key.size(), key) == 0)
        {
            const double dpi = std::strtod (row.c_str() + key.size(), nullptr);
            return dpi > 0.0 && dpi < 2000.0 ? dpi : 0.0;
        }
        if (end == std::string::npos)
            break;
        line = end + 1;
    }
    return 0.0;
}

int gdkScaleFromEnvironment (const char* value)
{
    if (value == nullptr)
        return 0;
    // GTK takes atol's reading: leading blanks, a sign, digits, and whatever follows ignored.
    errno = 0;
    const long scale = std::strtol (value, nullptr, 10);
    if (errno == ERANGE && scale > 0)
        return kMaxGdkScale;
    // "2" gives 2, "1.5" gives 1, "abc" and "-3" give 1, and "40" gives 16.
    return scale < 1 ? 1 : (int) std::min<long> (scale, kMaxGdkScale);
}

// The first source with an answer wins. A GDK_SCALE that is set yields at least 1, so the dpi
// counts only when the variable is absent: 144 dpi gives 1.5 without it, but 1 with GDK_SCALE=1.
double chooseDesktopScale (int xsettingsFactor, const char* gdkScale, double xftDpi)
{
    if (xsettingsFactor > 0)
        return xsettingsFactor;
    if (const int scale = gdkScaleFromEnvironment (gdkScale); scale > 0)
        return scale;
    if (xftDpi > 0.0)
        return xftDpi / 96.0;
    return 1.0;
}

double desktopWindowScale()
{
    const char* gdkScale = std::getenv ("GDK_SCALE");
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return chooseDesktopScale (0, gdkScale, 0.0);

    int factor = 0;
    const auto selection = XInternAtom (display, ("_XSETTINGS_S" + std::to_string (DefaultScreen (display))).c_str(), False);
    const auto property = XInternAtom (display, "_XSETTINGS_SETTINGS", False);
    // The settings live in a property on the window that owns this screen's selection. With no
    // owner the factor stays 0 and the other sources decide.
    if (const Window owner = XGetSelectionOwner (display, selection); owner != None)
    {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, remaining = 0;
        unsigned char* data = nullptr;
        // The length is in 32-bit units, so up to 64 KiB are read. The property's type has the
        // same name as the property, hence one atom in both places.
        if (XGetWindowProperty (display, owner, property, 0, 16384, False, property, &type, &format, &items,
                                &remaining, &data) == Success
            && data != nullptr)
        {
            if (format == 8)
                factor = windowScalingFactorFromXSettings (data, items);
            XFree (data);
        }
    }
    // The string belongs to the display connection, so it has to be parsed before the connection
    // closes.
    const double dpi = xftDpiFromResources (XResourceManagerString (display));
    XCloseDisplay (display);
    return chooseDesktopScale (factor, gdkScale, dpi);
}

ScreenArea desktopWorkArea()
{
    ScreenArea area;
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return area;
    const Window root = DefaultRootWindow (display);
    const auto cardinals = [&] (const char* name, long count, auto&& use) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, remaining = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty (display, root, XInternAtom (display, name, False), 0, count, False, XA_CARDINAL, &type,
                                &format, &items, &remaining, &data) == Success
            && data != nullptr)
        {
            // Xlib hands over 32-bit items as an array of long, even where long has 64 bits. The
            // callback must copy what it needs, as the data is freed right after it.
            if (format == 32)
                use (reinterpret_cast<const long*> (data), items);
            XFree (data);
        }
    };
    // Four numbers per desktop: the current one's, or the first's.
    long desktop = 0;
    // Has to run before the work area is read, because the index picks the group of four there.
    // The limit of 64 matches the 4 * 64 values requested below.
    cardinals ("_NET_CURRENT_DESKTOP", 1, [&] (const long* values, unsigned long items) {
        if (items == 1 && values[0] >= 0 && values[0] < 64)
            desktop = values[0];
    });
    cardinals ("_NET_WORKAREA", 4 * 64, [&] (const long* values, unsigned long items) {
        // Desktop 2 needs 12 values and then starts at index 8; if only 4 were published, it falls
        // back to index 0. Fewer than four leave the area empty.
        const auto first = (unsigned long) (items >= (unsigned long) (4 * (desktop + 1)) ? 4 * desktop : 0);
        if (items >= first + 4)
            area = { (int) values[first], (int) values[first + 1], (int) values[first + 2], (int) values[first + 3] };
    });
    XCloseDisplay (display);
    return area;
}
