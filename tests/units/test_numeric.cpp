// Numeric helpers: CubicInterp's cell rules and limits, TableLerp's clamping, rounding with its
// saturation, the decibel floor, Clamp's order of tests and the smaller functions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "units/numeric.h"

namespace {

// NaN and infinity feed the edge cases of the interpolation, lookup, decibel and clamp tables
// below.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Catmull-Rom in its expanded form, in double; with the small whole values and dyadic t below
// every step is exact in floats too, so it must agree to the bit.
float ExpandedCatmullRom(float p0, float p1, float p2, float p3, double t) {
    return static_cast<float>(p1 + t * (p2 - p0) / 2 + t * t * (2 * p0 - 5 * p1 + 4 * p2 - p3) / 2 +
                              t * t * t * (3 * p1 - 3 * p2 + p3 - p0) / 2);
}

// The cell number i is the whole part of x, raised to 1 when x is below 2. p0 to p3 come from
// cells i - 1 to i + 2 wrapped modulo n, and t = x - i. For example, x = 10.5 gives i = 10, and
// cells 9 to 12 wrap to 1 to 4, giving -5, 8, 2 and 7 with t at 0.5.
TEST(NumericCubicInterp, CellRules) {
    const std::vector<float> values{3, -5, 8, 2, 7, -9, 4, 6};
    const auto n = static_cast<std::int32_t>(values.size());
    struct Case {
        const char* name;
        float x;
        float p0, p1, p2, p3;
        double t;
    };
    const Case cases[] = {
        {"whole 1 gives cell 1", 1.0f, 3, -5, 8, 2, 0.0},
        {"whole 2 gives cell 2", 2.0f, -5, 8, 2, 7, 0.0},
        {"between 3 and 4", 3.25f, 8, 2, 7, -9, 0.25},
        // Below 1 the curve through cells 0..3 is extended (t < 0), nothing wraps to cell 7.
        {"below 1", 0.25f, 3, -5, 8, 2, -0.75},
        {"zero", 0.0f, 3, -5, 8, 2, -1.0},
        {"negative", -2.5f, 3, -5, 8, 2, -3.5},
        {"1.75 uses i = 1", 1.75f, 3, -5, 8, 2, 0.75},
        // Near the end p2 and p3 wrap to cells 0 and 1.
        {"n - 0.5", 7.5f, 4, 6, 3, -5, 0.5},
        {"n - 1.5", 6.5f, -9, 4, 6, 3, 0.5},
        // Past the end every cell number wraps.
        {"n + 2.5", 10.5f, -5, 8, 2, 7, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CubicInterp(values, n, c.x), ExpandedCatmullRom(c.p0, c.p1, c.p2, c.p3, c.t));
    }
    // At a whole position t is 0, so the stored sample comes back unchanged.
    EXPECT_EQ(CubicInterp(values, n, 1.0f), values[1]);
    EXPECT_EQ(CubicInterp(values, n, 2.0f), values[2]);
}

// x = 1.3 gives i = 1 and t = 1.3f - 1. The expected value is built in the order the function
// takes: c3, then c2 from c3, then c1 from c2 and t, then c1 t + p1. The ASSERT shows the grouping
// changes the result at this input, so EXPECT_EQ pins that grouping.
TEST(NumericCubicInterp, TermsInTheirWrittenOrder) {
    const std::vector<float> values{0.1f, 0.7f, 0.35f, 0.9f, 0.2f};
    const float x = 1.3f;
    const float p0 = values[0];
    const float p1 = values[1];
    const float p2 = values[2];
    const float p3 = values[3];
    const float t = x - 1.0f;
    const float c3 = ((p1 - p2) * 3.0f + (p3 - p0)) * (t * 0.5f);
    const float c2 = c3 - (5.0f * p1 + p3) * 0.5f + (p2 + p2 + p0);
    const float c1 = (p2 - p0) * 0.5f + c2 * t;
    // The expanded polynomial in 32 bits rounds differently here.
    const float expanded = p1 + t * (p2 - p0) * 0.5f +
                           t * t * (2 * p0 - 5 * p1 + 4 * p2 - p3) * 0.5f +
                           t * t * t * (3 * p1 - 3 * p2 + p3 - p0) * 0.5f;
    ASSERT_NE(c1 * t + p1, expanded);
    EXPECT_EQ(CubicInterp(values, 5, x), c1 * t + p1);
}

// Catmull-Rom reproduces a straight line: between 1 and 2 on a ramp it returns 1.5 exactly.
TEST(NumericCubicInterp, RampIsReproduced) {
    const std::vector<float> ramp{0, 1, 2, 3};
    EXPECT_EQ(CubicInterp(ramp, 4, 1.5f), 1.5f);
}

// Each of these gives 0 instead of reading the array: a count that is not positive or that exceeds
// the stored cells, a NaN or infinite position, and a position outside the 32-bit range.
// -2147483904 is the next float below -2^31.
TEST(NumericCubicInterp, ShortArraysAndWildPositionsGiveZero) {
    const std::vector<float> values{1, 2, 3, 4};
    struct Case {
        const char* name;
        std::int32_t n;
        float x;
    };
    const Case cases[] = {
        {"n = 0", 0, 1.5f},
        {"negative n", -3, 1.5f},
        {"n above the cells", 5, 1.5f},
        {"NaN", 4, kNaN},
        {"+inf", 4, kInf},
        {"-inf", 4, -kInf},
        {"2^31", 4, 2147483648.0f},
        {"below -2^31", 4, -2147483904.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CubicInterp(values, c.n, c.x), 0.0f);
    }
}

// 2147483520 = 7 * 306783360, so the top position lands on cell 0 with t at 0 and returns 10.
TEST(NumericCubicInterp, LargestPositionsWrapInRange) {
    const std::vector<float> values{10, 11, 12, 13, 14, 15, 16};
    // The largest float below 2^31 and -2^31 itself are still whole 32-bit numbers.
    const float top = 2147483520.0f;
    EXPECT_EQ(CubicInterp(values, 7, top), values[2147483520 % 7]);
    // -2^31 gives i = 1 like every position below 2, so t = -2^31 - 1 rounded.
    EXPECT_TRUE(std::isfinite(CubicInterp(values, 7, -2147483648.0f)));
}

// Lookup is linear between cells and clamped at both ends: 0.25 gives 2 + 0.25 * (6 - 2) = 3, and
// 2.5 gives 4 + 0.5 * 6 = 7. From the last cell onward the last value holds, and NaN reads as
// position 0.
TEST(NumericTableLerp, LookupAndClamping) {
    const std::vector<float> table{2, 6, 4, 10};
    struct Case {
        const char* name;
        float x;
        float expected;
    };
    const Case cases[] = {
        {"cell 0", 0.0f, 2.0f},          {"between 0 and 1", 0.25f, 3.0f},
        {"halfway 2 and 3", 2.5f, 7.0f}, {"last cell holds", 3.7f, 10.0f},
        {"last cell", 3.0f, 10.0f},      {"beyond the end", 10.0f, 10.0f},
        {"+inf", kInf, 10.0f},           {"negative", -1.5f, 2.0f},
        {"-inf", -kInf, 2.0f},           {"NaN as 0", kNaN, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TableLerp(table, 4, c.x), c.expected);
    }
    // A count of 0, a negative count, or a count above the table's size returns 0. A one-cell
    // table returns its cell for any position.
    EXPECT_EQ(TableLerp(table, 0, 1.0f), 0.0f);
    EXPECT_EQ(TableLerp(table, -2, 1.0f), 0.0f);
    EXPECT_EQ(TableLerp(table, 5, 1.0f), 0.0f);
    const std::vector<float> one{7};
    EXPECT_EQ(TableLerp(one, 1, 0.5f), 7.0f);
}

// RoundToInt is floor(x + 0.5) saturated to the int32 limits, with NaN giving 0: -2.5 becomes
// floor(-2) = -2, and 2147483646.5 + 0.5 reaches max exactly. RoundNearest gives the same value in
// double where no saturation applies, and it keeps NaN.
TEST(NumericRounding, HalvesRoundUp) {
    struct Case {
        double x;
        std::int32_t expected;
    };
    const std::int32_t max = std::numeric_limits<std::int32_t>::max();
    const std::int32_t min = std::numeric_limits<std::int32_t>::min();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {2.5, 3},
        {-2.5, -2},
        {-0.5, 0},
        {0.5, 1},
        {1.4999, 1},
        {-1.5001, -2},
        // floor(x + 0.5): the sum rounds to 1 first.
        {0.49999999999999994, 1},
        {2147483646.5, max},
        {2147483647.4, max},
        {3e9, max},
        {inf, max},
        {-2147483648.4, min},
        {-2147483649.0, min},
        {-3e9, min},
        {-inf, min},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x);
        EXPECT_EQ(RoundToInt(c.x), c.expected);
        if (c.x > -1e9 && c.x < 1e9) {
            EXPECT_EQ(RoundNearest(c.x), static_cast<double>(c.expected));
        }
    }
    EXPECT_TRUE(std::isnan(RoundNearest(std::numeric_limits<double>::quiet_NaN())));
}

