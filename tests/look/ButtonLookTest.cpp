/*
 * Renders buttons and toggles off screen through the look-and-feel and compares single pixels with
 * exact colours. The fixture owns one button and one toggle, and each test calls a draw method of
 * `look` directly inside a render callback, so no window or mouse event is involved. The
 * parameterised suites reuse that fixture and feed it colour or on/off cases. Because comparisons
 * are exact, any change to a palette colour, frame width or text smoothing in the look shows up
 * here.
 */
#include "LookTestSupport.h"

namespace
{
const juce::Colour kBrown { 0xff4a2e1a };
const juce::Colour kCream { 0xfffff3d6 };
const juce::Colour kIdleFace { 0xffffe8b0 };

constexpr int kWidth = 120, kHeight = 28;

/** Counts text pixels of the two ink colours; anything else (transparent, blends) is ignored. */
struct InkCount
{
    int cream = 0, brown = 0;
};

// Matches whole ARGB values, so a half-covered edge pixel counts for neither ink and only solid
// glyph pixels add up.
InkCount countInk (const juce::Image& image)
{
    InkCount ink;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            ink.cream += pixel == kCream ? 1 : 0;
            ink.brown += pixel == kBrown ? 1 : 0;
        }
    return ink;
}

class ButtonLook : public looktest::LookTest
{
protected:
    ButtonLook()
    {
        // Both controls match the rendered image's size, so image coordinates are also control
        // coordinates.
        button.setSize (kWidth, kHeight);
        toggle.setSize (kWidth, kHeight);
    }

    juce::TextButton button { "SALT" };
    juce::ToggleButton toggle { "ON" };
};

TEST_F (ButtonLook, PressedFaceIsEightPercentDarkerInsideABrownOutline)
{
    const auto draw = [&] (bool down) {
        return looktest::render (kWidth, kHeight, [&] (juce::Graphics& g) {
            look.drawButtonBackground (g, button, kIdleFace, false, down);
        });
    };
    // Both renderings get the same idle colour, so a difference between the faces can only come
    // from the down flag.
    const auto up = draw (false);
    const auto down = draw (true);

    EXPECT_EQ (up.getPixelAt (kWidth / 2, kHeight / 2), kIdleFace);
    // 0xff, 0xe8, 0xb0 each times 1 / 1.08, truncated.
    EXPECT_EQ (down.getPixelAt (kWidth / 2, kHeight / 2), juce::Colour (0xffecd6a2));

    // The outline is two pixels wide at the sides: columns 0 and 1 and columns 118 and 119 are
    // brown, column 2 no longer is. Brown corner pixels also rule out rounded corners.
    for (const auto* image : { &up, &down })
    {
        EXPECT_EQ (image->getPixelAt (0, 0), kBrown);
        EXPECT_EQ (image->getPixelAt (1, kHeight / 2), kBrown);
        EXPECT_EQ (image->getPixelAt (kWidth - 1, kHeight - 1), kBrown);
        EXPECT_EQ (image->getPixelAt (kWidth - 2, kHeight / 2), kBrown);
        EXPECT_NE (image->getPixelAt (2, kHeight / 2), kBrown);
    }

    // Highlight strip: rows 2 and 3, lighter than the face.
    const auto strip = up.getPixelAt (kWidth / 2, 2);
    // Blue is compared because the idle face's red is already 0xff and cannot rise, while its blue
    // of 0xb0 can.
    EXPECT_GT (strip.getBlue(), kIdleFace.getBlue());
    EXPECT_EQ (strip, up.getPixelAt (kWidth / 2, 3));
    EXPECT_EQ (up.getPixelAt (kWidth / 2, 4), kIdleFace);
}

// A fully transparent face covers nothing, so the centre pixel must show the brown drawn beneath
// it.
TEST_F (ButtonLook, TranslucentFaceShowsTheShadow)
{
    const auto image = looktest::render (kWidth, kHeight, [&] (juce::Graphics& g) {
        look.drawButtonBackground (g, button, juce::Colours::transparentBlack, false, false);
    });
    EXPECT_EQ (image.getPixelAt (kWidth / 2, kHeight / 2), kBrown);
}

struct TextColourCase
{
    juce::uint32 face;
    bool expectCreamText;
};

// GoogleTest finds this overload through the parameter's namespace and uses it to label the case
// in its output.
void PrintTo (const TextColourCase& c, std::ostream* os) { *os << std::hex << "face 0x" << c.face; }

class ButtonTextColour : public ButtonLook, public ::testing::WithParamInterface<TextColourCase>
{
};

TEST_P (ButtonTextColour, FollowsThePerceivedBrightnessOfTheFace)
{
    // The face colour is only set, never painted: drawButtonText reads it to choose the ink, and
    // the image holds text alone, so no outline can add to the brown count.
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (GetParam().face));
    const auto image = looktest::render (kWidth, kHeight, [&] (juce::Graphics& g) {
        look.drawButtonText (g, button, false, false);
    });

    const auto ink = countInk (image);
    if (GetParam().expectCreamText)
    {
        // The minimum catches missing text, which the zero check on the other ink would let
        // through.
        EXPECT_GT (ink.cream, 20);
        EXPECT_EQ (ink.brown, 0);
    }
    else
    {
        EXPECT_GT (ink.brown, 20);
        EXPECT_EQ (ink.cream, 0);
    }
}

// The two greys bracket the switch: 127 / 255 is 0.498 and gets cream, 128 / 255 is 0.502 and gets
// brown.
INSTANTIATE_TEST_SUITE_P (Faces, ButtonTextColour,
                          ::testing::Values (TextColourCase { 0xff4a2e1a, true },   // brown button
                                             TextColourCase { 0xffffe8b0, false },  // idle face
                                             TextColourCase { 0xff7f7f7f, true },   // brightness just below 0.5
                                             TextColourCase { 0xff808080, false })); // just above

