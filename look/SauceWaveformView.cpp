#include "look/SauceWaveformView.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "look/Captions.h"
#include "look/Palette.h"
#include "look/UiFont.h"

namespace
{
constexpr double kWindowSeconds = 2.5;
constexpr int kColumnWidth = 2;
// Older columns are fainter in this many steps, so a column is drawn again only when its age
// crosses into the next step, not at every frame.
constexpr int kFadeSteps = 16;

constexpr float kInputAlphaOldest = 0.35f, kInputAlphaRise = 0.45f;
constexpr float kOutputAlphaOldest = 0.25f, kOutputAlphaRise = 0.35f;

// The captions' boxes, at the strip's top left and at its lower half's.
constexpr int kLabelWidth = 40, kLabelHeight = 14;
} // namespace

SauceWaveformView::SauceWaveformView()
    : inputHistory ((size_t) kHistoryLength, 0.0f),
      outputHistory ((size_t) kHistoryLength, 0.0f),
      summaries { { { 6, std::vector<Extremes> ((size_t) (kHistoryLength >> 6)) },
                    { 3, std::vector<Extremes> ((size_t) (kHistoryLength >> 3)) } } },
      inputLabel (juce::String::fromUTF8 (captions::scopeInput)),
      outputLabel (juce::String::fromUTF8 (captions::scopeOutput))
{
    accentColour = sauceAccent (0);
    // Every pixel is drawn opaque, so nothing behind the strip needs painting first.
    setOpaque (true);
    // Clicks go through to the editor underneath.
    setInterceptsMouseClicks (false, false);
}

SauceWaveformView::~SauceWaveformView() = default;

bool SauceWaveformView::pushSamples (const float* input, const float* output, int n)
{
    const bool wasFlat = showsFlat();
    pushedCount += n > 0 ? n : 0;
    // A value under one pixel of amplitude draws nothing: the same product the columns truncate.
    const float amp = (float) (getHeight() / 4 - 3);
    for (int k = 0; k < n; ++k)
    {
        const float in = juce::jlimit (-1.0f, 1.0f, input[k]);
        const float out = juce::jlimit (-1.0f, 1.0f, output[k]);
        inputHistory[(size_t) writeIndex] = in;
        outputHistory[(size_t) writeIndex] = out;
        for (auto& summary : summaries)
        {
            auto& run = summary.runAt (writeIndex);
            if (summary.starts (writeIndex))
                run = {};
            run.take (in, out);
        }
        writeIndex = (writeIndex + 1) % kHistoryLength;
        flatRun = std::abs (in) * amp < 1.0f && std::abs (out) * amp < 1.0f ? juce::jmin (flatRun + 1, kHistoryLength) : 0;

        if (filledCount < kHistoryLength)
            ++filledCount;
    }
    return n > 0 && ! (wasFlat && showsFlat());
}

bool SauceWaveformView::showsFlat() const noexcept
{
    const int window = windowLength();
    return window > 1 && flatRun >= window;
}

int SauceWaveformView::windowLength() const noexcept
{
    // Compared in double: a rate that is not positive shows nothing, a huge one all there is.
    const double windowPairs = kWindowSeconds * sampleRate;
    if (! (windowPairs > 0.0))
        return 0;

    return windowPairs >= (double) filledCount ? filledCount : (int) windowPairs;
}

void SauceWaveformView::paintBackground (juce::Graphics& strip, int w, int h)
{
    const int q1 = h / 4;
    const int half = h / 2;
    const int q3 = q1 + half;
    const int halfScale = (q1 - 3) / 2;

    strip.setColour (kBrown);
    strip.drawRect (0, 0, w, h, 2);
    strip.setColour (kPaper);
    strip.fillRect (2, 2, w - 4, h - 4);

    strip.setColour (kSeparatorTan);
    strip.fillRect (2, q1, w - 4, 1);
    strip.fillRect (2, q3, w - 4, 1);

    strip.setColour (kHalfScaleLine);
    for (const int lineY : { q1 - halfScale, q1 + halfScale, q3 - halfScale, q3 + halfScale })
        strip.fillRect (2, lineY, w - 4, 1);

    strip.setColour (kSeparatorTan);
    strip.fillRect (2, half - 1, w - 4, 1);
}

