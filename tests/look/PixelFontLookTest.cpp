#include "LookTestSupport.h"

namespace
{
const juce::Colour kBrown { 0xff4a2e1a };

juce::Typeface::Ptr embeddedTypeface()
{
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
    EXPECT_EQ (mapped->getName(), embedded->getName());
    EXPECT_EQ (look.getTypefaceForFont (juce::Font (24.0f, juce::Font::bold)), mapped);

    const auto named = look.getTypefaceForFont (juce::Font ("DejaVu Serif", 12.0f, juce::Font::plain));
    ASSERT_NE (named, nullptr);
    EXPECT_NE (named, mapped);
}

struct LabelCase
{
    const char* description;
    juce::Font font;
    const char* text;
};

void PrintTo (const LabelCase& c, std::ostream* os) { *os << c.description; }

class LabelFont : public ::testing::TestWithParam<LabelCase>
{
protected:
    SauceLookAndFeel look;
    looktest::ScopedDefaultLook asDefault { look };
};

TEST_P (LabelFont, RendersAtHeightTwelveInThePixelTypefaceWhateverFontItWasGiven)
{
    constexpr int w = 160, h = 20;
    const auto text = juce::String::fromUTF8 (GetParam().text);

    juce::Label label ({}, text);
    label.setFont (GetParam().font);
    label.setLookAndFeel (&look);
    label.setBounds (0, 0, w, h);
    const auto drawn = label.createComponentSnapshot (label.getLocalBounds(), true, 1.0f)
                           .convertedToFormat (juce::Image::ARGB);
    label.setLookAndFeel (nullptr);

    // The same text set directly in the embedded typeface at height 12.
    const auto border = label.getBorderSize().subtractedFrom (label.getLocalBounds());
    const auto expected = looktest::render (w, h, [&] (juce::Graphics& g) {
        g.setColour (kBrown);
        g.setFont (juce::Font (embeddedTypeface()).withHeight (12.0f));
        g.drawFittedText (text, border, label.getJustificationType(), 1, label.getMinimumHorizontalScale());
    });

    int ink = 0, softPixels = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const auto alpha = drawn.getPixelAt (x, y).getAlpha();
            ink += alpha == 255 ? 1 : 0;
            softPixels += alpha != 0 && alpha != 255 ? 1 : 0;
        }

    EXPECT_GT (ink, 20);
    EXPECT_EQ (softPixels, 0) << "whole-pixel glyphs have no anti-aliased edge";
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

class LabelLine : public ::testing::TestWithParam<LabelLineCase>
{
protected:
    SauceLookAndFeel look;
    looktest::ScopedDefaultLook asDefault { look };
};

TEST_P (LabelLine, StaysOnWholePixelsWhenCentredOrTooLong)
{
    const auto& c = GetParam();
    juce::Label label ({}, c.text);
    label.setJustificationType (c.justification);
    label.setLookAndFeel (&look);
    label.setBounds (0, 0, c.width, 18);
    const auto drawn = label.createComponentSnapshot (label.getLocalBounds(), true, 1.0f)
                           .convertedToFormat (juce::Image::ARGB);
    label.setLookAndFeel (nullptr);

    int ink = 0, softPixels = 0;
    for (int y = 0; y < drawn.getHeight(); ++y)
        for (int x = 0; x < drawn.getWidth(); ++x)
        {
            const auto alpha = drawn.getPixelAt (x, y).getAlpha();
            ink += alpha == 255 ? 1 : 0;
            softPixels += alpha != 0 && alpha != 255 ? 1 : 0;
        }
    EXPECT_GT (ink, 20);
    EXPECT_EQ (softPixels, 0) << "a half-pixel offset or a squeezed line smears the pixel font";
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
        EXPECT_EQ (font.getHeight(), 12.0f);
        EXPECT_EQ (font.getStyleFlags(), juce::Font::plain);
        EXPECT_EQ (font.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    }
}
} // namespace
