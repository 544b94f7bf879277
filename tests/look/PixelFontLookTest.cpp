/*
 * Checks that text drawn through SauceLookAndFeel comes out in the embedded pixel typeface at
 * height 12 with hard edges. Some tests ask the look for typefaces and fonts directly. The others
 * draw labels to images, count solid and partly transparent pixels, and in one case compare them
 * with the same text set in the embedded typeface. The label fixtures share a look that is also
 * the desktop default while a test runs.
 */
#include "LookTestSupport.h"

namespace
{
const juce::Colour kBrown { 0xff4a2e1a };

juce::Typeface::Ptr embeddedTypeface()
{
    // getNamedResource writes the byte count into size and returns null for a name it does not
    // know, which is passed on as a null typeface.
    int size = 0;
    const auto* data = BinaryData::getNamedResource ("FusionPixel12_ttf", size);
    return data != nullptr ? juce::Typeface::createSystemTypefaceFor (data, (size_t) size) : nullptr;
}

TEST (PixelTypeface, ReplacesOnlyTheDefaultSansSerifPlaceholder)
{
    SauceLookAndFeel look;
    const auto embedded = embeddedTypeface();
    ASSERT_NE (embedded, nullptr);

    const auto mapped = look.getTypefaceForFont (juce::Font (12.0f, juce::Font::plain));
    ASSERT_NE (mapped, nullptr);
    // embeddedTypeface() builds a typeface object of its own, so names are compared here. The next
    // check compares pointers, as the look must hand out one object for both heights and styles.
    EXPECT_EQ (mapped->getName(), embedded->getName());
    EXPECT_EQ (look.getTypefaceForFont (juce::Font (24.0f, juce::Font::bold)), mapped);

    const auto named = look.getTypefaceForFont (juce::Font ("DejaVu Serif", 12.0f, juce::Font::plain));
    ASSERT_NE (named, nullptr);
    EXPECT_NE (named, mapped);
}

/** Labels drawn by the pixel look installed as the desktop default, as the editor does. */
class LabelLook : public ::testing::Test
{
protected:
    juce::Image snapshot (juce::Label& label)
    {
        // The look is attached just for the drawing and detached again, so the label keeps no
        // reference to it. The ARGB copy gives inkOf an alpha channel to read.
        label.setLookAndFeel (&look);
        auto image = label.createComponentSnapshot (label.getLocalBounds(), true, 1.0f).convertedToFormat (juce::Image::ARGB);
        label.setLookAndFeel (nullptr);
        return image;
    }

    // Declared before asDefault, which is initialised from it, so it is built first and destroyed
    // last.
    SauceLookAndFeel look;
    looktest::ScopedDefaultLook asDefault { look };
};

/** Opaque text pixels, and pixels with an anti-aliased (partly transparent) edge. */
struct Ink
{
    int solid = 0, soft = 0;
};

Ink inkOf (const juce::Image& image)
{
    Ink ink;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto alpha = image.getPixelAt (x, y).getAlpha();
            ink.solid += alpha == 255 ? 1 : 0;
            ink.soft += alpha != 0 && alpha != 255 ? 1 : 0;
        }
    return ink;
}

struct LabelCase
{
    const char* description;
    juce::Font font;
    const char* text;
};

void PrintTo (const LabelCase& c, std::ostream* os) { *os << c.description; }

class LabelFont : public LabelLook, public ::testing::WithParamInterface<LabelCase>
{
};

TEST_P (LabelFont, RendersAtHeightTwelveInThePixelTypefaceWhateverFontItWasGiven)
{
    constexpr int w = 160, h = 20;
    // One caption is Chinese, so the bytes have to be decoded as UTF-8 explicitly.
    const auto text = juce::String::fromUTF8 (GetParam().text);

    juce::Label label ({}, text);
    label.setFont (GetParam().font);
    label.setBounds (0, 0, w, h);
    const auto drawn = snapshot (label);

    // The same text set directly in the embedded typeface at height 12.
    const auto border = label.getBorderSize().subtractedFrom (label.getLocalBounds());
    // Border, justification and minimum scale are taken from the label, so a difference points to
    // the font, colour or placement the look chose.
    const auto expected = looktest::render (w, h, [&] (juce::Graphics& g) {
        g.setColour (kBrown);
        g.setFont (juce::Font (embeddedTypeface()).withHeight (12.0f));
        g.drawFittedText (text, border, label.getJustificationType(), 1, label.getMinimumHorizontalScale());
    });

    const auto ink = inkOf (drawn);
    // Two blank images would match too, so some ink is required first.
    EXPECT_GT (ink.solid, 20);
    EXPECT_EQ (ink.soft, 0) << "whole-pixel glyphs have no anti-aliased edge";
    EXPECT_EQ (looktest::countDifferences (drawn, expected), 0);
}

INSTANTIATE_TEST_SUITE_P (
    Fonts, LabelFont,
    ::testing::Values (LabelCase { "large bold default font", juce::Font (30.0f, juce::Font::bold), "Drive 12%" },
                       LabelCase { "small named font", juce::Font ("DejaVu Serif", 8.0f, juce::Font::italic), "Mix 50" },
                       LabelCase { "Chinese caption", juce::Font (17.0f, juce::Font::plain), "输入 输出" }));

struct LabelLineCase
{
    const char* description;
    int width;
    juce::Justification justification;
    const char* text;
};

void PrintTo (const LabelLineCase& c, std::ostream* os) { *os << c.description; }

class LabelLine : public LabelLook, public ::testing::WithParamInterface<LabelLineCase>
{
};

TEST_P (LabelLine, StaysOnWholePixelsWhenCentredOrTooLong)
{
    const auto& c = GetParam();
    juce::Label label ({}, c.text);
    label.setJustificationType (c.justification);
    label.setBounds (0, 0, c.width, 18);

    const auto ink = inkOf (snapshot (label));
    EXPECT_GT (ink.solid, 20);
    EXPECT_EQ (ink.soft, 0) << "a half-pixel offset or a squeezed line smears the pixel font";
}

INSTANTIATE_TEST_SUITE_P (
    Lines, LabelLine,
    ::testing::Values (LabelLineCase { "odd width centred", 76, juce::Justification::centred, "8.5 dB" },
                       LabelLineCase { "too long for its box", 40, juce::Justification::centredLeft, "10000 Hz" }));

TEST (PixelFontLook, ButtonAndLabelFontsAreTheTwelvePixelDefault)
{
    SauceLookAndFeel look;
    juce::Label label;
    label.setFont (juce::Font ("DejaVu Serif", 30.0f, juce::Font::bold));
    juce::TextButton button;

    for (const auto& font : { look.getLabelFont (label), look.getTextButtonFont (button, 80) })
    {
        // The label's own bold serif font of height 30 has to be ignored.
        EXPECT_EQ (font.getHeight(), 12.0f);
        EXPECT_EQ (font.getStyleFlags(), juce::Font::plain);
        // The name stays the default sans serif placeholder, which getTypefaceForFont maps to the
        // embedded typeface.
        EXPECT_EQ (font.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    }
}
} // namespace
