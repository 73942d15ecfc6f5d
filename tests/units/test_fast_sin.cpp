// FastSin, FastCos and HardClip: exact values, rounding of the multiple of pi, accuracy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "units/fast_sin.h"

namespace {

struct Case {
    double x;
    double expected;
};

TEST(FastSin, ExactValues) {
    const Case cases[] = {
        {0.0, 0.0},
        {1.5707963267948966, 0.9999999999999999},
        {0.5, 0.47941461853286754},
        // k = -1 is odd: the sign flips for negative multiples too.
        {-1.5707963267948966, -0.9999999999999999},
        {-0.5, -0.47941461853286754},
        // 6.5 and -6.5 times 1/pi exactly: the multiple rounds to 6 and -6 (ties to even);
        // rounding away from zero to 7 would give 0.9999999999999999 instead.
        {0x1.46b9c347764a3p+4, 0x1.ffffffffffffep-1},
        {-0x1.46b9c347764a3p+4, -0x1.ffffffffffffep-1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x=" << c.x);
        EXPECT_EQ(FastSin(c.x), c.expected);
    }
}

TEST(FastSin, PiGivesNegativeZero) {
    const double y = FastSin(3.141592653589793);
    EXPECT_EQ(y, 0.0);
    EXPECT_TRUE(std::signbit(y));
}

TEST(FastSin, SignFollowsTheOddMultiple) {
    // -2 and -5 sit near the multiples -1 (odd) and -2 (even): a sign test that treats k % 2 as
    // 1 only for positive k gets -2 wrong.
    for (double x : {-2.0, -5.0, 2.0, 5.0, -8.0, 8.0, -100.0, 314.0}) {
        SCOPED_TRACE(testing::Message() << "x=" << x);
        EXPECT_NEAR(FastSin(x), std::sin(x), 3e-4);
    }
}

TEST(FastSin, LargestDeviationNear2062) {
    auto deviation = [](double x) { return std::fabs(FastSin(x) - std::sin(x)); };
    double worst = 0.0;
    for (int i = -200000; i <= 200000; ++i) {
        worst = std::max(worst, deviation(i * (3.141592653589793 / 200000.0)));
    }
    EXPECT_NEAR(worst, 2.96e-4, 0.01e-4);
    // The error is mirrored about pi/2, so the peak near 2.062 has a twin near 1.080.
    for (double x : {2.062, -2.062, 1.0796, -1.0796}) {
        SCOPED_TRACE(testing::Message() << "x=" << x);
        EXPECT_NEAR(deviation(x), worst, 1e-7);
    }
}

TEST(FastCos, UsesItsOwnQuarterTurn) {
    EXPECT_EQ(FastCos(0.0), 0.9999999999999988);
    // 1.57079637 lies about 4.3e-8 above pi/2, so the cosine of pi/2 is not 0.
    EXPECT_NEAR(FastCos(1.5707963267948966), 4.32e-8, 0.01e-8);
}

TEST(HardClip, Formula) {
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0.25, 0.25}, {2.0, 1.0},   {-3.0, -1.0},  {1.0, 1.0},
        {-1.0, -1.0}, {1e-17, 0.0}, {-5e-17, 0.0}, {1e-300, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x=" << c.x);
        EXPECT_EQ(HardClip(c.x), c.expected);
    }
    for (double x : {inf, -inf, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(testing::Message() << "x=" << x);
        EXPECT_TRUE(std::isnan(HardClip(x)));
    }
}

} // namespace