namespace
{
/** The picture with each pixel an n x n block of it (the picture itself for n = 1). */
juce::Image enlarged (const juce::Image& picture, int n)
{
    if (n == 1)
        return picture;
    juce::Image blocks (picture.getFormat(), picture.getWidth() * n, picture.getHeight() * n, false, juce::SoftwareImageType());
    const juce::Image::BitmapData from (picture, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (blocks, juce::Image::BitmapData::writeOnly);
    const auto stride = (size_t) from.pixelStride;
    for (int y = 0; y < blocks.getHeight(); ++y)
        for (int x = 0; x < blocks.getWidth(); ++x)
            std::memcpy (to.getPixelPointer (x, y), from.getPixelPointer (x / n, y / n), stride);
    return blocks;
}
} // namespace

void SauceWaveformView::prepare (int w, int h, int n)
{
    factor = n;
    width = w;
    height = h;
    drawnAccent = accentColour;

    juce::Image plain (juce::Image::RGB, w, h, true, juce::SoftwareImageType());
    {
        juce::Graphics strip (plain);
        paintBackground (strip, w, h);
    }
    background = enlarged (plain, n);

    const int cols = juce::jmax (0, (w - 4) / kColumnWidth);
    ring = juce::Image (juce::Image::RGB, juce::jmax (1, cols * kColumnWidth * n), h * n, false, juce::SoftwareImageType());
    drawn.assign ((size_t) cols, {});
    drawnWindow = -1;

    // The captions, drawn once at 100 % on transparency and laid over the columns at each frame.
    const std::array<std::pair<const juce::String*, juce::Colour>, 2> captions { { { &inputLabel, accentColour }, { &outputLabel, kBrown } } };
    for (size_t i = 0; i < captions.size(); ++i)
    {
        juce::Image caption (juce::Image::ARGB, kLabelWidth, kLabelHeight, true, juce::SoftwareImageType());
        {
            juce::Graphics text (caption);
            text.setFont (uiFont());
            text.setColour (captions[i].second);
            text.drawText (*captions[i].first, juce::Rectangle<float> (0.0f, 0.0f, (float) kLabelWidth, (float) kLabelHeight),
                           juce::Justification::centredLeft, true);
        }
        labelPictures[i] = enlarged (caption, n);
    }
}

void SauceWaveformView::updateRing (int windowPairs)
{
    columnsDrawn = 0;
    const int cols = (int) drawn.size();
    if (cols <= 0 || windowPairs <= 1)
        return;
    if (windowPairs != drawnWindow)
    {
        // Another window length stretches every column differently.
        std::fill (drawn.begin(), drawn.end(), DrawnColumn {});
        drawnWindow = windowPairs;
    }

    // Column c stands for pairs c * window / cols up to the next column's first, counted from the
    // first pair pushed; the newest column holds the newest pair and may still be filling.
    const std::int64_t total = pushedCount;
    const std::int64_t window = windowPairs;
    const auto columnStart = [&] (std::int64_t c) { return c * window / cols; };
    const std::int64_t newest = (total * cols + window - 1) / window - 1;
    const std::int64_t oldest = newest - cols + 1;
    const std::int64_t windowStart = total - window;

    juce::Image::BitmapData pixels (ring, juce::Image::BitmapData::readWrite);
    for (int position = 0; position < cols; ++position)
    {
        const std::int64_t c = oldest + position;
        DrawnColumn wanted;
        wanted.column = c;
        wanted.first = std::max (columnStart (c), windowStart);
        wanted.count = (int) std::max<std::int64_t> (0, std::min (columnStart (c + 1), total) - wanted.first);
        wanted.fadeStep = position * kFadeSteps / cols;
        const int slot = (int) (c % cols);
        if (drawn[(size_t) slot] == wanted)
            continue;
        drawColumn (pixels, slot, wanted);
        drawn[(size_t) slot] = wanted;
        ++columnsDrawn;
    }
}

void SauceWaveformView::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    if (w <= 0 || h <= 0)
        return;

    // Drawn at the screen's own pixels when the zoom is whole, so the copy to the screen is 1:1.
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const int whole = juce::roundToInt (scale);
    const int n = whole >= 2 && std::abs (scale - (float) whole) < 0.001f ? whole : 1;
    if (n != factor || w != width || h != height || accentColour != drawnAccent)
        prepare (w, h, n);
    const int windowPairs = windowLength();
    updateRing (windowPairs);

