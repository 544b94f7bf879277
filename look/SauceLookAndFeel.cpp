#include "look/SauceLookAndFeel.h"

#include "BinaryData.h"
#include "look/Palette.h"
#include "look/PixelText.h"
#include "look/UiFont.h"

namespace
{
constexpr float kDownDarkening = 0.08f;
}

SauceLookAndFeel::SauceLookAndFeel()
{
    accentColour = sauceAccent (0);
    setColour (juce::Slider::textBoxTextColourId, kBrown);
    setColour (juce::Slider::textBoxBackgroundColourId, kPaper);
    setColour (juce::Slider::textBoxOutlineColourId, kTextBoxOutline);
    setColour (juce::Label::textColourId, kBrown);
    // A combo box also shows its text through a child label coloured from this id; left at the
    // base scheme's white, it would paint over the brown text drawComboBox draws.
    setColour (juce::ComboBox::textColourId, kBrown);

    pixelTypeface = juce::Typeface::createSystemTypefaceFor (BinaryData::FusionPixel12_ttf,
                                                             (size_t) BinaryData::FusionPixel12_ttfSize);
    knobImages = loadKnobPictures();
}

// Members go in reverse order: the pictures (last first), then the typeface.
SauceLookAndFeel::~SauceLookAndFeel() = default;

juce::Typeface::Ptr SauceLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    if (font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName() && pixelTypeface != nullptr)
        return pixelTypeface;

    return juce::LookAndFeel::getTypefaceForFont (font);
}

juce::Font SauceLookAndFeel::getLabelFont (juce::Label&)
{
    return uiFont();
}

void SauceLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    if (! label.isBeingEdited())
    {
        const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (getLabelFont (label));
        drawPixelText (g, label.getText(), getLabelBorderSize (label).subtractedFrom (label.getLocalBounds()).toFloat(),
                       label.getJustificationType(), true);
        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }

    g.drawRect (label.getLocalBounds());
}

juce::Font SauceLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return uiFont();
}

void SauceLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                             const juce::Colour& backgroundColour,
                                             bool, bool shouldDrawButtonAsDown)
{
    const int w = button.getWidth();
    const int h = button.getHeight();

    // The shadow only shows through a translucent face; a pressed button sits closer to it.
    const int shadowOffset = shouldDrawButtonAsDown ? 1 : 2;
    g.setColour (kBrown);
    g.fillRect (shadowOffset, shadowOffset, w, h);

    g.setColour (shouldDrawButtonAsDown ? backgroundColour.darker (kDownDarkening) : backgroundColour);
    g.fillRect (0, 0, w, h);

    g.setColour (kHighlightStrip);
    g.fillRect (2, 2, w - 4, 2);

    g.setColour (kBrown);
    g.drawRect (0, 0, w, h, 2);
}

void SauceLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto face = button.findColour (juce::TextButton::buttonColourId);

    g.setColour (face.getPerceivedBrightness() < 0.5f ? kCream : kBrown);
    g.setFont (uiFont());
    drawPixelText (g, button.getButtonText(),
                   juce::Rectangle<float> (0.0f, 0.0f, (float) button.getWidth(), (float) button.getHeight()),
                   juce::Justification::centred, true);
}

void SauceLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const int w = button.getWidth();
    const int h = button.getHeight();

    // The face colour is the state: no tick box.
    g.setColour (button.getToggleState() ? kGreen : kToggleOff);
    g.fillRect (0, 0, w, h);

    g.setColour (kHighlightStrip);
    g.fillRect (2, 2, w - 4, 2);

    g.setColour (kBrown);
    g.drawRect (0, 0, w, h, 2);

    g.setFont (uiFont());
    drawPixelText (g, button.getButtonText(), juce::Rectangle<float> (0.0f, 0.0f, (float) w, (float) h),
                   juce::Justification::centred, true);
}

void SauceLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.setColour (kBrown);
    g.fillRect (2, 2, width, height);

    g.setColour (kPaper);
    g.fillRect (0, 0, width - 2, height - 2);

    g.setColour (kBrown);
    g.drawRect (0, 0, width - 2, height - 2, 2);
}

void SauceLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                          bool isSeparator, bool, bool isHighlighted, bool, bool,
                                          const juce::String& text, const juce::String&,
                                          const juce::Drawable*, const juce::Colour*)
{
    if (isSeparator)
    {
        g.setColour (kSeparatorTan);
        g.fillRect (area.getX() + 4, area.getY() + area.getHeight() / 2, area.getWidth() - 8, 1);
        return;
    }

    if (isHighlighted)
    {
        g.setColour (accentColour);
        g.fillRect (area);
    }

    g.setColour (kBrown);
    g.setFont (uiFont());
    drawPixelText (g, text,
                   juce::Rectangle<int> (area.getX() + 8, area.getY(), juce::jmax (0, area.getWidth() - 16),
                                         area.getHeight()).toFloat(),
                   juce::Justification::centredLeft, true);
}

void SauceLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool,
                                     int, int, int, int, juce::ComboBox& box)
{
    g.setColour (kBrown);
    g.fillRect (2, 2, width, height);

    g.setColour (kPaper);
    g.fillRect (0, 0, width - 2, height - 2);

    g.setColour (kHighlightStrip);
    g.fillRect (2, 2, width - 6, 2);

    g.setColour (kBrown);
    g.drawRect (0, 0, width - 2, height - 2, 2);

    // A stepped triangle pointing down.
    const int cy = height / 2;
    g.setColour (accentColour);
    g.fillRect (width - 20, cy - 4, 10, 2);
    g.fillRect (width - 18, cy - 1, 6, 2);
    g.fillRect (width - 16, cy + 2, 2, 2);

    g.setColour (kBrown);
    g.setFont (uiFont());
    drawPixelText (g, box.getText(), juce::Rectangle<int> (6, 0, juce::jmax (0, width - 26), height).toFloat(),
                   juce::Justification::centredLeft, true);
}

void SauceLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                         float sliderPos, float minSliderPos, float maxSliderPos,
                                         juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (style != juce::Slider::LinearHorizontal)
    {
        juce::LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos,
                                                maxSliderPos, style, slider);
        return;
    }

    const int trackY = y + height / 2;

    g.setColour (kBrown);
    g.drawRect (juce::Rectangle<float> ((float) x, (float) (trackY - 4), (float) width, 8.0f), 2.0f);

    g.setColour (kPale);
    g.fillRect (x + 2, trackY - 2, width - 4, 4);

    const int thumbX = juce::roundToInt (sliderPos);
    g.setColour (accentColour);
    g.fillRect (x + 2, trackY - 2, juce::jmax (thumbX - (x + 2), 0), 4);

    g.setColour (kBrown);
    g.fillRect (thumbX - 7, y, 14, height);

    g.setColour (kPaper);
    g.fillRect (thumbX - 5, y + 2, 10, height - 4);

    g.setColour (accentColour);
    g.fillRect (thumbX - 2, y + 5, 4, height - 10);
}
