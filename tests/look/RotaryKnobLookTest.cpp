/*
 * Draws a rotary knob through the look on a 120 by 120 image with a dark background and probes
 * pixels of its layers: the ring of dots, the pointer, the hub and the picture between them. The
 * fixture sets the slider's fill colour so that lit dots can be told from pale ones, and drawKnob
 * turns a position and an angle range into an image. The slider's name and the look's currentSauce
 * select the picture, so tests that depend on it set them before drawing. A last test reads the
 * pictures straight from the look.
 */
#include "LookTestSupport.h"

#include <cmath>
#include <vector>

namespace
{
constexpr int kKnobSize = 120;
constexpr int kCentre = kKnobSize / 2;
constexpr float kPi = juce::MathConstants<float>::pi;
// The editor's rotary range: pointer at 225 degrees at the minimum, 135 degrees at the maximum.
constexpr float kStartAngle = 1.25f * kPi;
// 2.75 pi is 495 degrees, 135 plus a full turn, so the end stays above the start and the sweep is
// 270 degrees. At 9 degrees a dot that makes 30 steps and 31 dots.
constexpr float kEndAngle = 2.75f * kPi;

const juce::Colour kFill { 0xff1e88e5 };
const juce::Colour kPale { 0xffefe0c8 };
const juce::Colour kBrown { 0xff4a2e1a };
// Differs from the fill, pale and brown colours, so a pixel left undrawn is not mistaken for a dot
// or a disc.
const juce::Colour kBackground { 0xff203040 };

class RotaryKnobLook : public looktest::LookTest
{
protected:
    RotaryKnobLook()
    {
        slider.setColour (juce::Slider::rotarySliderFillColourId, kFill);
    }

    juce::Image drawKnob (float pos, float startAngle = kStartAngle, float endAngle = kEndAngle)
    {
        return looktest::render (kKnobSize, kKnobSize, [&] (juce::Graphics& g) {
            look.drawRotarySlider (g, 0, 0, kKnobSize, kKnobSize, pos, startAngle, endAngle, slider);
        }, kBackground);
    }

