/*
 * Draws filled circles with pixelCircle into a 21 by 21 image and reads the result back row by row
 * as spans of opaque black. Each span has to be unbroken and mirrored about the centre, and the
 * list of their widths is compared with the case's own.
 */
#include "LookTestSupport.h"

#include "look/PixelCircle.h"

namespace
{
struct CircleCase
{
    int radius;
    std::vector<int> rowWidths; // top to bottom
};

void PrintTo (const CircleCase& c, std::ostream* os) { *os << "radius " << c.radius; }

class PixelCircleTest : public ::testing::TestWithParam<CircleCase>
{
};

TEST_P (PixelCircleTest, FillsCentredSpansOfTheExpectedWidths)
{
    const auto& param = GetParam();
    constexpr int size = 21, centre = 10;

    const auto image = looktest::render (size, size, [&] (juce::Graphics& g) {
        g.setColour (juce::Colours::black);
        pixelCircle (g, centre, centre, param.radius);
    });

    std::vector<int> widths;
    for (int y = 0; y < size; ++y)
    {
        int left = size, right = -1, count = 0;
        for (int x = 0; x < size; ++x)
        {
            const auto argb = looktest::argbAt (image, x, y);
            if (argb == 0)
                continue;
            // A pixel that is not fully transparent has to be opaque black, so a blended edge
            // fails here but still counts towards the width.
            EXPECT_EQ (argb, 0xff000000u) << "soft edge at " << x << "," << y;
            left = std::min (left, x);
            right = std::max (right, x);
            ++count;
        }
        if (count == 0)
            continue;
        EXPECT_EQ (count, right - left + 1) << "gap in row " << y;
        // Columns 8 to 12 add up to 20, twice the centre.
        EXPECT_EQ (left + right, 2 * centre) << "row " << y << " is off centre";
        widths.push_back (count);
    }

    EXPECT_EQ (widths, param.rowWidths);
}

INSTANTIATE_TEST_SUITE_P (Radii, PixelCircleTest,
                          ::testing::Values (CircleCase { 0, { 1 } },
                                             CircleCase { 3, { 1, 5, 5, 7, 5, 5, 1 } },
                                             CircleCase { 6, { 1, 7, 9, 11, 11, 11, 13, 11, 11, 11, 9, 7, 1 } }));
} // namespace
