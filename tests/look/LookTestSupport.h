#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "look/SauceLookAndFeel.h"

// The resource module's lookup, declared here because its generated header is private to the
// plug-in target; tests use it as an independent way to reach a resource by name.
namespace BinaryData
{
const char* getNamedResource (const char* resourceNameUTF8, int& dataSizeInBytes);
}

namespace looktest
{
/** Software image, so pixels are exactly what the renderer wrote, with or without a display. */
inline juce::Image makeImage (int width, int height, juce::Colour background = juce::Colours::transparentBlack)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    if (! background.isTransparent())
        image.clear (image.getBounds(), background);
    return image;
}

inline juce::Image render (int width, int height, const std::function<void (juce::Graphics&)>& draw,
                           juce::Colour background = juce::Colours::transparentBlack)
{
    auto image = makeImage (width, height, background);
    {
        juce::Graphics g (image);
        draw (g);
    }
    return image;
}

inline juce::uint32 argbAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getARGB();
}

/** Decodes an embedded picture by its resource identifier, or gives a null image. */
inline juce::Image embeddedPicture (const char* identifier)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (identifier, size);
    return data != nullptr ? juce::ImageFileFormat::loadFrom (data, (size_t) size) : juce::Image();
}

/** Number of pixels in the image that differ between a and b (same size required). */
inline int countDifferences (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int differences = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (argbAt (a, x, y) != argbAt (b, x, y))
                ++differences;
    return differences;
}

inline int countDifferences (const juce::Image& a, const juce::Image& b)
{
    return countDifferences (a, b, a.getBounds());
}

/** Installs a look-and-feel as the desktop default, the way the editor does, so that fonts
    resolve their typeface through it; restores the previous default afterwards. */
class ScopedDefaultLook
{
public:
    explicit ScopedDefaultLook (juce::LookAndFeel& look)
        : previous (juce::LookAndFeel::getDefaultLookAndFeel())
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
        juce::Typeface::clearTypefaceCache(); // typefaces resolved under another default are cached
    }

    ~ScopedDefaultLook()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&previous);
        juce::Typeface::clearTypefaceCache();
    }

private:
    juce::LookAndFeel& previous;
};

/** A look-and-feel installed as the desktop default, as the editor installs it: only then do
    the default fonts it hands out resolve to the pixel typeface. */
class LookTest : public ::testing::Test
{
protected:
    SauceLookAndFeel look;
    ScopedDefaultLook asDefault { look };
};
} // namespace looktest