    const juce::Graphics::ScopedSaveState keep (g);
    if (n > 1)
        g.addTransform (juce::AffineTransform::scale (1.0f / (float) n));
    else
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality); // a desktop's scale that is not whole

    const int cols = (int) drawn.size();
    const int fullHeight = h * n;
    if (cols > 0 && windowPairs > 1)
    {
        // The frame's left edge, the ring from its oldest column on, and what is right of it.
        const int plotLeft = 2 * n, slotWidth = kColumnWidth * n, plotRight = plotLeft + cols * slotWidth;
        const std::int64_t total = pushedCount;
        const std::int64_t newest = (total * cols + windowPairs - 1) / windowPairs - 1;
        const int oldestSlot = (int) ((newest - cols + 1) % cols);
        g.drawImage (background, 0, 0, plotLeft, fullHeight, 0, 0, plotLeft, fullHeight);
        const int firstPart = (cols - oldestSlot) * slotWidth;
        g.drawImage (ring, plotLeft, 0, firstPart, fullHeight, oldestSlot * slotWidth, 0, firstPart, fullHeight);
        if (oldestSlot > 0)
            g.drawImage (ring, plotLeft + firstPart, 0, oldestSlot * slotWidth, fullHeight, 0, 0, oldestSlot * slotWidth, fullHeight);
        if (w * n > plotRight)
            g.drawImage (background, plotRight, 0, w * n - plotRight, fullHeight, plotRight, 0, w * n - plotRight, fullHeight);
    }
    else
    {
        g.drawImageAt (background, 0, 0);
    }

    if (windowPairs > 1)
    {
        g.setColour (accentColour);
        g.fillRect ((w - 4) * n, 2 * n, 2 * n, (h - 4) * n);
    }
    g.drawImageAt (labelPictures[0], 6 * n, 4 * n);
    g.drawImageAt (labelPictures[1], 6 * n, (h / 2 + 4) * n);
}

SauceWaveformView::Extremes SauceWaveformView::extremesOf (int first, int count) const noexcept
{
    Extremes e;
    // A span of the shown window ends at or before the write position, so a whole run inside it
    // is never the one being written: its summary covers exactly its pairs.
    for (int slot = first; count > 0;)
    {
        int step = 1;
        for (const auto& summary : summaries)
            if (summary.starts (slot) && count >= summary.length())
            {
                e.take (summary.runAt (slot));
                step = summary.length();
                break;
            }
        if (step == 1)
            e.take (inputHistory[(size_t) slot], outputHistory[(size_t) slot]);
        slot = (slot + step) % kHistoryLength;
        count -= step;
    }
    return e;
}

namespace
{
/** What a graphics context's fillRect with a plain colour does to the pixels of an RGB image:
    an opaque colour replaces them, any other is blended over them. */
void fillPixels (juce::Image::BitmapData& pixels, int x, int y, int width, int height, juce::Colour colour)
{
    const auto area = juce::Rectangle<int> (x, y, width, height).getIntersection ({ pixels.width, pixels.height });
    const juce::PixelARGB c = colour.getPixelARGB();
    const bool opaque = c.getAlpha() >= 0xff;
    for (int row = area.getY(); row < area.getBottom(); ++row)
    {
        auto* p = reinterpret_cast<juce::PixelRGB*> (pixels.getPixelPointer (area.getX(), row));
        for (int k = 0; k < area.getWidth(); ++k)
        {
            if (opaque)
                p[k].set (c);
            else
                p[k].blend (c);
        }
    }
}
} // namespace

void SauceWaveformView::drawColumn (juce::Image::BitmapData& pixels, int slot, const DrawnColumn& wanted)
{
    const int n = factor;
    const int left = slot * kColumnWidth * n, stripWidth = kColumnWidth * n;

    // Every column of the plot has the same background: the paper and the guide lines.
    {
        const juce::Image::BitmapData from (background, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < pixels.height; ++y)
            std::memcpy (pixels.getPixelPointer (left, y), from.getPixelPointer (2 * n, y), (size_t) (stripWidth * pixels.pixelStride));
    }
    if (wanted.count <= 0)
        return;

    const int q1 = height / 4;         // input centre line
    const int q3 = q1 + height / 2;    // output centre line
    const int amp = q1 - 3;            // pixels for full scale
    const auto [minIn, maxIn, minOut, maxOut] = extremesOf ((int) (wanted.first % kHistoryLength), wanted.count);
    const float fade = (float) wanted.fadeStep / (float) (kFadeSteps - 1); // 0 oldest, 1 newest

    // Rows of the 100 % picture, each drawn as n rows of blocks.
    const auto fill = [&] (int top, int rows, juce::Colour colour) {
        fillPixels (pixels, left, top * n, stripWidth, rows * n, colour);
    };

    const int inHi = (int) (maxIn * (float) amp);
    const int inLo = (int) (minIn * (float) amp);
    if (inHi > inLo)
    {
        const auto dots = accentColour.withAlpha (kInputAlphaOldest + kInputAlphaRise * fade);
        fill (q1 - inHi, 1, dots);
        fill (q1 - inLo - 1, 1, dots);
    }

    const int outHi = (int) (maxOut * (float) amp);
    const int outLo = (int) (minOut * (float) amp);
    if (outHi > outLo)
    {
        fill (q3 - outHi, outHi - outLo, accentColour.withAlpha (kOutputAlphaOldest + kOutputAlphaRise * fade));
        if (outHi - outLo > 3)
        {
            fill (q3 - outHi, 2, accentColour);
            fill (q3 - outLo - 2, 2, accentColour);
        }
    }
}
