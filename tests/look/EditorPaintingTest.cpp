/*
 * Paints the editor's content into a 760 by 600 software image and checks it by single pixels and
 * by exact colour counts. The fixture loads the logos for each test and passes them, a sauce
 * number and a meter level to paintEditorContent. Each call to paint starts from a new transparent
 * image, so two results can be compared pixel by pixel. Parameterised tests run the meter over
 * levels and the header over sauces 0 to 4; plain tests cover sauce numbers outside that range and
 * the fixed decorations.
 */
#include "LookTestSupport.h"

#include "look/EditorPainting.h"

namespace
{
constexpr int kWidth = 760, kHeight = 600;
const juce::Colour kCream { 0xfffff3d6 };
const juce::Colour kPale { 0xffefe0c8 };
const juce::Colour kBrown { 0xff4a2e1a };
const juce::Colour kOrange { 0xfff5a623 };
const juce::Colour kRed { 0xffe94f37 };
// Indexed by sauce number. None equals kOrange, so an orange meter segment tells the fallback
// apart from all five.
const juce::uint32 kAccents[] = { 0xffe53935, 0xfff2c200, 0xffe8c86a, 0xffb5651d, 0xffd9381e };

const juce::Rectangle<int> kTitleArea { 92, 16, 344, 36 };
const juce::Rectangle<int> kLogoArea { 16, 12, 64, 64 };

class EditorPainting : public looktest::LookTest
{
protected:
    juce::Image paint (int sauce, float level = 0.0f)
    {
        return looktest::render (kWidth, kHeight,
                                 [&] (juce::Graphics& g) { paintEditorContent (g, sauce, level, logos); });
    }

    // Compares the whole ARGB value, so a pixel blended at an edge does not count. The right and
    // bottom of the area are exclusive.
    static int count (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += image.getPixelAt (x, y) == colour ? 1 : 0;
        return n;
    }

