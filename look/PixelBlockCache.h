#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** Keeps a component's picture at its own size (one image pixel per component pixel) and puts it
    on the screen enlarged in blocks. Under a whole-number zoom N every pixel becomes an N x N
    block of one colour, kept in a second image that is copied to the screen without resampling,
    so pixel art and the pixel font stay sharp; at 100 % the picture itself is copied.

    Only the areas repainted since the last frame are drawn again (and enlarged again), so a tick
    that changes one read-out costs that read-out. */
class PixelBlockCache : public juce::CachedComponentImage
{
public:
    explicit PixelBlockCache (juce::Component& owner);

    void paint (juce::Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>& area) override;
    void releaseResources() override;

    /** Leaves a child's area to the child: it keeps its own picture at the screen's scale and
        is painted over the enlarged picture at every paint that reaches it, so its repaints
        neither draw the owner's picture again nor enlarge it. For an opaque child that nothing
        else overlaps (the scope, which draws only its new columns). */
    void drawLive (juce::Component& child);

    /** Brings the picture up to date and gives it (the component at 100 %, without the areas
        of the children drawn live). */
    const juce::Image& picture();

    /** What must be drawn again at the next paint: nothing after a tick that changed nothing. */
    juce::RectangleList<int> staleArea() const;

private:
    /** Paints the children drawn live where the context's clip reaches them. */
    void paintLiveChildren (juce::Graphics& g);
    bool isLive (const juce::Rectangle<int>& area) const;

    /** Brings the enlarged picture up to date for a zoom of factor. */
    const juce::Image& blocks (int factor);

    juce::Component& owner;
    std::vector<juce::Component*> liveChildren;
    juce::Image image, enlarged;
    juce::RectangleList<int> validArea, enlargedValidArea, liveStaleArea;
    int enlargedFactor = 0;
};
