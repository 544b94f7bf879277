/*
 * Checks that the embedded font loads and has a glyph for each character the interface can show.
 * One function gathers the texts from the captions and from a live processor, and a small FreeType
 * wrapper answers whether the font maps a given character. The glyph test first proves that the
 * wrapper can say no, then tries printable ASCII and the gathered texts.
 */
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <BinaryData.h>

#include "look/Captions.h"
#include "processor/ZestboxAudioProcessor.h"

namespace
{
/** Every text the program can show: captions, names and value texts of every parameter,
    preset and circuit names. */
juce::StringArray interfaceTexts()
{
    juce::StringArray texts;
    for (const char* caption : captions::all)
        texts.add (juce::String::fromUTF8 (caption));
    for (int sauce = 0; sauce < 5; ++sauce)
        for (int i = 0; i < 3; ++i)
            texts.add (ZestboxAudioProcessor::presetName (sauce, i)), texts.add (ZestboxAudioProcessor::circuitName (sauce, i));

    ZestboxAudioProcessor processor;
    for (auto* parameter : processor.getParameters())
    {
        texts.add (parameter->getName (100));
        texts.add (parameter->getLabel());
        // Normalised positions: both ends, the default, and an uneven point in between that may
        // bring out digits the round values do not.
        for (float value : { 0.0f, parameter->getDefaultValue(), 0.333f, 1.0f })
            texts.add (parameter->getText (value, 100));
        for (const auto& choice : parameter->getAllValueStrings())
            texts.add (choice);
    }
    return texts;
}

/** Looks characters up in the font's own character map, which, unlike drawing, does not
    quietly substitute the missing-glyph box. */
class CharacterMap
{
public:
    CharacterMap()
    {
        FT_Init_FreeType (&library);
        // FreeType does not copy the font data, so the bytes must outlive the face; the embedded
        // array lasts as long as the program. If loading fails, face stays null, which loaded()
        // reports.
        FT_New_Memory_Face (library, reinterpret_cast<const FT_Byte*> (BinaryData::FusionPixel12_ttf),
                            BinaryData::FusionPixel12_ttfSize, 0, &face);
    }
    ~CharacterMap()
    {
        // The face belongs to the library, so it is released first.
        if (face != nullptr)
            FT_Done_Face (face);
        FT_Done_FreeType (library);
    }

    bool loaded() const { return face != nullptr; }
    // Glyph index 0 is FreeType's answer for a character the font does not map. Needs a loaded
    // face.
    bool has (juce::juce_wchar c) const { return FT_Get_Char_Index (face, (FT_ULong) c) != 0; }

private:
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};
} // namespace

TEST (PixelFontTest, LoadsAsATypeface)
{
    auto typeface = juce::Typeface::createSystemTypefaceFor (BinaryData::FusionPixel12_ttf,
                                                            (size_t) BinaryData::FusionPixel12_ttfSize);
    ASSERT_NE (typeface, nullptr);
    EXPECT_FALSE (typeface->getName().isEmpty());
    EXPECT_GT (typeface->getStringWidth ("Zestbox"), 0.0f);
}

TEST (PixelFontTest, HasAGlyphForEveryCharacterTheInterfaceShows)
{
    CharacterMap map;
    ASSERT_TRUE (map.loaded());
    ASSERT_FALSE (map.has (0x9f98)) << "the check must be able to fail: the subset has no such ideograph";

    // From the space up to "~"; 0x7f is a control character and is left out.
    for (juce::juce_wchar c = 0x20; c < 0x7f; ++c)
        EXPECT_TRUE (map.has (c)) << "ASCII " << (int) c;

    for (const auto& text : interfaceTexts())
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            const auto c = p.getAndAdvance();
            EXPECT_TRUE (map.has (c)) << "U+" << juce::String::toHexString ((int) c) << " in \"" << text << "\"";
        }
}
