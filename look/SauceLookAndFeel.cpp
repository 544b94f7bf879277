/*
 * Draws the editor's standard controls as flat pixel art: whole-pixel rectangles in palette
 * colours, with text placed by drawPixelText. The constructor sets the colours, the typeface and
 * the knob pictures up front, and the framework then calls a draw method for each control it
 * paints. The accent colour is shared by the menu highlight, the combo box arrow and the
 * horizontal slider. Toggle buttons have two looks, picked by a property that showStateOnFace
 * stores on the button. Whatever is not drawn here takes its colours from the scheme given to the
 * base class.
 */
#include "look/SauceLookAndFeel.h"

#include "BinaryData.h"
#include "look/DimWhenDisabled.h"
#include "look/Palette.h"
#include "look/PixelText.h"
#include "look/UiFont.h"

namespace
{
// Passed to Colour::darker for a pressed button, which divides each channel by 1.08: 216 becomes
// about 200.
constexpr float kDownDarkening = 0.08f;
// How much paper is mixed into the accent behind a highlighted menu item.
constexpr float kMenuHighlightWash = 0.5f;
// A menu item: its tick of square cells, and where its text starts.
constexpr int kMenuTickX = 6, kMenuTickCell = 2, kMenuTextX = 22;
// The tick box of a toggle button, and the gap between it and the text.
constexpr int kTickBoxSize = 16;
constexpr int kTickTextGap = 6;

const juce::Identifier& stateOnFaceProperty()
{
    // Built at the first call, and shared so that the setter and the reader of the property cannot
    // differ in spelling.
    static const juce::Identifier id { "sauceStateOnFace" };
    return id;
}

/** The palette as the base class's colour scheme, from which it colours everything this class
    does not draw itself: window and dialog backgrounds, title bars, text editors, lists, file
    browsers, alert boxes, scroll bars. */
juce::LookAndFeel_V4::ColourScheme paperColourScheme()
{
    // The entries go by position, in the order of the base class's list of interface colours. Two
    // swapped lines would still compile and only show as wrong colours.
    return { kCream,    // window background
             kPaper,    // widget background: boxes, lists, title bars, alert boxes
             kPaper,    // menu background, also the file browser's path and name boxes
             kBrown,    // outline
             kBrown,    // default text
             kHintText, // default fill: caret, scroll bar thumb, text selection (at 40 %)
             kBrown,    // highlighted text
             kGreen,    // highlighted fill: the selected row of a list
             kBrown };  // menu text
}
} // namespace

SauceLookAndFeel::SauceLookAndFeel()
    : juce::LookAndFeel_V4 (paperColourScheme())
{
    // Sauce 0's accent stands until another is set, so the first paint already has a valid colour.
    accentColour = sauceAccent (0);
    setColour (juce::Slider::textBoxTextColourId, kBrown);
    setColour (juce::Slider::textBoxBackgroundColourId, kPaper);
    setColour (juce::Slider::textBoxOutlineColourId, kTextBoxOutline);
    setColour (juce::Label::textColourId, kBrown);
    // A combo box also shows its text through a child label coloured from this id; it must match
    // the brown text drawComboBox draws.
    setColour (juce::ComboBox::textColourId, kBrown);
    // The framework's buttons (the Options button, dialog buttons) look like the editor's idle ones.
    setColour (juce::TextButton::buttonColourId, kIdleFace);
    setColour (juce::TextButton::textColourOffId, kBrown);

    // The typeface is made from memory, so the font need not be installed. If none can be made the
    // pointer stays null, and getTypefaceForFont falls back to the base class.
    pixelTypeface = juce::Typeface::createSystemTypefaceFor (BinaryData::FusionPixel12_ttf,
                                                             (size_t) BinaryData::FusionPixel12_ttfSize);
    knobImages = loadKnobPictures();
}

// Members go in reverse order: the pictures (last first), then the typeface.
SauceLookAndFeel::~SauceLookAndFeel() = default;