// The result is 20 log10 x with a floor of -100: 1e-6 would give -120, and 1e-5f is a little under
// 1e-5, so it lands just below -100 and is floored too. Zero, negatives and NaN also give -100,
// while infinity passes through. 0.001f is taken in double and rounded once.
TEST(NumericDecibels, LinToDBFloorsAtMinus100) {
    struct Case {
        float x;
        float expected;
    };
    const Case cases[] = {
        {1.0f, 0.0f},
        {10.0f, 20.0f},
        {0.0f, -100.0f},
        {-1.0f, -100.0f},
        {1e-6f, -100.0f},
        {1e-5f, -100.0f},
        {kNaN, -100.0f},
        {kInf, kInf},
        {0.001f, static_cast<float>(20.0 * std::log10(static_cast<double>(0.001f)))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x);
        EXPECT_EQ(LinToDB(c.x), c.expected);
    }
}

// Returns a double: 10 raised to x * 0.05.
TEST(NumericDecibels, DBToLin) {
    EXPECT_NEAR(DBToLin(-20.0f), 0.1, 1e-16);
    EXPECT_EQ(DBToLin(0.0f), 1.0);
    EXPECT_NEAR(DBToLin(20.0f), 10.0, 1e-14);
    // x * 0.05 is a 32-bit product: 6 * 0.05 gives the float nearest 0.3.
    EXPECT_NEAR(DBToLin(6.0f), std::pow(10.0, 0.300000011920928955078125), 1e-15);
}