    juce::Slider slider { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
};

/** Top-left pixel of ring dot i (9 degrees apart, clockwise from twelve o'clock, radius 46). */
juce::Point<int> dotOrigin (int dot)
{
    const double angle = dot * 2.0 * juce::MathConstants<double>::pi / 40.0;
    // Screen y grows downwards, so the cosine is subtracted. The 2 goes from the dot's middle to
    // the corner of its 4 by 4 block: dot 10, at three o'clock, starts at (60 + 46 - 2, 60 - 0 -
    // 2) = (104, 58).
    return { kCentre + (int) std::lround (46.0 * std::sin (angle)) - 2,
             kCentre - (int) std::lround (46.0 * std::cos (angle)) - 2 };
}

enum class Dot { lit, pale, other };

// A dot counts as lit or pale when all 16 pixels of its block have that exact colour. One that is
// partly covered, blended or shifted gives other and fails either expectation.
Dot classifyDot (const juce::Image& image, int dot)
{
    const auto origin = dotOrigin (dot);
    int lit = 0, pale = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const auto pixel = image.getPixelAt (origin.x + x, origin.y + y);
            lit += pixel == kFill ? 1 : 0;
            pale += pixel == kPale ? 1 : 0;
        }
    if (lit == 16)
        return Dot::lit;
    if (pale == 16)
        return Dot::pale;
    return Dot::other;
}

struct RingCase
{
    float pos;
    int litDots; // counted along the arc from 225 degrees
};

void PrintTo (const RingCase& c, std::ostream* os) { *os << "pos " << c.pos << ", " << c.litDots << " lit"; }

/** The 31 dots of the value arc in lighting order: 225 degrees clockwise to 135 degrees. */
std::vector<int> arcOrder()
{
    // 225 / 9 is dot 25 and 135 / 9 is dot 15. Numbering restarts at twelve o'clock, so the arc
    // runs through 25 to 39, which are 15 dots, and then 0 to 15, which are 16.
    std::vector<int> dots;
    for (int dot = 25; dot < 40; ++dot)
        dots.push_back (dot);
    for (int dot = 0; dot <= 15; ++dot)
        dots.push_back (dot);
    return dots;
}

class RotaryKnobRing : public RotaryKnobLook, public ::testing::WithParamInterface<RingCase>
{
};

// Equal start and end angles keep the pointer still at any position, so the number of lit dots has
// to follow from the position alone.
TEST_P (RotaryKnobRing, LightsTheArcUpToThePositionAndNeverTheBottomGap)
{
    slider.setName ("6"); // no picture under the ring
    // Pointer parked on dot 20 (straight down, in the gap); it also overlaps dots 19 and 21,
    // so all of the arc stays visible.
    const auto image = drawKnob (GetParam().pos, kPi, kPi);

    const auto arc = arcOrder();
    // With litDots at 16, indices 0 to 15 are lit, and index 15 is dot 0 at twelve o'clock.
    for (size_t i = 0; i < arc.size(); ++i)
        EXPECT_EQ (classifyDot (image, arc[i]), (int) i < GetParam().litDots ? Dot::lit : Dot::pale)
            << "dot " << arc[i] << " (" << arc[i] * 9 << " degrees)";

    for (const int gapDot : { 16, 17, 18, 22, 23, 24 })
        EXPECT_EQ (classifyDot (image, gapDot), Dot::pale) << "gap dot " << gapDot;
}

// The expected count is the whole part of 30 times the position, plus one, with the position
// limited to 1: 0.04 gives 1.2, so 2 dots, and 0.99 gives 29.7, so 30.
INSTANTIATE_TEST_SUITE_P (Positions, RotaryKnobRing,
                          ::testing::Values (RingCase { 0.0f, 1 },   // only 225 degrees
                                             RingCase { 0.02f, 1 },  // below the second step (1/30)
                                             RingCase { 0.04f, 2 },
                                             RingCase { 0.5f, 16 },  // up to twelve o'clock
                                             RingCase { 0.99f, 30 },
                                             RingCase { 1.0f, 31 },
                                             RingCase { 1.5f, 31 }));

struct PointerCase
{
    float pos;
    juce::Point<int> centre;
};

void PrintTo (const PointerCase& c, std::ostream* os) { *os << "pos " << c.pos; }

class RotaryKnobPointer : public RotaryKnobLook, public ::testing::WithParamInterface<PointerCase>
{
};

TEST_P (RotaryKnobPointer, RidesOnTheRingDotOfThePosition)
{
    slider.setName ("6");
    const auto image = drawKnob (GetParam().pos);
    const auto p = GetParam().centre;

    // White inner disc of radius 4 inside a brown disc of radius 6.
    EXPECT_EQ (image.getPixelAt (p.x, p.y), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (p.x + 4, p.y), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (p.x, p.y - 4), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (p.x + 5, p.y), kBrown);
    EXPECT_EQ (image.getPixelAt (p.x - 6, p.y), kBrown);
    EXPECT_EQ (image.getPixelAt (p.x, p.y + 6), kBrown);
    EXPECT_NE (image.getPixelAt (p.x - 7, p.y), kBrown);
    EXPECT_NE (image.getPixelAt (p.x, p.y + 7), kBrown);
}

// 46 * sin (45 degrees) is 32.5, which rounds to 33 pixels both across and down from the centre.
INSTANTIATE_TEST_SUITE_P (Positions, RotaryKnobPointer,
                          ::testing::Values (PointerCase { 0.0f, { kCentre - 33, kCentre + 33 } }, // 225 degrees
                                             PointerCase { 0.5f, { kCentre, kCentre - 46 } },      // twelve o'clock
                                             PointerCase { 1.0f, { kCentre + 33, kCentre + 33 } }));

TEST_F (RotaryKnobLook, HubIsAWhiteDiscInABrownRingAtTheCentre)
{
    const auto image = drawKnob (0.3f);

    EXPECT_EQ (image.getPixelAt (kCentre, kCentre), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (kCentre + 3, kCentre), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (kCentre + 4, kCentre), kBrown);
    EXPECT_EQ (image.getPixelAt (kCentre, kCentre - 5), kBrown);
    EXPECT_NE (image.getPixelAt (kCentre, kCentre - 6), kBrown);
}

// ---------------------------------------------------------------------------------------------
// Knob pictures

const char* const sauceWords[] = { "ketchup", "mustard", "mayo", "bbq", "hotsauce" };
// The order matters: a control's number is its index here, and both words go into the resource
// name, so sauce 1 with control 1 gives knobmustarddrive_png.
const char* const controlWords[] = { "amount", "drive", "warmth", "brightness", "thickness", "output" };

/** Pixels strictly between the hub and the pointer's reach: only the picture draws there. */
bool insidePictureOnlyZone (int x, int y)
{
    // The hub ends at radius 5, and the pointer, of radius 6 on a ring of radius 46, comes no
    // nearer than 40, so 7 to 38 leaves a margin on both sides.
    const auto distance = std::hypot (x - kCentre, y - kCentre);
    return distance >= 7.0 && distance <= 38.0;
}

// A 96 pixel picture drawn at 60 - 48 = 12 is centred on the knob. The background is the one
// drawKnob uses, so transparent parts of the picture compare equal.
juce::Image expectedPicture (int sauce, int control)
{
    const auto identifier = juce::String ("knob") + sauceWords[sauce] + controlWords[control] + "_png";
    const auto picture = looktest::embeddedPicture (identifier.toRawUTF8());
    return looktest::render (kKnobSize, kKnobSize, [&] (juce::Graphics& g) {
        g.drawImageAt (picture, kCentre - 48, kCentre - 48);
    }, kBackground);
}

struct PictureCase
{
    int sauce;
    const char* sliderName;
    int expectedControl; // -1: no picture
};

void PrintTo (const PictureCase& c, std::ostream* os)
{
    *os << "sauce " << c.sauce << ", name \"" << c.sliderName << "\"";
}

class RotaryKnobPicture : public RotaryKnobLook, public ::testing::WithParamInterface<PictureCase>
{
};

TEST_P (RotaryKnobPicture, ShowsThePictureOfTheSauceAndTheNamedControl)
{
    const auto& param = GetParam();
    look.currentSauce = param.sauce;
    slider.setName (param.sliderName);
    const auto image = drawKnob (0.0f);

    // Without a picture the zone has to show the bare background.
    const auto expected = param.expectedControl >= 0 ? expectedPicture (param.sauce, param.expectedControl)
                                                     : looktest::makeImage (kKnobSize, kKnobSize, kBackground);
    ASSERT_TRUE (expected.isValid());

    int mismatches = 0, pictureArea = 0;
    for (int y = 0; y < kKnobSize; ++y)
        for (int x = 0; x < kKnobSize; ++x)
            if (insidePictureOnlyZone (x, y))
            {
                ++pictureArea;
                mismatches += image.getPixelAt (x, y) != expected.getPixelAt (x, y) ? 1 : 0;
            }
    EXPECT_EQ (mismatches, 0) << "of " << pictureArea << " pixels";

    // Ring, pointer and hub are drawn whatever the picture.
    EXPECT_EQ (classifyDot (image, 0), Dot::pale);
    EXPECT_EQ (image.getPixelAt (kCentre - 33, kCentre + 33), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (kCentre, kCentre), juce::Colours::white);
}

INSTANTIATE_TEST_SUITE_P (
    NamesAndSauces, RotaryKnobPicture,
    ::testing::Values (PictureCase { 0, "", 0 },     // no digits reads as control 0
                       PictureCase { 0, "abc", 0 },
                       PictureCase { 1, "1", 1 },
                       PictureCase { 2, " +2", 2 }, // leading blank and sign, as strtol reads them
                       PictureCase { 3, "3x", 3 },  // stops at the first non-digit
                       PictureCase { 4, "5", 5 },
                       PictureCase { 3, "4", 4 },
                       PictureCase { 0, "6", -1 },
                       PictureCase { 0, "-1", -1 },
                       PictureCase { 0, "4294967296", -1 }, // 2^32 must not wrap to control 0
                       PictureCase { 5, "0", -1 },  // sauce out of range
                       PictureCase { -1, "0", -1 }));

TEST (KnobPictures, AllThirtyDecodeAt96PixelsAndOutOfRangeGivesNull)
{
    SauceLookAndFeel look;
    for (int sauce = 0; sauce < 5; ++sauce)
        for (int control = 0; control < 6; ++control)
        {
            const auto& picture = look.knobPicture (sauce, control);
            ASSERT_TRUE (picture.isValid()) << sauce << "/" << control;
            EXPECT_EQ (picture.getWidth(), 96);
            EXPECT_EQ (picture.getHeight(), 96);
        }

    // Valid indices are 0 to 4 and 0 to 5, so these are one past each end and then a negative
    // pair.
    EXPECT_TRUE (look.knobPicture (5, 0).isNull());
    EXPECT_TRUE (look.knobPicture (0, 6).isNull());
    EXPECT_TRUE (look.knobPicture (-1, -1).isNull());
}
} // namespace
