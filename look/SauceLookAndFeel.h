#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

#include "look/KnobPictures.h"

/** The editor's flat pixel-art look: integer rectangles only, the fixed palette, the embedded
    12-pixel typeface for every default font, and on each rotary knob the current sauce's
    ingredient picture inside a ring of square dots.

    Install it on the editor and as the desktop default, so popup menus follow it too. The
    framework's own windows (the Standalone's title bar, its audio settings dialog, file choosers
    and alert boxes) take the same paper palette: brown ink on cream and paper throughout.
    A disabled control is drawn at half opacity over whatever is behind it, in the same place.
    Everything runs on the message thread. */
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
    /** A toggle marked with showStateOnFace() is a box whose face colour is its state; any other
        toggle is a tick box followed by its text. */
    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    /** A square paper box in a brown frame, green with a stepped brown tick when ticked; also the
        boxes of the framework's channel and MIDI input lists. */
    void drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h,
                      bool ticked, bool isEnabled, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

    /** Makes a toggle button show its state as the colour of its whole face, without a tick box;
        for a button whose text also names the state. */
    static void showStateOnFace (juce::ToggleButton& button);

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    /** Brown pixel text after a column for the tick, a stepped tick in that column when the item
        is ticked, everything at half opacity when it cannot be chosen. */
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                            bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;

    /** A file chooser's row as the base class lays it out (icon, name, and for a file in a wide
        list its size and date), but every text in the pixel font and the row's text colour: the
        base class writes size and date in a fixed light grey that is faint on paper and on the
        selection colour. */
    void drawFileBrowserRow (juce::Graphics& g, int width, int height, const juce::File& file,
                             const juce::String& filename, juce::Image* icon,
                             const juce::String& fileSizeDescription, const juce::String& fileTimeDescription,
                             bool isDirectory, bool isItemSelected, int itemIndex,
                             juce::DirectoryContentsDisplayComponent& list) override;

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
    /** Accent of the shown sauce: slider fill and mark, combo arrow, and mixed half and half with
        paper, the highlight of a menu item (brown text on the accent itself would be too faint
        for the red sauces). */
    juce::Colour accentColour; // starts as Ketchup's

private:
    juce::Typeface::Ptr pixelTypeface; // stays null if the embedded font does not load
    KnobPictureSet knobImages;         // entry sauce * 6 + control

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SauceLookAndFeel)
};
