// The two-integrator resonant low-pass: coefficient ranges, its two passes, its DC level.
#include <gtest/gtest.h>

#include "units/filter_1rc.h"

namespace {

TEST(tFilter1RC, CoefficientRange) {
    tFilter1RC f;
    f.Init(0.0f, 0.0f);
    EXPECT_EQ(f.c, 0.00390625f);
    EXPECT_FLOAT_EQ(f.r, 0.35355339f);
    f.Init(1.0f, 1.0f);
    EXPECT_EQ(f.c, 1.0f);
    EXPECT_FLOAT_EQ(f.r, 0.0013810679f);
    f.Init(0.5f, 0.5f);
    EXPECT_EQ(f.c, 0.0625f);
    EXPECT_FLOAT_EQ(f.r, 0.022097087f); // 2^-5.5
}

TEST(tFilter1RC, FirstSampleFromRest) {
    tFilter1RC f;
    f.Init(1.0f, 0.0f);
    const float b = 1.0f - f.r;
    const float y = f.Process(0.5f);
    // With c = 1 the first pass copies the input into both integrators.
    EXPECT_EQ(f.tmp, 0.5f);
    EXPECT_EQ(f.v0, (0.5f * b + 0.5f) - 0.5f);
    EXPECT_EQ(y, f.v0 + b * 0.5f);
    EXPECT_EQ(f.output, y);
    EXPECT_EQ(f.v1, y);
}

TEST(tFilter1RC, EachPassKeepsItsOwnGrouping) {
    tFilter1RC f;
    f.Init(0.6f, 0.0f);
    for (float x : {-0.8f, 0.5f, 0.5f}) {
        f.Process(x);
    }
    const float in = 0.3f;
    const float c = f.c;
    const float b = 1.0f - f.r * c;
    // First pass: (x c - c v1) + v0 b, then v1 b + c v0.
    const float first0 = (in * c - c * f.v1) + f.v0 * b;
    const float first1 = f.v1 * b + c * first0;
    // Second pass: (v0 b + x c) - c v1, then c v0 + b v1.
    const float second0 = (first0 * b + in * c) - c * first1;
    const float second1 = c * second0 + b * first1;
    // From this state either pass grouped like the other rounds differently.
    ASSERT_NE(first1, f.v1 * b + c * ((f.v0 * b + in * c) - c * f.v1));
    ASSERT_NE(second1, c * ((in * c - c * first1) + first0 * b) + b * first1);
    EXPECT_EQ(f.Process(in), second1);
    EXPECT_EQ(f.tmp, first1);
    EXPECT_EQ(f.v0, second0);
}

TEST(tFilter1RC, ConstantInputSettlesAtXOverOnePlusRSquared) {
    tFilter1RC f;
    f.Init(1.0f, 0.0f);
    float y = 0.0f;
    for (int n = 0; n < 2000; ++n) {
        y = f.Process(0.5f);
    }
    EXPECT_NEAR(y, 0.4444444f, 2e-7f);
}

TEST(tFilter1RC, InitSetsCoefficientsOnly) {
    tFilter1RC f;
    f.Init(0.4f, 0.6f);
    for (int i = 0; i < 30; ++i) {
        f.Process(i % 4 ? 0.5f : -0.9f);
    }
    const tFilter1RC before = f;
    f.Init(0.9f, 0.1f);
    EXPECT_NE(f.c, before.c);
    EXPECT_NE(f.r, before.r);
    EXPECT_EQ(f.v0, before.v0);
    EXPECT_EQ(f.v1, before.v1);
    EXPECT_EQ(f.tmp, before.tmp);
    EXPECT_EQ(f.output, before.output);
}

} // namespace