// The lower bound is tested first: with lo 1 above hi 0, 0.5 returns lo but 2 returns hi. A value
// that fails both comparisons, such as NaN, comes out as hi.
TEST(NumericClamp, OrderOfTests) {
    struct Case {
        float v, lo, hi, expected;
    };
    const Case cases[] = {
        {5, 0, 1, 1}, {-5, 0, 1, 0}, {0.5f, 0, 1, 0.5f}, {0.5f, 1, 0, 1},
        {2, 1, 0, 0}, {1, 0, 1, 1},  {kNaN, 0, 1, 1},    {-kInf, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " in " << c.lo << ".." << c.hi);
        EXPECT_EQ(Clamp(c.v, c.lo, c.hi), c.expected);
    }
}

// The arguments are the corner (10, 20) and the size (30, 50). All four edges count as inside, and
// the result is 1 or 0.
TEST(NumericPointInRect, EdgesCount) {
    struct Case {
        float px, py;
        std::int32_t expected;
    };
    // The rectangle 10..40 across, 20..70 down.
    const Case cases[] = {
        {25, 45, 1},
        {10, 20, 1},
        {40, 70, 1},
        {40, 20, 1},
        {10, 70, 1},
        {9.9f, 45, 0},
        {40.1f, 45, 0},
        {25, 19.9f, 0},
        {25, 70.1f, 0},
        // Only the last test can fail for a NaN: a NaN py is outside, a NaN px is not.
        {25, kNaN, 0},
        {kNaN, 45, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.px << ", " << c.py << ")");
        EXPECT_EQ(PointInRect(c.px, c.py, 10, 20, 30, 50), c.expected);
    }
}

