// Where the editor's zoom comes from when no host gives one: the desktop's XSETTINGS scale (read
// from raw data as an X server hands it over, in either byte order, among other settings of every
// type, and cut or malformed), then GDK_SCALE as GTK reads it, then Xft.dpi.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/DesktopScale.h"

namespace
{
enum Type : unsigned char
{
    integer = 0,
    text = 1,
    colour = 2
};

struct Setting
{
    Type type;
    std::string name;
    std::uint32_t number = 0; // an integer's value
    std::string value = {};   // a string's value
};

const Setting kScale2 { integer, "Gdk/WindowScalingFactor", 2 };

/** The XSETTINGS property in the given byte order. `count` is the number of settings it
    announces (-1: as many as given); `cut` bytes are taken off the end. */
std::vector<unsigned char> xsettings (bool bigEndian, const std::vector<Setting>& settings, int count = -1, size_t cut = 0)
{
    std::vector<unsigned char> bytes;
    const auto card16 = [&] (std::uint32_t v) {
        const unsigned char hi = (unsigned char) (v >> 8), lo = (unsigned char) v;
        bytes.insert (bytes.end(), { bigEndian ? hi : lo, bigEndian ? lo : hi });
    };
    const auto card32 = [&] (std::uint32_t v) {
        card16 (bigEndian ? v >> 16 : v & 0xffff);
        card16 (bigEndian ? v & 0xffff : v >> 16);
    };
    const auto padded = [&] (const std::string& s) {
        bytes.insert (bytes.end(), s.begin(), s.end());
        while (bytes.size() % 4 != 0)
            bytes.push_back (0xee); // padding need not be zero
    };
    bytes.insert (bytes.end(), { (unsigned char) (bigEndian ? 1 : 0), 0, 0, 0 });
    card32 (7); // serial
    card32 (count < 0 ? (std::uint32_t) settings.size() : (std::uint32_t) count);
    for (const auto& s : settings)
    {
        bytes.insert (bytes.end(), { (unsigned char) s.type, 0 });
        card16 ((std::uint32_t) s.name.size());
        padded (s.name);
        card32 (3); // last change
        if (s.type == integer)
            card32 (s.number);
        else if (s.type == text)
        {
            card32 ((std::uint32_t) s.value.size());
            padded (s.value);
        }
        else
            for (std::uint32_t channel : { 0x1111u, 0x2222u, 0x3333u, 0xffffu })
                card16 (channel);
    }
    bytes.resize (bytes.size() - std::min (cut, bytes.size()));
    return bytes;
}

struct Row
{
    const char* what;
    std::vector<unsigned char> data;
    int scale; // 0: none found
};
} // namespace

TEST (DesktopScale, XSettingsTable)
{
    const Setting theme { text, "Net/ThemeName", 0, "Adwaita" };     // a name and a value of odd length
    const Setting dpi { integer, "Xft/DPI", 147456 };                // odd name, before the scale
    const Setting cursor { colour, "Gtk/CursorColour", 0 };          // a colour's four channels
    const Setting font { text, "Gtk/FontName", 0, "Cantarell 11" }; // lengths that need no padding
    const Row rows[] = {
        { "alone, little endian", xsettings (false, { kScale2 }), 2 },
        { "alone, big endian", xsettings (true, { kScale2 }), 2 },
        { "first, little endian", xsettings (false, { kScale2, theme, dpi }), 2 },
        { "last after every type, little endian", xsettings (false, { theme, dpi, cursor, font, { integer, "Gdk/WindowScalingFactor", 3 } }), 3 },
        { "last after every type, big endian", xsettings (true, { theme, dpi, cursor, font, { integer, "Gdk/WindowScalingFactor", 3 } }), 3 },
        { "between, big endian", xsettings (true, { cursor, kScale2, theme }), 2 },
        { "largest", xsettings (false, { { integer, "Gdk/WindowScalingFactor", 16 } }), 16 },
        { "absent", xsettings (false, { theme, dpi, cursor }), 0 },
        { "none at all", xsettings (true, {}), 0 },
        { "zero", xsettings (false, { { integer, "Gdk/WindowScalingFactor", 0 } }), 0 },
        { "negative", xsettings (true, { { integer, "Gdk/WindowScalingFactor", 0xffffffffu } }), 0 },
        { "beyond 16", xsettings (false, { { integer, "Gdk/WindowScalingFactor", 17 } }), 0 },
        { "as a string", xsettings (false, { { text, "Gdk/WindowScalingFactor", 0, "2" } }), 0 },
        { "a longer name", xsettings (false, { { integer, "Gdk/WindowScalingFactorX", 2 } }), 0 },
        { "a shorter name", xsettings (false, { { integer, "Gdk/WindowScalingFacto", 2 } }), 0 },
        { "cut inside its value", xsettings (false, { theme, kScale2 }, -1, 1), 0 },
        { "cut inside an earlier string", xsettings (true, { theme, kScale2 }, -1, 40), 0 },
        { "more settings announced than present", xsettings (false, { theme }, 2), 0 },
        { "fewer announced than present", xsettings (false, { theme, kScale2 }, 1), 0 },
        { "an unknown type first", xsettings (false, { { (Type) 3, "Odd/One", 0 }, kScale2 }), 0 },
        { "header only", { 0, 0, 0, 0, 1, 0, 0, 0 }, 0 },
    };
    for (const auto& row : rows)
        EXPECT_EQ (windowScalingFactorFromXSettings (row.data.data(), row.data.size()), row.scale) << row.what;
    EXPECT_EQ (windowScalingFactorFromXSettings (nullptr, 64), 0);

    // Cut anywhere before its value, the data holds no factor; nothing is read past its end.
    for (const bool big : { false, true })
    {
        const auto full = xsettings (big, { { text, "Net/ThemeName", 0, "Adwaita" }, { colour, "Gtk/Colour", 0 }, kScale2 });
        for (std::size_t size = 0; size + 4 <= full.size(); ++size)
        {
            const std::vector<unsigned char> cut (full.begin(), full.begin() + (long) size);
            ASSERT_EQ (windowScalingFactorFromXSettings (cut.data(), cut.size()), 0) << size << (big ? " big endian" : "");
        }
    }
}

