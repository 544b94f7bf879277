/*
 * Keeps a component's picture at its own size and redraws only what was repainted since the last
 * frame. The framework reports repaints through invalidate, which takes the area out of the valid
 * lists; paint then has picture redraw what is missing and, at a whole zoom of two or more, has
 * blocks widen it. Both valid lists are in the owner's own pixels, so one invalidated area serves
 * both images. Children given to drawLive are left out of the picture and painted over it at the
 * end of paint.
 */
#include "look/PixelBlockCache.h"

#include <cmath>
#include <cstring>
#include <vector>

PixelBlockCache::PixelBlockCache (juce::Component& c) : owner (c) {}

void PixelBlockCache::drawLive (juce::Component& child)
{
    // The bare pointer is kept and nothing here removes it, so the child must outlive the painting
    // done through this cache.
    liveChildren.push_back (&child);
}

bool PixelBlockCache::isLive (const juce::Rectangle<int>& area) const
{
    // An area must lie wholly inside one child. One that crosses a child's edge counts as the
    // owner's, so the picture around the child is redrawn as well.
    for (const auto* child : liveChildren)
        if (child->getBounds().contains (area))
            return true;
    return false;
}

void PixelBlockCache::paintLiveChildren (juce::Graphics& g)
{
    for (auto* child : liveChildren)
    {
        if (! child->isVisible() || ! g.clipRegionIntersects (child->getBounds()))
            continue;
        // Each child gets a saved state of its own, because the origin and the clip set for it
        // must not carry over to the next child.
        const juce::Graphics::ScopedSaveState keep (g);
        g.setOrigin (child->getPosition());
        g.reduceClipRegion (child->getLocalBounds());
        child->paintEntireComponent (g, false);
    }
    liveStaleArea.clear();
}

const juce::Image& PixelBlockCache::picture()
{
    const auto bounds = owner.getLocalBounds();
    if (image.isNull() || image.getBounds() != bounds)
    {
        // The max keeps an owner of zero size from asking for an empty image: it gets one of 1 x
        // 1. The new image starts transparent, and both valid lists are emptied because nothing in
        // it has been drawn.
        image = juce::Image (juce::Image::ARGB, std::max (1, bounds.getWidth()), std::max (1, bounds.getHeight()),
                             true, juce::SoftwareImageType());
        validArea.clear();
        enlargedValidArea.clear();
    }

    if (! validArea.containsRectangle (bounds))
    {
        // What has to be drawn is the whole component less what is still valid. The clip set from
        // this list keeps the owner's painting from touching pixels that are still good.
        juce::RectangleList<int> stale (bounds);
        stale.subtract (validArea);
        juce::Graphics imageGraphics (image);
        imageGraphics.getInternalContext().clipToRectangleList (stale);
        for (const auto* child : liveChildren)
            imageGraphics.excludeClipRegion (child->getBounds());
        // The old pixels must go before painting, or a translucent part of the owner would blend
        // with its own previous frame.
        for (const auto& area : stale)
            image.clear (area);
        // True makes the owner ignore its alpha level here. The picture is kept at full strength
        // and paint applies the alpha once, when it copies the picture to the screen.
        owner.paintEntireComponent (imageGraphics, true);
        // The live children's areas count as valid too although they were left out; otherwise they
        // would keep the picture stale for good.
        validArea = bounds;
    }
    return image;
}