// Remap(v, a, b, c, d) fits a + (v - c)(b - a) / (d - c): 5 gives 0 + 5 * 100 / 10 = 50. When c
// equals d, the division by zero gives infinity, or NaN when v equals c.
TEST(NumericSmallFunctions, RemapPowChoose) {
    EXPECT_EQ(Remap(5, 0, 100, 0, 10), 50.0);
    EXPECT_EQ(Remap(0.25, -1, 1, 0, 1), -0.5);
    EXPECT_TRUE(std::isinf(Remap(1, 0, 1, 2, 2)));
    EXPECT_TRUE(std::isnan(Remap(2, 0, 1, 2, 2)));
    EXPECT_EQ(PowFloat(2.0f, 10.0f), 1024.0f);
    // PowFloat takes its power in double and rounds once, so 0.1f squared matches the double
    // product rounded to float.
    EXPECT_EQ(PowFloat(0.1f, 2.0f), static_cast<float>(0.1f * static_cast<double>(0.1f)));
    EXPECT_EQ(PowDouble(0.5, 3.0), 0.125);
    // Choose picks its first value for any nonzero selector, negatives included, and its second
    // value for 0, in both float and double.
    EXPECT_EQ(Choose(1, 2.0f, 3.0f), 2.0f);
    EXPECT_EQ(Choose(-7, 2.0f, 3.0f), 2.0f);
    EXPECT_EQ(Choose(0, 2.0f, 3.0f), 3.0f);
    EXPECT_EQ(Choose(0, 2.0, 3.0), 3.0);
}

// ATanRad returns atan by way of degrees, and the conversion overshoots slightly, so the result
// for a huge argument lies just above pi / 2.
TEST(NumericTangents, RadiansThroughDegrees) {
    EXPECT_EQ(ATanRad(0.0), 0.0);
    // The two conversion factors multiply to 1.0000000000000406.
    EXPECT_NEAR(ATanRad(1.0), std::numbers::pi / 4 * 1.0000000000000406, 1e-16);
    EXPECT_GT(ATanRad(1e300), std::numbers::pi / 2);
    EXPECT_NEAR(TanRad(std::numbers::pi / 4), 1.0, 1e-15);
    EXPECT_NEAR(TanRad(-1.0), std::tan(-1.0), 1e-14);
}

// Gain is fixed at 0, 0.5 and 1, is the identity at g 0.5, and is odd about the middle: with g at
// 0.25, 0.25 goes to 0.125 and 0.75 goes to 0.875.
TEST(NumericGain, CurveHalves) {
    EXPECT_EQ(Gain(0.25f, 0.25f), 0.125f);
    EXPECT_FLOAT_EQ(Gain(0.75f, 0.25f), 0.875f);
    EXPECT_EQ(Gain(0.0f, 0.3f), 0.0f);
    EXPECT_FLOAT_EQ(Gain(1.0f, 0.3f), 1.0f);
    for (const float g : {0.1f, 0.3f, 0.5f, 0.9f}) {
        SCOPED_TRACE(testing::Message() << "g " << g);
        EXPECT_FLOAT_EQ(Gain(0.5f, g), 0.5f);
        // Odd symmetry about the middle.
        EXPECT_NEAR(Gain(0.2f, g) + Gain(0.8f, g), 1.0f, 1e-6f);
    }
    for (const float x : {0.0f, 0.125f, 0.3f, 0.5f, 0.7f, 1.0f}) {
        SCOPED_TRACE(testing::Message() << "x " << x);
        EXPECT_FLOAT_EQ(Gain(x, 0.5f), x);
    }
    // g = 0 and g = 1 divide by zero and follow the floating-point rules.
    EXPECT_EQ(Gain(0.25f, 0.0f), 0.0f);
    EXPECT_TRUE(std::isnan(Gain(1.0f, 1.0f)));
}

} // namespace
