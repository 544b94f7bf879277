/*
 * Paints the fixed backdrop of the editor in layers, each over the one before: an opaque
 * background, then the header, the meter, and last the key strips and dashed lines. The public
 * entry point settles the sauce index once and hands the same value to the header and the meter,
 * so their accent colours agree. Nothing is kept between calls; the picture depends only on the
 * arguments and the constants. The lit-segment count is a function of its own, so it can be had
 * without painting.
 */
#include "look/EditorPainting.h"

#include "look/Captions.h"
#include "look/Palette.h"
#include "look/PixelText.h"
#include "look/UiFont.h"

namespace
{
constexpr int kEditorWidth = 760, kEditorHeight = 600;

constexpr int kGridStep = 24, kGridFirst = 10, kGridDot = 2;

constexpr float kShadowDarkening = 0.45f;
constexpr float kSegmentHighlight = 0.35f;

constexpr int kMeterSegments = 128;
// The last segment starts at 24 + int(127 * 5.5703125) = 731 and ends at 736, exactly where the
// frame's right edge begins. Pitch, count and frame have to change together.
constexpr float kSegmentPitch = 5.5703125f; // 713 / 128: the segments span the meter
constexpr int kMeterX = 24, kMeterY = 146, kSegmentWidth = 5, kSegmentHeight = 18;

constexpr int kKeyX = 70, kKeyPitch = 122, kKeyY = 470;
constexpr int kDashFirst = 24, kDashLast = 734, kDashPitch = 10;

// An index outside the table gets the fallback entry, so the reference is valid for every int.
const captions::SauceHeader& headerOf (int sauce)
{
    return sauce >= 0 && sauce < (int) std::size (captions::sauceHeaders) ? captions::sauceHeaders[sauce]
                                                                          : captions::unknownSauceHeader;
}

void paintBackground (juce::Graphics& g)
{
    g.setColour (kCream);
    g.fillRect (0, 0, kEditorWidth, kEditorHeight);

    g.setColour (kDotGrid);
    for (int y = kGridFirst; y < kEditorHeight; y += kGridStep)
        for (int x = kGridFirst; x < kEditorWidth; x += kGridStep)
            g.fillRect (x, y, kGridDot, kGridDot);

    g.setColour (kBrown);
    g.drawRect (0, 0, kEditorWidth, kEditorHeight, 2);
}

void paintHeader (juce::Graphics& g, int sauce, const SauceLogoSet& logos)
{
    const auto accent = sauceAccent (sauce);
    const auto& header = headerOf (sauce);

    // The index is checked against the logo set before use; a null image leaves the space empty
    // while the texts still appear.
    if (sauce >= 0 && sauce < (int) logos.size() && logos[(size_t) sauce].isValid())
    {
        // The 128-pixel logos are drawn on a 64-pixel grid, so every second pixel is the picture.
        const auto& logo = logos[(size_t) sauce];
        // Restores the resampling quality afterwards, so nearest-pixel scaling applies to the logo
        // alone.
        juce::Graphics::ScopedSaveState state (g);
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImage (logo, 16, 12, 64, 64, 0, 0, logo.getWidth(), logo.getHeight());
    }

    const auto title = juce::String::fromUTF8 (header.title);
    g.setFont (uiFont (24.0f, juce::Font::bold));
    // The shadow goes first, two pixels right and down, so that the brown title covers it.
    g.setColour (accent.darker (kShadowDarkening));
    drawPixelText (g, title, { 94.0f, 18.0f, 340.0f, 34.0f }, juce::Justification::centredLeft, true);
    g.setColour (kBrown);
    drawPixelText (g, title, { 92.0f, 16.0f, 340.0f, 34.0f }, juce::Justification::centredLeft, true);

    g.setFont (uiFont (12.0f, juce::Font::bold));
    g.setColour (kSubtitleText);
    drawPixelText (g,
                   juce::String::fromUTF8 (header.name) + juce::String::fromUTF8 (captions::headerSeparator)
                       + juce::String::fromUTF8 (header.description),
                   { 94.0f, 52.0f, 340.0f, 16.0f }, juce::Justification::centredLeft, true);

    // Two plus-shaped sparkles beside the title.
    g.setColour (accent);
    g.fillRect (351, 25, 2, 11);
    g.fillRect (347, 29, 11, 2);
    g.setColour (kRed);
    g.fillRect (371, 53, 2, 7);
    g.fillRect (369, 55, 7, 2);
}

void paintMeter (juce::Graphics& g, int sauce, float level)
{
    const auto accent = sauceAccent (sauce);
    const auto highlight = accent.brighter (kSegmentHighlight);
    const int lit = meterLitSegments (level);

    g.setColour (kBrown);
    g.drawRect (juce::Rectangle<float> (22.0f, 144.0f, 716.0f, 22.0f), 2.0f);

    for (int i = 0; i < kMeterSegments; ++i)
    {
        // Truncating each position separately keeps the fraction from adding up: segments start at
        // 24, 29, 35, 40, so neighbours either touch or stand one pixel apart.
        const int x = kMeterX + (int) ((float) i * kSegmentPitch);
        g.setColour (i < lit ? accent : kPale);
        g.fillRect (x, kMeterY, kSegmentWidth, kSegmentHeight);

        if (i < lit)
        {
            g.setColour (highlight);
            g.fillRect (x, kMeterY, kSegmentWidth, 2);
        }
    }
}

void paintKeysAndSeparators (juce::Graphics& g)
{
    for (size_t control = 0; control < kControlColours.size(); ++control)
    {
        g.setColour (kControlColours[control]);
        g.fillRect (kKeyX + kKeyPitch * (int) control, kKeyY, 24, 2);
    }

    g.setColour (kSeparatorTan);
    for (const int y : { 488, 544 })
        for (int x = kDashFirst; x <= kDashLast; x += kDashPitch)
            g.fillRect (x, y, 4, 1);
}
} // namespace

int meterLitSegments (float level)
{
    // Written as a negated comparison because NaN fails every comparison and so lands here too.
    if (! (level >= 0.0f)) // negative, or not a number
        return 0;
    // Caught before the multiplication, so infinity never reaches the integer conversion. Within
    // range, 0.5 lights 64 segments and 0.003 (0.384 of a segment) lights none.
    if (level > 1.0f)
        return kMeterSegments;
    return juce::roundToInt (level * (float) kMeterSegments);
}

juce::Rectangle<int> meterArea()
{
    // The same rectangle as the frame in paintMeter, written out twice; change both together.
    return { 22, 144, 716, 22 };
}

void paintEditorContent (juce::Graphics& g, int displayedSauce, float meterLevel, const SauceLogoSet& logos)
{
    const int sauce = juce::jmax (0, displayedSauce);

    paintBackground (g);
    paintHeader (g, sauce, logos);
    paintMeter (g, sauce, meterLevel);
    paintKeysAndSeparators (g);
}