const juce::Image& PixelBlockCache::blocks (int factor)
{
    // The picture must be brought up to date first, since the enlarged image is copied from it. A
    // 300 x 200 picture at factor 2 needs an enlarged image of 600 x 400.
    const auto& source = picture();
    if (enlarged.isNull() || enlargedFactor != factor || enlarged.getWidth() != source.getWidth() * factor
        || enlarged.getHeight() != source.getHeight() * factor)
    {
        enlarged = juce::Image (juce::Image::ARGB, source.getWidth() * factor, source.getHeight() * factor, false,
                                juce::SoftwareImageType());
        enlargedFactor = factor;
        // The new image is not cleared when made, so its content is undefined until the empty
        // valid list makes the loop below write every block.
        enlargedValidArea.clear();
    }

    juce::RectangleList<int> stale (source.getBounds());
    stale.subtract (enlargedValidArea);
    if (stale.isEmpty())
        return enlarged;

    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (enlarged, juce::Image::BitmapData::writeOnly);
    std::vector<juce::uint32> row;
    for (const auto& area : stale)
    {
        row.resize ((size_t) (area.getWidth() * factor));
        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            // Both images are ARGB: a pixel is one 32-bit word, repeated factor times across
            // and the widened row copied to factor rows.
            const auto* in = reinterpret_cast<const juce::uint32*> (from.getPixelPointer (area.getX(), y));
            // With a factor of 2, source pixel 0 fills words 0 and 1 of the row and pixel 1 fills
            // words 2 and 3.
            for (int x = 0; x < area.getWidth(); ++x)
                for (int k = 0; k < factor; ++k)
                    row[(size_t) (x * factor + k)] = in[x];
            // Source row 5 at a factor of 2 lands on rows 10 and 11 of the enlarged image.
            for (int k = 0; k < factor; ++k)
                std::memcpy (to.getPixelPointer (area.getX() * factor, y * factor + k), row.data(),
                             row.size() * sizeof (juce::uint32));
        }
    }
    enlargedValidArea = source.getBounds();
    return enlarged;
}

void PixelBlockCache::paint (juce::Graphics& g)
{
    {
        // The excluded areas and the added scale end with this block, because paintLiveChildren
        // needs the children's areas back in the clip and the original transform.
        const juce::Graphics::ScopedSaveState keep (g);
        for (const auto* child : liveChildren)
            g.excludeClipRegion (child->getBounds());
        // Only the alpha of this colour matters: an image is drawn with the opacity of the current
        // colour.
        g.setColour (juce::Colours::black.withAlpha (owner.getAlpha()));
        const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        const int factor = juce::roundToInt (scale);
        // A scale of 2.0 passes. 1.5 rounds to 2 but is 0.5 away from it, and 1.25 rounds to 1, so
        // both take the other branch.
        if (factor >= 2 && std::abs (scale - (float) factor) < 0.001f)
        {
            // Drawn at 1 / factor, the enlarged picture meets the screen one to one: a plain copy.
            const auto& source = blocks (factor);
            g.addTransform (juce::AffineTransform::scale (1.0f / (float) factor));
            g.drawImageAt (source, 0, 0);
        }
        else
        {
            // 100 %, or a scale that is not whole (a desktop's own): the nearest pixel, never blended.
            g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
            g.drawImageAt (picture(), 0, 0);
        }
    }
    paintLiveChildren (g);
}

bool PixelBlockCache::invalidateAll()
{
    validArea.clear();
    enlargedValidArea.clear();
    // Live children have no valid list here, so the whole component is noted as stale for
    // staleArea to report until the next paint.
    liveStaleArea = owner.getLocalBounds();
    // True lets the repaint carry on to the parent and so reach the screen; false would stop it
    // here.
    return true;
}

bool PixelBlockCache::invalidate (const juce::Rectangle<int>& area)
{
    // A live child's own repaint: it draws itself; the picture around it stays.
    if (isLive (area))
    {
        liveStaleArea.add (area);
        return true;
    }
    validArea.subtract (area);
    enlargedValidArea.subtract (area);
    return true;
}

void PixelBlockCache::releaseResources()
{
    // Images and valid lists must go together: a list left filled would claim pixels that no
    // longer exist. The next paint builds all of them again.
    image = juce::Image();
    enlarged = juce::Image();
    validArea.clear();
    enlargedValidArea.clear();
}

juce::RectangleList<int> PixelBlockCache::staleArea() const
{
    juce::RectangleList<int> stale (owner.getLocalBounds());
    stale.subtract (validArea);
    // The live areas are added after the subtraction, as validArea covers them and would otherwise
    // hide them.
    stale.add (liveStaleArea);
    return stale;
}
