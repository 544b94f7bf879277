// Where the editor's zoom comes from when no host gives one: the desktop's XSETTINGS scale, then
// GDK_SCALE as GTK reads it, then Xft.dpi.
#include "editor/DesktopScale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
/** XSETTINGS data as a settings daemon publishes it, in either byte order. */
class SettingsBlob
{
public:
    explicit SettingsBlob (bool bigEndian) : big (bigEndian) {}

    SettingsBlob& integer (const std::string& name, std::uint32_t value)
    {
        header (0, name);
        card32 (value);
        return *this;
    }

    SettingsBlob& string (const std::string& name, const std::string& value)
    {
        header (1, name);
        card32 ((std::uint32_t) value.size());
        text (value);
        return *this;
    }

    SettingsBlob& colour (const std::string& name)
    {
        header (2, name);
        for (int channel = 0; channel < 4; ++channel)
            card16 (0x8000);
        return *this;
    }

    std::vector<unsigned char> bytes() const
    {
        std::vector<unsigned char> out { (unsigned char) (big ? 1 : 0), 0, 0, 0 };
        const auto append32 = [&] (std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                out.push_back ((unsigned char) (big ? v >> (24 - 8 * i) : v >> (8 * i)));
        };
        append32 (7); // serial
        append32 (count);
        out.insert (out.end(), body.begin(), body.end());
        return out;
    }

private:
    void header (unsigned char type, const std::string& name)
    {
        ++count;
        body.push_back (type);
        body.push_back (0);
        card16 ((std::uint16_t) name.size());
        text (name);
        card32 (1); // last change
    }

    void card16 (std::uint16_t v)
    {
        body.push_back ((unsigned char) (big ? v >> 8 : v));
        body.push_back ((unsigned char) (big ? v : v >> 8));
    }

    void card32 (std::uint32_t v)
    {
        card16 ((std::uint16_t) (big ? v >> 16 : v));
        card16 ((std::uint16_t) (big ? v : v >> 16));
    }

    void text (const std::string& s)
    {
        body.insert (body.end(), s.begin(), s.end());
        while (body.size() % 4 != 0)
            body.push_back (0);
    }

    bool big;
    std::uint32_t count = 0;
    std::vector<unsigned char> body;
};

int factorOf (const std::vector<unsigned char>& data)
{
    return windowScalingFactorFromXSettings (data.data(), (unsigned long) data.size());
}

TEST (XSettingsScale, FindsTheWindowScalingFactorAmongOtherSettingsInEitherByteOrder)
{
    for (const bool big : { false, true })
    {
        SCOPED_TRACE (big ? "big endian" : "little endian");
        const auto full = SettingsBlob (big)
                              .string ("Net/ThemeName", "Adwaita")
                              .colour ("Gtk/Colour")
                              .integer ("Xft/DPI", 98304)
                              .integer ("Gdk/WindowScalingFactor", 2)
                              .bytes();
        EXPECT_EQ (factorOf (full), 2);
        EXPECT_EQ (factorOf (SettingsBlob (big).integer ("Xft/DPI", 196608).bytes()), 0);
        EXPECT_EQ (factorOf (SettingsBlob (big).integer ("Gdk/WindowScalingFactor", 0).bytes()), 0);
        EXPECT_EQ (factorOf (SettingsBlob (big).integer ("Gdk/WindowScalingFactor", 0xffffffffu).bytes()), 0);
        EXPECT_EQ (factorOf (SettingsBlob (big).string ("Gdk/WindowScalingFactor", "2").bytes()), 0);

        // Cut anywhere before its value, the data holds no factor; nothing is read past its end.
        for (std::size_t size = 0; size + 4 <= full.size(); ++size)
        {
            const std::vector<unsigned char> cut (full.begin(), full.begin() + (long) size);
            ASSERT_EQ (windowScalingFactorFromXSettings (cut.data(), (unsigned long) cut.size()), 0) << size;
        }
    }
    EXPECT_EQ (windowScalingFactorFromXSettings (nullptr, 100), 0);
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
} // namespace