    SauceLogoSet logos = loadSauceLogos();
};

/** Segment i starts at 24 + floor(i * 713 / 128). */
int segmentX (int i)
{
    // The factor is 713 / 128, which a float holds exactly, and the cast drops the fraction:
    // segment 1 starts at 24 + 5 = 29, segment 2 at 24 + 11 = 35, segment 127 at 24 + 707 = 731.
    return 24 + (int) ((float) i * 5.5703125f);
}

struct MeterCase
{
    float level;
    int lit;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// MeterCase.
void PrintTo (const MeterCase& c, std::ostream* os) { *os << "level " << c.level; }

class MeterPainting : public EditorPainting, public ::testing::WithParamInterface<MeterCase>
{
};

TEST_P (MeterPainting, LightsTheLevelsShareOfTheHundredAndTwentyEightSegments)
{
    const auto image = paint (0, GetParam().level);
    const juce::Colour accent (kAccents[0]);

    int lit = 0;
    for (int i = 0; i < 128; ++i)
    {
        const auto body = image.getPixelAt (segmentX (i) + 2, 155);
        const auto top = image.getPixelAt (segmentX (i) + 2, 146);
        if (body == accent)
        {
            ++lit;
            EXPECT_EQ (top, accent.brighter (0.35f)) << "segment " << i << " has its lighter top edge";
        }
        else
        {
            EXPECT_EQ (body, kPale) << "segment " << i;
            EXPECT_EQ (top, kPale) << "an unlit segment is flat";
        }
    }
    EXPECT_EQ (lit, GetParam().lit);
    EXPECT_EQ (image.getPixelAt (735, 155), lit == 128 ? accent : kPale); // the last segment ends inside
    EXPECT_EQ (image.getPixelAt (736, 155), kBrown);                      // the frame
}

// Half of 128 is 64. Levels beyond either end are held to full or empty, and NaN, which fails
// every ordered comparison, must light nothing.
INSTANTIATE_TEST_SUITE_P (Levels, MeterPainting,
                          ::testing::Values (MeterCase { 0.0f, 0 }, MeterCase { 0.5f, 64 }, MeterCase { 1.0f, 128 },
                                             MeterCase { 1.7f, 128 }, MeterCase { -0.3f, 0 },
                                             MeterCase { std::numeric_limits<float>::quiet_NaN(), 0 }));

class HeaderPainting : public EditorPainting, public ::testing::WithParamInterface<int>
{
};

TEST_P (HeaderPainting, TitleShadowTakesTheAccentOfItsSauceAndTheTitleStaysBrown)
{
    const int sauce = GetParam();
    const auto image = paint (sauce);

    for (int other = 0; other < 5; ++other)
    {
        const auto shadow = juce::Colour (kAccents[other]).darker (0.45f);
        if (other == sauce)
            EXPECT_GT (count (image, kTitleArea, shadow), 20);
        else
            EXPECT_EQ (count (image, kTitleArea, shadow), 0) << "shadow of sauce " << other;
    }
    EXPECT_GT (count (image, kTitleArea, kBrown), 20);
    EXPECT_EQ (image.getPixelAt (351, 25), juce::Colour (kAccents[sauce])); // the sparkle
    EXPECT_EQ (image.getPixelAt (371, 53), kRed);                            // and the small red one
    EXPECT_GT (count (image, kLogoArea, kCream), 0);
    EXPECT_GT (64 * 64 - count (image, kLogoArea, kCream), 400) << "the logo is there";
}

INSTANTIATE_TEST_SUITE_P (Sauces, HeaderPainting, ::testing::Values (0, 1, 2, 3, 4));

TEST_F (EditorPainting, BeforeTheFirstRefreshTheHeaderIsKetchups)
{
    // -1 is drawn as sauce 0, unlike 7 in the next test, which gets the fallback.
    EXPECT_EQ (looktest::countDifferences (paint (-1), paint (0)), 0);
}

TEST_F (EditorPainting, ASauceOutsideTheTableGetsFallbackTextsTheFallbackAccentAndNoLogo)
{
    const auto image = paint (7, 0.5f);

    // Only the background where the logo would be: cream and the faint grid dots.
    const auto gridDot = image.getPixelAt (10, 10); // the first dot, left of the logo
    // Were the dot cream, both counts below would count the same pixels and their sum would prove
    // nothing.
    ASSERT_NE (gridDot, kCream);
    EXPECT_EQ (count (image, kLogoArea, kCream) + count (image, kLogoArea, gridDot), 64 * 64);

    EXPECT_GT (count (image, kTitleArea, kOrange.darker (0.45f)), 20);
    // Level 0.5 lights the first 64 segments, so segment 10, probed at 24 + 55 + 2 = 81, shows the
    // accent.
    EXPECT_EQ (image.getPixelAt (segmentX (10) + 2, 155), kOrange);
    EXPECT_GT (count (image, { 94, 52, 340, 16 }, juce::Colour (0xffa06a35)), 20) << "the fallback name";

    EXPECT_GT (looktest::countDifferences (image, paint (0, 0.5f), kTitleArea), 0);
}

TEST_F (EditorPainting, ColourKeysAndDashedSeparatorsSitUnderTheKnobs)
{
    const auto image = paint (0);
    const juce::uint32 keys[] = { 0xffe53935, 0xfff5a623, 0xff8ed06a, 0xfff2c200, 0xff6d4c41, 0xffe8a85c };
    for (int j = 0; j < 6; ++j)
    {
        // The keys repeat every 122 pixels. The first one's last column is 93, the sixth one's
        // 703.
        EXPECT_EQ (image.getPixelAt (70 + 122 * j, 470), juce::Colour (keys[j]));
        EXPECT_EQ (image.getPixelAt (93 + 122 * j, 471), juce::Colour (keys[j]));
        EXPECT_EQ (image.getPixelAt (94 + 122 * j, 471), kCream);
    }

    const juce::Colour tan { 0xffe0c090 };
    for (const int y : { 488, 544 })
    {
        // 72 dashes of 4 pixels make 288. The count spans the full width, so it also rules out
        // stray tan elsewhere in the row.
        EXPECT_EQ (count (image, { 0, y, kWidth, 1 }, tan), 72 * 4);
        EXPECT_EQ (image.getPixelAt (28, y), kCream); // the gap after the first dash
    }
}
} // namespace