TEST_F (ButtonLook, TextIsCentredInThePixelFont)
{
    button.setColour (juce::TextButton::buttonColourId, kIdleFace);
    const auto image = looktest::render (kWidth, kHeight, [&] (juce::Graphics& g) {
        look.drawButtonText (g, button, false, false);
    });

    // The bounds start inverted, so if no brown pixel is found right stays -1 and the ASSERT below
    // stops the test.
    int left = kWidth, right = -1, top = kHeight, bottom = -1;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (image.getPixelAt (x, y) == kBrown)
            {
                left = std::min (left, x);
                right = std::max (right, x);
                top = std::min (top, y);
                bottom = std::max (bottom, y);
            }

    ASSERT_GE (right, left);
    // Perfectly centred text has left + right = 119, for example columns 40 to 79. A difference of
    // 2 allows the centre to be one pixel off.
    EXPECT_LE (std::abs ((left + right) - (kWidth - 1)), 2);
    EXPECT_LE (bottom - top + 1, 12);
}

struct ToggleCase
{
    bool on;
    // The whole face for ToggleFace, but only the inside of the tick box for TickBoxToggle.
    juce::uint32 face;
};

void PrintTo (const ToggleCase& c, std::ostream* os) { *os << (c.on ? "on" : "off"); }

class ToggleFace : public ButtonLook, public ::testing::WithParamInterface<ToggleCase>
{
};

TEST_P (ToggleFace, ShowsTheStateAsTheFaceColourWithoutATickBox)
{
    // This mark selects the full-face drawing; an unmarked toggle gets the tick box tested further
    // down.
    SauceLookAndFeel::showStateOnFace (toggle);
    toggle.setToggleState (GetParam().on, juce::dontSendNotification);
    const auto image = looktest::render (kWidth, kHeight, [&] (juce::Graphics& g) {
        look.drawToggleButton (g, toggle, false, false);
    });

    const juce::Colour face (GetParam().face);
    EXPECT_EQ (image.getPixelAt (0, 0), kBrown);
    EXPECT_EQ (image.getPixelAt (kWidth - 1, kHeight - 1), kBrown);

    // Below the highlight strip the inside is face and hard-edged text only: no tick box, and
    // no glyph smeared across two pixel columns by centring.
    int textPixels = 0;
    // Starts at row 4 and column 2 to skip the outline and the highlight strip, whose colours
    // would fail the two-colour check.
    for (int y = 4; y < kHeight - 2; ++y)
        for (int x = 2; x < kWidth - 2; ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            ASSERT_TRUE (pixel == face || pixel == kBrown) << x << "," << y;
            textPixels += pixel == kBrown ? 1 : 0;
        }
    EXPECT_GT (textPixels, 20);
}

INSTANTIATE_TEST_SUITE_P (States, ToggleFace,
                          ::testing::Values (ToggleCase { true, 0xff7ac74f }, ToggleCase { false, 0xfffff0dc }));

class TickBoxToggle : public ButtonLook, public ::testing::WithParamInterface<ToggleCase>
{
};

TEST_P (TickBoxToggle, AnUnmarkedToggleIsATickBoxBesideItsText)
{
    // The framework's own toggles (the Standalone's input mute) are not marked: a 16-pixel box
    // from x = 2, centred vertically, then brown text on nothing.
    toggle.setToggleState (GetParam().on, juce::dontSendNotification);
    const auto image = looktest::render (kWidth, kHeight, [&] (juce::Graphics& g) {
        look.drawToggleButton (g, toggle, false, false);
    });

    const juce::Colour inside (GetParam().face);
    // (28 - 16) / 2 = 6, so the box covers rows 6 to 21.
    const int top = (kHeight - 16) / 2;
    for (int y = top; y < top + 16; ++y)
        for (int x = 2; x < 18; ++x)
        {
            // A two-pixel frame leaves a 12 x 12 inside, columns 4 to 15 and rows 8 to 19. Brown
            // is accepted there only when the toggle is on.
            const bool frame = x < 4 || x >= 16 || y < top + 2 || y >= top + 14;
            const auto pixel = image.getPixelAt (x, y);
            if (frame)
                ASSERT_EQ (pixel, kBrown) << x << "," << y;
            else
                ASSERT_TRUE (pixel == inside || (GetParam().on && pixel == kBrown)) << x << "," << y;
        }

    // The tick: five brown cells of 2 x 2 on the green, one step down and then up to the right.
    int tick = 0;
    // Counts over the inside only, so the frame's brown stays out: five cells of four pixels make
    // 20.
    for (int y = top + 2; y < top + 14; ++y)
        for (int x = 4; x < 16; ++x)
            tick += image.getPixelAt (x, y) == kBrown ? 1 : 0;
    EXPECT_EQ (tick, GetParam().on ? 20 : 0);

    int textPixels = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            // The box was checked above; everything outside it must be transparent or solid brown
            // text.
            if (x >= 2 && x < 18 && y >= top && y < top + 16)
                continue;
            const auto pixel = image.getPixelAt (x, y);
            ASSERT_TRUE (pixel.isTransparent() || pixel == kBrown) << x << "," << y;
            if (pixel == kBrown)
            {
                ++textPixels;
                // Text may not start before column 24, which keeps six clear columns after the
                // box's last one, 17.
                EXPECT_GE (x, 24);
            }
        }
    EXPECT_GT (textPixels, 20);
}

INSTANTIATE_TEST_SUITE_P (States, TickBoxToggle,
                          ::testing::Values (ToggleCase { true, 0xff7ac74f }, ToggleCase { false, 0xfffff8e8 }));
} // namespace
