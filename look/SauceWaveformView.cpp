#include "look/SauceWaveformView.h"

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
      blockExtremes ((size_t) (kHistoryLength / kBlockLength)),
      inputLabel (juce::String::fromUTF8 (captions::scopeInput)),
      outputLabel (juce::String::fromUTF8 (captions::scopeOutput))
{
    accentColour = sauceAccent (0);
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
        auto& block = blockExtremes[(size_t) (writeIndex / kBlockLength)];
        if (writeIndex % kBlockLength == 0)
            block = {};
        block.take (in, out);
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

void SauceWaveformView::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    g.setColour (kBrown);
    g.drawRect (0, 0, w, h, 2);
    g.setColour (kPaper);
    g.fillRect (2, 2, w - 4, h - 4);

    const int q1 = h / 4;       // input centre line
    const int half = h / 2;
    const int q3 = q1 + half;   // output centre line
    const int amp = q1 - 3;     // pixels for full scale
    const int halfScale = amp / 2;

    g.setColour (kSeparatorTan);
    g.fillRect (2, q1, w - 4, 1);
    g.fillRect (2, q3, w - 4, 1);

    g.setColour (kHalfScaleLine);
    for (const int lineY : { q1 - halfScale, q1 + halfScale, q3 - halfScale, q3 + halfScale })
        g.fillRect (2, lineY, w - 4, 1);

    g.setColour (kSeparatorTan);
    g.fillRect (2, half - 1, w - 4, 1);

    const int windowPairs = windowLength();
    if (windowPairs > 1)
    {
        if (w - 4 > 1)
            paintColumns (g, windowPairs, amp, q1, q3);

        g.setColour (accentColour);
        g.fillRect (w - 4, 2, 2, h - 4);
    }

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
    // A span of the shown window ends at or before the write position, so a whole block inside it
    // is never the one being written: its summary covers exactly its 64 pairs.
    for (int slot = first; count > 0;)
    {
        const bool wholeBlock = slot % kBlockLength == 0 && count >= kBlockLength;
        if (wholeBlock)
            e.take (blockExtremes[(size_t) (slot / kBlockLength)]);
        else
            e.take (inputHistory[(size_t) slot], outputHistory[(size_t) slot]);
        const int step = wholeBlock ? kBlockLength : 1;
        slot = (slot + step) % kHistoryLength;
        count -= step;
    }
    return e;
}

void SauceWaveformView::paintColumns (juce::Graphics& g, int windowPairs, int amp, int q1, int q3)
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
            g.setColour (accentColour.withAlpha (kInputAlphaOldest + kInputAlphaRise * fade));
            g.fillRect (x, q1 - inHi, kColumnWidth, 1);
            g.fillRect (x, q1 - inLo - 1, kColumnWidth, 1);
        }

        const int outHi = (int) (maxOut * (float) amp);
        const int outLo = (int) (minOut * (float) amp);
        if (outHi > outLo)
        {
            g.setColour (accentColour.withAlpha (kOutputAlphaOldest + kOutputAlphaRise * fade));
            g.fillRect (x, q3 - outHi, kColumnWidth, outHi - outLo);

            if (outHi - outLo > 3)
            {
                g.setColour (accentColour);
                g.fillRect (x, q3 - outHi, kColumnWidth, 2);
                g.fillRect (x, q3 - outLo - 2, kColumnWidth, 2);
            }
        }
    }
}
