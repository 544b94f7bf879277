// The rotary knob of SauceLookAndFeel: ingredient picture, dot ring, pointer and hub.
#include "look/SauceLookAndFeel.h"

#include <cmath>
#include <cstdlib>

#include "look/DimWhenDisabled.h"
#include "look/Palette.h"
#include "look/PixelCircle.h"

namespace
{
constexpr int kRingDots = 40;
constexpr int kRingRadius = 46;
constexpr int kDotSize = 4;
constexpr int kPictureSize = 96;

// The value arc runs clockwise from 225 degrees (lower left) through twelve o'clock to
// 135 degrees (lower right); the dots between stay pale as the knob's bottom gap.
constexpr int kArcStartDegrees = 225;
constexpr int kArcEndDegrees = 135;
constexpr float kArcSpanDegrees = 270.0f;

/** Position from which dot i is lit, or a negative value for a dot of the bottom gap. */
float dotThreshold (int dot)
{
    const int degrees = 360 * dot / kRingDots;

    if (degrees >= kArcStartDegrees)
        return (float) (degrees - kArcStartDegrees) / kArcSpanDegrees;
    if (degrees <= kArcEndDegrees)
        return (float) (degrees + (360 - kArcStartDegrees)) / kArcSpanDegrees;
    return -1.0f;
}

/** Offset of a point on the ring, clockwise from twelve o'clock, in screen axes. */
juce::Point<int> ringOffset (float angle)
{
    return { juce::roundToInt ((float) kRingRadius * std::sin (angle)),
             -juce::roundToInt ((float) kRingRadius * std::cos (angle)) };
}

/** The control index from a knob's name, read the way strtol reads it. */
long controlIndexFromName (const juce::String& name)
{
    return std::strtol (name.toRawUTF8(), nullptr, 10);
}
} // namespace

const juce::Image& SauceLookAndFeel::knobPicture (int sauce, int control) const
{
    static const juce::Image none;

    if (sauce < 0 || sauce >= kKnobSauces || control < 0 || control >= kKnobControls)
        return none;

    return knobImages[(size_t) (sauce * kKnobControls + control)];
}

void SauceLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                         float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                                         juce::Slider& slider)
{
    const DimWhenDisabled dim (g, slider);
    const int cx = x + width / 2;
    const int cy = y + height / 2;
    const auto fill = slider.findColour (juce::Slider::rotarySliderFillColourId);

    // The picture is a still: it never turns with the value.
    const auto control = controlIndexFromName (slider.getName());
    if (control >= 0 && control < kKnobControls)
    {
        const auto& picture = knobPicture (currentSauce.load(), (int) control);
        if (picture.isValid())
            g.drawImage (picture, cx - kPictureSize / 2, cy - kPictureSize / 2, kPictureSize, kPictureSize,
                         0, 0, picture.getWidth(), picture.getHeight());
    }

    for (int dot = 0; dot < kRingDots; ++dot)
    {
        const auto offset = ringOffset ((float) dot * 6.2831855f / (float) kRingDots);
        const auto threshold = dotThreshold (dot);

        g.setColour (threshold >= 0.0f && sliderPos >= threshold ? fill : kPale);
        g.fillRect (cx + offset.x - kDotSize / 2, cy + offset.y - kDotSize / 2, kDotSize, kDotSize);
    }

    const auto pointer = juce::Point<int> (cx, cy)
                         + ringOffset (rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle));
    g.setColour (kBrown);
    pixelCircle (g, pointer.x, pointer.y, 6);
    g.setColour (juce::Colours::white);
    pixelCircle (g, pointer.x, pointer.y, 4);

    g.setColour (kBrown);
    pixelCircle (g, cx, cy, 5);
    g.setColour (juce::Colours::white);
    pixelCircle (g, cx, cy, 3);
}
