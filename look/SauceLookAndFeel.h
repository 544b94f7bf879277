#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

#include "look/KnobPictures.h"

/** The editor's flat pixel-art look: integer rectangles only, the fixed palette, the embedded
    12-pixel typeface for every default font, and on each rotary knob the current sauce's
    ingredient picture inside a ring of square dots.

    Install it on the editor and as the desktop default, so popup menus follow it too. Everything
    runs on the message thread. */
class SauceLookAndFeel : public juce::LookAndFeel_V4
{
public:
    SauceLookAndFeel();
    ~SauceLookAndFeel() override;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                            bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;

    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box) override;

    juce::Font getLabelFont (juce::Label& label) override;
    /** As the base class draws a label, but as one line on whole pixels: centring a line of odd
        width, or squeezing one that is too long, would smear the pixel font. A line that does not
        fit ends with an ellipsis. */
    void drawLabel (juce::Graphics& g, juce::Label& label) override;

    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle style, juce::Slider& slider) override;
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider& slider) override;

    /** The knob picture of a sauce and control, or a null image when either is out of range or
        the picture did not decode. */
    const juce::Image& knobPicture (int sauce, int control) const;

    /** Sauce whose knob pictures are drawn (0 Ketchup ... 4 Hot Sauce); set by the editor. */
    std::atomic<int> currentSauce { 0 };
    /** Accent of the shown sauce: slider fill and mark, combo arrow, menu highlight. */
    juce::Colour accentColour; // starts as Ketchup's

private:
    juce::Typeface::Ptr pixelTypeface; // stays null if the embedded font does not load
    KnobPictureSet knobImages;         // entry sauce * 6 + control

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SauceLookAndFeel)
};
