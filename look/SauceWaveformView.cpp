#include "look/SauceWaveformView.h"

#include <cstring>

#include "look/Captions.h"
#include "look/Palette.h"
#include "look/UiFont.h"

namespace
{
constexpr double kWindowSeconds = 2.5;
constexpr int kColumnWidth = 2;

constexpr float kInputAlphaOldest = 0.35f, kInputAlphaRise = 0.45f;
constexpr float kOutputAlphaOldest = 0.25f, kOutputAlphaRise = 0.35f;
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

void SauceWaveformView::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    if (w <= 0 || h <= 0)
        return;
    const int q1 = h / 4;       // input centre line
    const int half = h / 2;
    const int q3 = q1 + half;   // output centre line
    const int amp = q1 - 3;     // pixels for full scale
    const int windowPairs = windowLength();
    if (picture.getWidth() != w || picture.getHeight() != h)
    {
        picture = juce::Image (juce::Image::RGB, w, h, false, juce::SoftwareImageType());
        background = juce::Image (juce::Image::RGB, w, h, true, juce::SoftwareImageType());
        juce::Graphics strip (background);
        paintBackground (strip, w, h);
    }
    {
        // Each frame starts from the frame, paper and guide lines, drawn once per size.
        const juce::Image::BitmapData from (background, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData to (picture, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < h; ++y)
            std::memcpy (to.getLinePointer (y), from.getLinePointer (y), (size_t) (w * from.pixelStride));
    }

    if (windowPairs > 1)
    {
        if (w - 4 > 1)
        {
            juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readWrite);
            paintColumns (pixels, windowPairs, amp, q1, q3);
        }

        juce::Graphics strip (picture);
        strip.setColour (accentColour);
        strip.fillRect (w - 4, 2, 2, h - 4);
    }
    // The picture has no alpha channel: this is a copy.
    g.drawImageAt (picture, 0, 0);

    g.setFont (uiFont());
    g.setColour (accentColour);
    g.drawText (inputLabel, juce::Rectangle<float> (6.0f, 4.0f, 40.0f, 14.0f),
                juce::Justification::centredLeft, true);
    g.setColour (kBrown);
    g.drawText (outputLabel, juce::Rectangle<float> (6.0f, (float) (half + 4), 40.0f, 14.0f),
                juce::Justification::centredLeft, true);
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

void SauceWaveformView::paintColumns (juce::Image::BitmapData& pixels, int windowPairs, int amp, int q1, int q3) const
{
    const int start = (writeIndex - windowPairs + 2 * kHistoryLength) % kHistoryLength;
    const int cols = (getWidth() - 4) / kColumnWidth;

    for (int col = 0; col < cols; ++col)
    {
        // A window no longer than the strip gives every column a single sample, hence no data.
        const int first = (int) ((double) col * windowPairs / cols);
        const int last = juce::jmax ((int) ((double) (col + 1) * windowPairs / cols), first + 1);

        const auto [minIn, maxIn, minOut, maxOut] = extremesOf ((start + first) % kHistoryLength, last - first);

        const int x = 2 + kColumnWidth * col;
        const float fade = (float) col / (float) juce::jmax (cols - 1, 1); // 0 oldest, 1 newest

        const int inHi = (int) (maxIn * (float) amp);
        const int inLo = (int) (minIn * (float) amp);
        if (inHi > inLo)
        {
            const auto dots = accentColour.withAlpha (kInputAlphaOldest + kInputAlphaRise * fade);
            fillPixels (pixels, x, q1 - inHi, kColumnWidth, 1, dots);
            fillPixels (pixels, x, q1 - inLo - 1, kColumnWidth, 1, dots);
        }

        const int outHi = (int) (maxOut * (float) amp);
        const int outLo = (int) (minOut * (float) amp);
        if (outHi > outLo)
        {
            fillPixels (pixels, x, q3 - outHi, kColumnWidth, outHi - outLo,
                        accentColour.withAlpha (kOutputAlphaOldest + kOutputAlphaRise * fade));

            if (outHi - outLo > 3)
            {
                fillPixels (pixels, x, q3 - outHi, kColumnWidth, 2, accentColour);
                fillPixels (pixels, x, q3 - outLo - 2, kColumnWidth, 2, accentColour);
            }
        }
    }
}
