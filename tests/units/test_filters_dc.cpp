// The base unit, the DC blocker, the slow DC tracker and the pass-through unit.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "units/filter.h"
#include "units/filter_dc.h"
#include "units/filter_null.h"

namespace {

// A unit that does not override Process gives 0 for every input, NaN included, after any Init.
TEST(tFilter, BaseReturnsZero) {
    tFilter f;
    f.Init(0.5f, 0.5f);
    for (float x : {0.0f, 1.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(testing::Message() << "x=" << x);
        EXPECT_EQ(f.Process(x), 0.0f);
    }
}

// Before any Init the blocker starts with its double state w at 0 and Alpha at 0.999.
TEST(tFilterDC1, StartValues) {
    const tFilterDC1 f;
    EXPECT_EQ(f.w, 0.0);
    EXPECT_EQ(f.Alpha, 0.999);
}

// A step of 1 comes out as 1, Alpha, Alpha^2, Alpha^3: the first sample passes, then the held
// level decays by Alpha each sample. The expected values are powers taken in double, each rounded
// to float once.
TEST(tFilterDC1, StepFallsByAlpha) {
    tFilterDC1 f;
    const float expected[] = {1.0f, static_cast<float>(0.999), static_cast<float>(0.998001),
                              static_cast<float>(0.997002999)};
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(testing::Message() << "sample " << n);
        EXPECT_EQ(f.Process(1.0f), expected[n]);
    }
}

// Alpha spans 0.8 at cutoff 0 to 0.999999 at cutoff 1, and the double state w survives both calls.
TEST(tFilterDC1, InitSetsAlphaOnly) {
    tFilterDC1 f;
    for (int i = 0; i < 10; ++i) {
        f.Process(0.3f);
    }
    const double w = f.w;
    f.Init(0.0f, 0.7f);
    EXPECT_EQ(f.Alpha, 0.8);
    f.Init(1.0f, 0.0f);
    EXPECT_EQ(f.Alpha, 0.999999);
    EXPECT_EQ(f.w, w);
}

// From rest with input 1, one step gives v = 1 * 4.567e-6, so Pos = 4.567e-6, speed = 0.96 v, and
// the output is 1 - Pos rounded to float.
TEST(tFilterDC2, FirstOutput) {
    tFilterDC2 f;
    EXPECT_EQ(static_cast<double>(f.Process(1.0f)), 0.9999954104423523);
    EXPECT_EQ(f.Pos, 4.567e-6f);
    EXPECT_EQ(f.speed, 4.567e-6f * 0.96f);
}

// The step under test is v = (1 - pos) * 4.567e-6 + speed, then pos += v, then speed = 0.96 v,
// with output 1 - pos and every operation in float. Each output must match bit for bit for 100
// samples, and wideDiffers shows the 64-bit variant becomes distinguishable within those samples.
TEST(tFilterDC2, EveryStepIn32Bits) {
    tFilterDC2 f;
    float speed = 0.0f;
    float pos = 0.0f;
    // The same steps with the product taken in 64 bits and rounded once, as a missing float
    // suffix on the constant would do.
    float wideSpeed = 0.0f;
    float widePos = 0.0f;
    bool wideDiffers = false;
    for (int n = 0; n < 100; ++n) {
        SCOPED_TRACE(testing::Message() << "sample " << n);
        const float v = (1.0f - pos) * 4.567e-6f + speed;
        pos = pos + v;
        speed = v * 0.96f;
        ASSERT_EQ(f.Process(1.0f), 1.0f - pos);
        const float w = static_cast<float>((1.0 - widePos) * 4.567e-6 + wideSpeed);
        widePos = widePos + w;
        wideSpeed = w * 0.96f;
        wideDiffers = wideDiffers || widePos != pos;
    }
    EXPECT_TRUE(wideDiffers);
}

// Late in the run the drift settles at v ≈ e * 4.567e-6 / 0.04 for a residue e = 1 - Pos. With e =
// 0.00026 that is about 2.97e-8, below half the float spacing just under 1 (2^-25 ≈ 2.98e-8), so
// adding v no longer changes Pos.
TEST(tFilterDC2, ConstantInputLeavesAResidue) {
    tFilterDC2 f;
    float y = 0.0f;
    for (int n = 0; n < 44100; ++n) {
        y = f.Process(1.0f);
    }
    EXPECT_NEAR(y, 0.0064f, 0.0002f);
    for (int n = 0; n < 2000000; ++n) {
        y = f.Process(1.0f);
    }
    // In 32 bits Pos stops once its step falls below its rounding: the output holds still
    // near 0.00026 instead of reaching 0.
    const float pos = f.Pos;
    for (int n = 0; n < 1000; ++n) {
        EXPECT_EQ(f.Process(1.0f), y);
    }
    EXPECT_EQ(f.Pos, pos);
    EXPECT_NEAR(y, 0.00026f, 0.00002f);
}

// Init takes a cutoff and a resonance, yet leaves speed and Pos as they were.
TEST(tFilterDC2, InitChangesNothing) {
    tFilterDC2 f;
    for (int i = 0; i < 10; ++i) {
        f.Process(0.8f);
    }
    const float speed = f.speed;
    const float pos = f.Pos;
    f.Init(0.9f, 0.9f);
    EXPECT_EQ(f.speed, speed);
    EXPECT_EQ(f.Pos, pos);
}

// Outputs are compared as bits, so -0, a denormal, infinity and NaN must all come back exactly. A
// plain == would treat -0 as 0 and fail every NaN.
TEST(tFilterNull, PassesEveryBit) {
    tFilterNull f;
    f.Init(0.2f, 0.2f);
    const float inputs[] = {0.0f,
                            -0.0f,
                            1.5f,
                            -1e-40f,
                            std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    for (float x : inputs) {
        SCOPED_TRACE(testing::Message() << "x=" << x);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(f.Process(x)), std::bit_cast<std::uint32_t>(x));
    }
}

} // namespace
