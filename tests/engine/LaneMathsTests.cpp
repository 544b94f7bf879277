// The inline logarithm behind the tanh curve's antiderivative against the long-double library,
// over every input the curve can hand it: e^(-2|y|) - 1 halved, from -0.5 (clipping, |y| huge)
// to zero (|y| tiny, down to subnormals), both sides of the point where the argument is doubled,
// and NaN.

#include "engine/LaneMaths.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
// The bound the kernel keeps, in units in the last place of the exact result (the sweep below
// reaches 0.82): the curve built from it must stay within 8 ulps of the plain formulas.
constexpr double maxLog1pUlps = 1.0;

/** The error of got against the exact value, in ulps of the exact value rounded to double. */
double ulpError(double got, long double exact)
{
    const double rounded = double(exact);
    const double a = std::fabs(rounded);
    const double ulp = a < DBL_MIN ? std::numeric_limits<double>::denorm_min() : std::nextafter(a, INFINITY) - a;
    return double(std::fabs((long double) got - exact) / ulp);
}

/** A dense even grid over from..to, every ulp-neighbour of the listed points, and the points. */
std::vector<double> sweep(double from, double to, int steps, std::initializer_list<double> points)
{
    std::vector<double> x;
    for (int i = 0; i <= steps; ++i)
        x.push_back(from + (to - from) * i / steps);
    for (double p : points)
    {
        double below = p, above = p;
        for (int i = 0; i < 4; ++i)
        {
            below = std::nextafter(below, -INFINITY);
            above = std::nextafter(above, INFINITY);
            x.push_back(below);
            x.push_back(above);
        }
        x.push_back(p);
    }
    return x;
}

TEST(LaneMaths, Log1pStaysWithinItsBoundFromMinusHalfToSqrtTwoMinusOne)
{
    // -0.5 is where e^(-2|y|) - 1 ends for huge |y|; sqrt(1/2) - 1 is where the argument is doubled.
    const double sqrtHalfMinusOne = std::sqrt(0.5) - 1.0;
    auto x = sweep(-0.5, std::sqrt(2.0) - 1.0, 1000000, { -0.5, sqrtHalfMinusOne, -0.25, 0.0, 0.25 });
    for (double tiny : { 1.0e-300, 4.9e-324, 1.0e-30, 1.0e-16, 3.0e-9, 1.0e-5 })
    {
        x.push_back(tiny);
        x.push_back(-tiny);
    }

    for (double v : x)
    {
        if (v < -0.5 || v > std::sqrt(2.0) - 1.0)
            continue;
        ASSERT_LE(ulpError(sauce::lane::log1pFromMinusHalf(v), std::log1p(static_cast<long double>(v))), maxLog1pUlps)
            << "log1p at " << v;
    }
    EXPECT_EQ(sauce::lane::log1pFromMinusHalf(-0.5), -M_LN2);
    EXPECT_TRUE(std::isnan(sauce::lane::log1pFromMinusHalf(std::numeric_limits<double>::quiet_NaN())));
}
} // namespace