TEST (GdkScale, IsReadAsGtkReadsIt)
{
    struct Case
    {
        const char* value;
        int scale;
    };
    const Case cases[] = {
        { nullptr, 0 }, // not set
        { "1", 1 },      { "2", 2 },    { "3", 3 },       { " 2", 2 },       { "+2", 2 },
        { "2.5", 2 },    { "2x", 2 },   { "02", 2 },      { "4", 4 },        { "16", 16 },
        { "17", 16 },    { "99999999999999999999", 16 },
        // GTK draws at 1 for all of these.
        { "", 1 },       { "0", 1 },    { "-2", 1 },      { "abc", 1 },      { "x2", 1 },
        { "-99999999999999999999", 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (gdkScaleFromEnvironment (c.value), c.scale) << (c.value == nullptr ? "(not set)" : c.value);
}

TEST (DesktopScale, XSettingsThenGdkScaleThenXftDpi)
{
    struct Case
    {
        int xsettings;
        const char* gdkScale;
        double xftDpi;
        double scale;
    };
    const Case cases[] = {
        { 0, nullptr, 0.0, 1.0 },   // nothing said: 1
        { 2, nullptr, 0.0, 2.0 },   // the desktop's setting
        { 2, "1", 192.0, 2.0 },     // it wins over the variable and the font resolution
        { 3, "2", 0.0, 3.0 },
        { 0, "2", 0.0, 2.0 },       // no desktop setting: the variable
        { 0, "2", 96.0, 2.0 },      // over the font resolution
        { 0, "3", 192.0, 3.0 },
        { 0, "junk", 192.0, 1.0 },  // GTK draws such a value at 1, whatever the resolution
        { 0, "0", 0.0, 1.0 },
        { 0, nullptr, 192.0, 2.0 }, // only the font resolution
        { 0, nullptr, 144.0, 1.5 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (chooseDesktopScale (c.xsettings, c.gdkScale, c.xftDpi), c.scale)
            << c.xsettings << ", " << (c.gdkScale == nullptr ? "(not set)" : c.gdkScale) << ", " << c.xftDpi;
}

TEST (XftDpi, IsReadFromItsOwnLineOnly)
{
    EXPECT_EQ (xftDpiFromResources ("Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n"), 192.0);
    EXPECT_EQ (xftDpiFromResources ("Xft.dpi: 144"), 144.0);
    EXPECT_EQ (xftDpiFromResources ("Xft.dpix:\t192\n"), 0.0);
    EXPECT_EQ (xftDpiFromResources ("*Xft.dpi:\t192\n"), 0.0);
    EXPECT_EQ (xftDpiFromResources ("Xft.dpi:\t-5\n"), 0.0);
    EXPECT_EQ (xftDpiFromResources ("Xft.dpi:\tmany\n"), 0.0);
    EXPECT_EQ (xftDpiFromResources (""), 0.0);
    EXPECT_EQ (xftDpiFromResources (nullptr), 0.0);
}