juce::Typeface::Ptr SauceLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // Only fonts that ask for the default sans-serif are switched to the pixel typeface. A font
    // with a name of its own still goes to the base class.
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

    // While a label is being edited its text editor shows the text, so drawing it here too would
    // put a second copy underneath.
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

    // Uses the outline colour chosen above: faded along with the text when the label is disabled,
    // at full strength during editing.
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
    const DimWhenDisabled dim (g, button);
    const int w = button.getWidth();
    const int h = button.getHeight();

    // The shadow only shows through a translucent face; a pressed button sits closer to it.
    const int shadowOffset = shouldDrawButtonAsDown ? 1 : 2;
    g.setColour (kBrown);
    g.fillRect (shadowOffset, shadowOffset, w, h);

    g.setColour (shouldDrawButtonAsDown ? backgroundColour.darker (kDownDarkening) : backgroundColour);
    g.fillRect (0, 0, w, h);

    g.setColour (kHighlightStrip);
    // Inset by the border's 2 pixels on the left, right and top, so the border drawn last does not
    // cover the lit strip.
    g.fillRect (2, 2, w - 4, 2);

    g.setColour (kBrown);
    g.drawRect (0, 0, w, h, 2);
}

void SauceLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const DimWhenDisabled dim (g, button);
    // The text colour follows the brightness of the button's face, not the button's text colour
    // ids. The pale kIdleFace gets brown text, while a face as dark as kBrown gets cream.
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

    // A button without the property reads as false and gets the tick box look.
    if (! button.getProperties()[stateOnFaceProperty()])
    {
        // A button 24 high gets a box of 16 at y 4, and its text starts at 2 + 16 + 6 = 24. A
        // button lower than 16 shrinks the box to its own height.
        const int box = juce::jmin (kTickBoxSize, h);
        drawTickBox (g, button, 2.0f, (float) ((h - box) / 2), (float) box, (float) box, button.getToggleState(),
                     button.isEnabled(), false, false);

        // drawTickBox handles the disabled look of the box itself, so this one is made after that
        // call and serves the text alone.
        const DimWhenDisabled dim (g, button);
        const int textX = 2 + box + kTickTextGap;
        g.setColour (button.findColour (juce::ToggleButton::textColourId));
        g.setFont (uiFont());
        drawPixelText (g, button.getButtonText(),
                       juce::Rectangle<int> (textX, 0, juce::jmax (0, w - textX - 2), h).toFloat(),
                       juce::Justification::centredLeft, true);
        return;
    }

    const DimWhenDisabled dim (g, button);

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

void SauceLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float w, float h,
                                    bool ticked, bool isEnabled, bool, bool)
{
    const DimWhenDisabled dim (g, isEnabled);
    // The box is always square, taking the shorter side, and is rounded to whole pixels so its
    // edges stay sharp.
    const int side = juce::roundToInt (juce::jmin (w, h));
    const int left = juce::roundToInt (x);
    const int top = juce::roundToInt (y);

    g.setColour (ticked ? kGreen : kPaper);
    g.fillRect (left, top, side, side);
    g.setColour (kBrown);
    g.drawRect (left, top, side, side, 2);

    if (! ticked)
        return;

    // A tick of five square cells on a 5 x 5 grid: one step down, then three up to the corner.
    const int cell = juce::jmax (1, (side - 4) / 6);
    // A side of 16 gives cells of (16 - 4) / 6 = 2 pixels and an inset of (16 - 10) / 2 = 3. The
    // tick then runs from pixel 3 to 12 across, clear of the border. Very small boxes still get
    // cells of one pixel.
    const int inset = (side - 5 * cell) / 2;
    static constexpr int rows[] = { 2, 3, 2, 1, 0 };
    for (int column = 0; column < 5; ++column)
        g.fillRect (left + inset + column * cell, top + inset + rows[column] * cell, cell, cell);
}

void SauceLookAndFeel::showStateOnFace (juce::ToggleButton& button)
{
    // Storing the property does not repaint the button, so a button already on screen changes its
    // look at its next paint.
    button.getProperties().set (stateOnFaceProperty(), true);
}

void SauceLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.setColour (kBrown);
    // The shadow runs past the right and bottom edges, where it is clipped. The face is 2 pixels
    // smaller each way, so a strip of shadow shows there, and the 2 x 2 corners at the top right
    // and bottom left stay unpainted.
    g.fillRect (2, 2, width, height);

    g.setColour (kPaper);
    g.fillRect (0, 0, width - 2, height - 2);

    g.setColour (kBrown);
    g.drawRect (0, 0, width - 2, height - 2, 2);
}

void SauceLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                          bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool,
                                          const juce::String& text, const juce::String&,
                                          const juce::Drawable*, const juce::Colour*)
{
    if (isSeparator)
    {
        g.setColour (kSeparatorTan);
        // A line one pixel high through the middle of the item, 4 pixels short of either side.
        g.fillRect (area.getX() + 4, area.getY() + area.getHeight() / 2, area.getWidth() - 8, 1);
        return;
    }

    // The framework highlights only items that can be chosen.
    if (isHighlighted)
    {
        // Half accent and half paper, which keeps the brown text readable on a strong accent.
        g.setColour (accentColour.interpolatedWith (kPaper, kMenuHighlightWash));
        g.fillRect (area);
    }

    const DimWhenDisabled dim (g, isActive);
    g.setColour (kBrown);
    // Every item keeps the tick's column, so the texts of a menu line up whichever is ticked.
    if (isTicked)
    {
        // The tick boxes' tick: one step down, then three up to the corner.
        const int top = area.getY() + (area.getHeight() - 4 * kMenuTickCell) / 2;
        // The tick is four cells high, 8 pixels, so in an item 24 high it starts 8 pixels down.
        // Its last cell ends 16 pixels from the left, 6 before the text at 22.
        static constexpr int rows[] = { 2, 3, 2, 1, 0 };
        for (int column = 0; column < 5; ++column)
            g.fillRect (area.getX() + kMenuTickX + column * kMenuTickCell, top + rows[column] * kMenuTickCell,
                        kMenuTickCell, kMenuTickCell);
    }

    g.setFont (uiFont());
    drawPixelText (g, text,
                   juce::Rectangle<int> (area.getX() + kMenuTextX, area.getY(),
                                         juce::jmax (0, area.getWidth() - kMenuTextX - 8), area.getHeight()).toFloat(),
                   juce::Justification::centredLeft, true);
}

void SauceLookAndFeel::drawFileBrowserRow (juce::Graphics& g, int width, int height, const juce::File&,
                                           const juce::String& filename, juce::Image* icon,
                                           const juce::String& fileSizeDescription,
                                           const juce::String& fileTimeDescription, bool isDirectory,
                                           bool isItemSelected, int,
                                           juce::DirectoryContentsDisplayComponent& list)
{
    // The list is passed as an interface that is not itself a component, hence the cast. If it is
    // a component its own colours win; if not, those of this look-and-feel are used.
    auto* listComponent = dynamic_cast<juce::Component*> (&list);
    const auto colour = [&] (int id) {
        return listComponent != nullptr ? listComponent->findColour (id) : findColour (id);
    };

    if (isItemSelected)
        g.fillAll (colour (juce::DirectoryContentsDisplayComponent::highlightColourId));

    const int textX = 32;
    const juce::Rectangle<int> iconArea (2, 2, textX - 4, height - 4);
    // A small icon keeps its size and is centred; only one larger than the icon area is scaled,
    // and then down.
    const auto placement = juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize;
    // The icon keeps its own colours. This colour matters to it only by being opaque, as images
    // are drawn with the current colour's opacity.
    g.setColour (kBrown);
    if (icon != nullptr && icon->isValid())
        g.drawImageWithin (*icon, iconArea.getX(), iconArea.getY(), iconArea.getWidth(), iconArea.getHeight(), placement, false);
    else if (auto* picture = isDirectory ? getDefaultFolderImage() : getDefaultDocumentFileImage())
        picture->drawWithin (g, iconArea.toFloat(), placement, 1.0f);

    g.setColour (colour (isItemSelected ? juce::DirectoryContentsDisplayComponent::highlightedTextColourId
                                        : juce::DirectoryContentsDisplayComponent::textColourId));
    g.setFont (uiFont());

    // A column whose right edge falls left of its left edge gets a width of zero, not a negative
    // one.
    const auto column = [&] (const juce::String& text, int left, int right, juce::Justification justification) {
        drawPixelText (g, text, juce::Rectangle<int> (left, 0, juce::jmax (0, right - left), height).toFloat(),
                       justification, true);
    };

    if (width > 450 && ! isDirectory)
    {
        // At a width of 600 the name runs from 32 to 420, the size from 420 to 472 and the time
        // from 480 to 592. At 450 or less, and for folders, the name has the whole row.
        const int sizeX = juce::roundToInt ((float) width * 0.7f);
        const int dateX = juce::roundToInt ((float) width * 0.8f);
        column (filename, textX, sizeX, juce::Justification::centredLeft);
        column (fileSizeDescription, sizeX, dateX - 8, juce::Justification::centredRight);
        column (fileTimeDescription, dateX, width - 8, juce::Justification::centredRight);
    }
    else
    {
        column (filename, textX, width, juce::Justification::centredLeft);
    }
}

void SauceLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool,
                                     int, int, int, int, juce::ComboBox& box)
{
    const DimWhenDisabled dim (g, box);
    g.setColour (kBrown);
    g.fillRect (2, 2, width, height);

    g.setColour (kPaper);
    // As with the menu background, 2 pixels at the right and bottom are left to the shadow, so the
    // lit strip and the border are measured from this smaller face.
    g.fillRect (0, 0, width - 2, height - 2);

    g.setColour (kHighlightStrip);
    g.fillRect (2, 2, width - 6, 2);

    g.setColour (kBrown);
    g.drawRect (0, 0, width - 2, height - 2, 2);

    // A stepped triangle pointing down.
    const int cy = height / 2;
    g.setColour (accentColour);
    // The three bars are 10, 6 and 2 pixels wide, each starting 2 further right than the one
    // above, so they share a centre 15 pixels from the right edge.
    g.fillRect (width - 20, cy - 4, 10, 2);
    g.fillRect (width - 18, cy - 1, 6, 2);
    g.fillRect (width - 16, cy + 2, 2, 2);

    g.setColour (kBrown);
    g.setFont (uiFont());
    // The text area starts at 6 and ends 20 pixels from the right edge, just where the arrow
    // begins, so long text is cut with an ellipsis before reaching it.
    drawPixelText (g, box.getText(), juce::Rectangle<int> (6, 0, juce::jmax (0, width - 26), height).toFloat(),
                   juce::Justification::centredLeft, true);
}

void SauceLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                         float sliderPos, float minSliderPos, float maxSliderPos,
                                         juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // Vertical, bar and two- or three-value styles keep the base class's drawing; the code below
    // knows a single horizontal thumb.
    if (style != juce::Slider::LinearHorizontal)
    {
        juce::LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos,
                                                maxSliderPos, style, slider);
        return;
    }

    const DimWhenDisabled dim (g, slider);
    const int trackY = y + height / 2;

    g.setColour (kBrown);
    // The frame is 8 pixels high with a line of 2, which leaves a groove 4 pixels high for the
    // pale track and the accent fill.
    g.drawRect (juce::Rectangle<float> ((float) x, (float) (trackY - 4), (float) width, 8.0f), 2.0f);

    g.setColour (kPale);
    g.fillRect (x + 2, trackY - 2, width - 4, 4);

    // For a linear slider the position is already a pixel coordinate, unlike the 0 to 1 proportion
    // drawRotarySlider gets.
    const int thumbX = juce::roundToInt (sliderPos);
    g.setColour (accentColour);
    // The fill starts inside the frame, 2 pixels right of x. With the thumb at x itself the width
    // would be -2, so it is held at zero.
    g.fillRect (x + 2, trackY - 2, juce::jmax (thumbX - (x + 2), 0), 4);

    g.setColour (kBrown);
    // The thumb comes after the track to cover the end of the fill. Its three rectangles, 14, 10
    // and 4 pixels wide, are all centred on thumbX: outline, paper face and accent mark.
    g.fillRect (thumbX - 7, y, 14, height);

    g.setColour (kPaper);
    g.fillRect (thumbX - 5, y + 2, 10, height - 4);

    g.setColour (accentColour);
    g.fillRect (thumbX - 2, y + 5, 4, height - 10);
}
