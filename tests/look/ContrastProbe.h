#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <functional>
#include <map>
#include <vector>

// Reads text contrast off rendered pixels: for each piece of text, the colour behind it and the
// colour of its ink, as a user would see them, whatever colour table produced them.
namespace contrast
{
/** WCAG 2 relative luminance of an opaque colour. */
inline double relativeLuminance (juce::Colour c)
{
    const auto linear = [] (juce::uint8 channel) {
        const double v = channel / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow ((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear (c.getRed()) + 0.7152 * linear (c.getGreen()) + 0.0722 * linear (c.getBlue());
}

/** WCAG 2 contrast ratio, 1 (none) to 21 (black on white). */
inline double ratio (juce::Colour a, juce::Colour b)
{
    const auto la = relativeLuminance (a), lb = relativeLuminance (b);
    return (juce::jmax (la, lb) + 0.05) / (juce::jmin (la, lb) + 0.05);
}

/** What one piece of text looks like on screen. */
struct Reading
{
    juce::String what;
    juce::Rectangle<int> area;
    juce::Colour background, ink;
    int inkPixels = 0;
    double contrast = 1.0;
};

inline juce::String describe (const Reading& r)
{
    return r.what + " at " + r.area.toString() + ": ink #" + r.ink.toDisplayString (false) + " on #"
         + r.background.toDisplayString (false) + " (" + juce::String (r.inkPixels) + " px), "
         + juce::String (r.contrast, 2) + ":1";
}

/** In an area of an opaque rendering, the background is the commonest colour and the ink the
    commonest of all other colours: glyphs are drawn in one colour, so their solid pixels
    outnumber each of the blended shades at their edges. */
inline Reading read (const juce::Image& image, juce::Rectangle<int> area, const juce::String& what)
{
    Reading reading;
    reading.what = what;
    reading.area = area = area.getIntersection (image.getBounds());

    std::map<juce::uint32, int> counts;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            ++counts[image.getPixelAt (x, y).getARGB()];

    const auto commonest = [&counts] (juce::uint32 except, int& count) {
        juce::uint32 best = except;
        count = 0;
        for (const auto& [argb, n] : counts)
            if (argb != except && n > count)
            {
                best = argb;
                count = n;
            }
        return best;
    };

    int backgroundPixels = 0;
    const auto background = commonest (0, backgroundPixels);
    const auto ink = commonest (background, reading.inkPixels);
    reading.background = juce::Colour (background);
    reading.ink = juce::Colour (ink);
    reading.contrast = reading.inkPixels > 0 ? ratio (reading.background, reading.ink) : 1.0;
    return reading;
}

/** Where a component's text is drawn, in its own coordinates: inside the frames and highlight
    strips the look draws around text, and beside a tick box. */
inline juce::Rectangle<int> textArea (const juce::Component& c)
{
    if (auto* label = dynamic_cast<const juce::Label*> (&c))
        return label->getBorderSize().subtractedFrom (c.getLocalBounds());
    if (dynamic_cast<const juce::ToggleButton*> (&c) != nullptr)
        return c.getLocalBounds().withTrimmedLeft (24).reduced (0, 2);
    return c.getLocalBounds().reduced (4);
}

/** The text the component shows, or an empty string for one that shows none of its own (such as
    a label kept invisible for screen readers). */
inline juce::String shownText (const juce::Component& c)
{
    if (auto* label = dynamic_cast<const juce::Label*> (&c))
        return label->findColour (juce::Label::textColourId).isTransparent() ? juce::String() : label->getText();
    if (auto* button = dynamic_cast<const juce::Button*> (&c))
        return dynamic_cast<const juce::DrawableButton*> (&c) == nullptr ? button->getButtonText() : juce::String();
    if (auto* editor = dynamic_cast<const juce::TextEditor*> (&c))
        return editor->getText();
    return {};
}

/** Readings of every showing, enabled piece of text under root in a rendering of root: labels,
    buttons, text editors and each row of a list box. A disabled control is meant to look
    inactive and is left out. */
inline std::vector<Reading> readAll (juce::Component& root, const juce::Image& rendering)
{
    std::vector<Reading> readings;

    const auto add = [&] (const juce::Component& c, juce::Rectangle<int> local, const juce::String& what) {
        const auto area = root.getLocalArea (&c, local);
        if (! area.isEmpty())
            readings.push_back (read (rendering, area, what));
    };

    std::function<void (juce::Component&)> visit = [&] (juce::Component& c) {
        if ((! c.isVisible() && &c != &root) || ! c.isEnabled())
            return;

        if (auto* list = dynamic_cast<juce::ListBox*> (&c))
        {
            // Each row right of its square lead-in (an icon or a tick box), inside the visible
            // part of the list.
            const int rows = list->getModel() != nullptr ? list->getModel()->getNumRows() : 0;
            const auto visible = list->getViewport()->getBounds();
            for (int row = 0; row < rows; ++row)
            {
                const auto area = list->getRowPosition (row, true).withTrimmedLeft (list->getRowHeight() * 3 / 2);
                add (c, area.getIntersection (visible), "list row " + juce::String (row));
            }
            return;
        }

        const auto text = shownText (c);
        if (text.trim().isNotEmpty())
            add (c, textArea (c), "\"" + text + "\"");

        for (auto* child : c.getChildren())
            visit (*child);
    };
    visit (root);
    return readings;
}

/** With ZESTBOX_LOOK_DUMP set to a folder, keeps a rendering as name.png and its readings as
    name.txt there, to look at what a test measured. */
inline void keepIfAsked (const juce::String& name, const juce::Image& image, const std::vector<Reading>& readings = {})
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("ZESTBOX_LOOK_DUMP", {});
    if (folder.isEmpty())
        return;

    const juce::File dir (folder);
    dir.createDirectory();
    const auto file = dir.getChildFile (juce::File::createLegalFileName (name));
    file.withFileExtension ("png").deleteFile();
    if (juce::FileOutputStream out (file.withFileExtension ("png")); out.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, out);

    juce::String text;
    for (const auto& r : readings)
        text << describe (r) << "\n";
    file.withFileExtension ("txt").replaceWithText (text);
}

/** The whole component as the screen would show it, in software pixels. */
inline juce::Image snapshot (juce::Component& c)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f).convertedToFormat (juce::Image::ARGB);
}
} // namespace contrast
