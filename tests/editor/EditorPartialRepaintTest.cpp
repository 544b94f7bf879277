// The tick repaints only what changed: after every tick of a session the picture on screen (the
// cache, drawn again only where something was repainted) equals the editor painted from scratch.
#include "EditorTestSupport.h"

#include <cmath>
#include <vector>

#include "editor/ZoomChoice.h"
#include "look/PixelBlockCache.h"

using namespace editortest;

namespace
{
// Checks that repainting in parts gives the same picture as painting the whole editor. Samples go
// straight into the processor's two rings, a tick lets the editor take them and mark what changed,
// and the shown picture is then compared pixel by pixel with a fresh one. The stale area of the
// picture cache tells how much a tick marked, as long as it is read before the shown picture is
// asked for again. The base fixture makes the editor visible, without which repaints would not
// reach the cache.
class PartialRepaint : public ShownEditorTest
{
protected:
    // Feeds both rings equally, because a tick pairs input with output and leaves any surplus
    // waiting. The phase runs on from call to call, so consecutive feeds join into one unbroken
    // sine.
    void feed (int count, float amplitude)
    {
        std::vector<float> samples ((size_t) count);
        for (int i = 0; i < count; ++i)
            samples[(size_t) i] = amplitude * std::sin (0.031f * (float) (phase++));
        processor.inputRing.push (samples.data(), count);
        processor.outputRing.push (samples.data(), count);
    }

    /** One tick, then the shown picture against a full repaint. */
    void tickAndCompare (const char* step)
    {
        tick();
        const auto shown = probe->shownPicture();
        const auto fresh = probe->freshPicture();
        // The pixel loop takes its limits from the first image and reads the second at the same
        // positions, so unequal sizes have to stop the step here.
        ASSERT_EQ (shown.getBounds(), fresh.getBounds());
        EXPECT_EQ (looktestDifferences (shown, fresh), 0) << step << ", tick " << ++ticks;
    }

    static int looktestDifferences (const juce::Image& a, const juce::Image& b)
    {
        const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);
        int differences = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                differences += da.getPixelColour (x, y) != db.getPixelColour (x, y) ? 1 : 0;
        return differences;
    }

    juce::RectangleList<int> staleArea()
    {
        // A cast to a reference throws std::bad_cast if the editor's cached image is of another
        // type, so the test fails instead of reading a wrong object.
        return dynamic_cast<PixelBlockCache&> (*editor->getCachedComponentImage()).staleArea();
    }

    int phase = 0, ticks = 0;
};

TEST_F (PartialRepaint, EveryTickOfASessionShowsWhatAFullRepaintDraws)
{
    for (int i = 0; i < 3; ++i)
    {
        feed (1600, 0.0f);
        tickAndCompare ("silence");
    }
    // No audio block is processed here, so the level that drives the meter is set by hand.
    processor.colourLevel = 0.6f;
    for (int i = 0; i < 4; ++i)
    {
        feed (1600, 0.7f);
        tickAndCompare ("sine");
    }
    setRealValue (processor, "sauce", 3.0f);
    feed (1600, 0.7f);
    tickAndCompare ("sauce change");

    moveTo (probe->knob (1), 7.5);
    tickAndCompare ("knob drag");
    // Two controls move within one tick, so two separate areas have to be redrawn together.
    moveTo (probe->knob (1), 8.0);
    moveTo (probe->mixSlider(), 40.0);
    tickAndCompare ("knob and mix drag");

    EditorProbe::click (probe->multibandButton());
    tickAndCompare ("multiband on");
    EditorProbe::click (probe->bandTab (1));
    tickAndCompare ("band tab");
    EditorProbe::click (probe->bypassButton());
    tickAndCompare ("bypass");

    // The meter approaches its target by 30 % of the gap per tick, so it is still falling during
    // the loop and each tick has to redraw it correctly.
    processor.colourLevel = 0.0f;
    for (int i = 0; i < 6; ++i)
    {
        feed (24000, 0.0f);
        tickAndCompare ("silence again");
    }
}

TEST_F (PartialRepaint, ASilentTickOnAFlatScopeAndARestingMeterRepaintsNothing)
{
    // Long enough silence for the whole 2.5-second window, and the meter at rest.
    for (int i = 0; i < 40; ++i)
    {
        // 4800 is the most a tick takes from a ring, so nothing piles up. Forty rounds give 192000
        // samples, which is 4 seconds at 48 kHz.
        feed (4800, 0.0f);
        tick();
        // Brings the cache up to date. Without it the areas marked in earlier rounds would still
        // count as stale after the last, silent tick.
        probe->shownPicture();
    }
    feed (1600, 0.0f);
    tick();
    EXPECT_TRUE (staleArea().isEmpty()) << staleArea().getBounds().toString();

    // A sine repaints the scope, and only the scope and what moved with it.
    feed (1600, 0.5f);
    tick();
    EXPECT_TRUE (probe->waveView().getBounds().contains (staleArea().getBounds()))
        << staleArea().getBounds().toString();
    EXPECT_FALSE (staleArea().isEmpty());
}

TEST_F (PartialRepaint, AtTwoHundredPercentTheShownPictureStaysTheFullRepaintInBlocks)
{
    editor->chooseZoom (200);
    processor.colourLevel = 0.3f;
    for (int i = 0; i < 3; ++i)
    {
        feed (1600, 0.6f);
        tick();
        const auto shown = probe->shownPicture();
        const auto fresh = probe->freshPicture();
        const juce::Image::BitmapData ds (shown, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData df (fresh, juce::Image::BitmapData::readOnly);
        int differences = 0;
        // The fresh picture is at 100 %, so each of its pixels must fill a block of 2 by 2 in the
        // shown one: shown pixels (4, 2) to (5, 3) all compare with fresh pixel (2, 1).
        for (int y = 0; y < shown.getHeight(); ++y)
            for (int x = 0; x < shown.getWidth(); ++x)
                differences += ds.getPixelColour (x, y) != df.getPixelColour (x / 2, y / 2) ? 1 : 0;
        EXPECT_EQ (differences, 0) << "tick " << i;
    }
}
} // namespace
