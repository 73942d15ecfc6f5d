// The ladder low-pass: coefficients, unity DC gain, the held stages at cutoff 0.
#include <gtest/gtest.h>

#include <cmath>

#include "units/filter_moog.h"

namespace {

// Until Init the sample rate is 44100, and both the last stage and the feedback amount r are 0.
TEST(tFilterMoog1, StartValues) {
    const tFilterMoog1 f;
    EXPECT_EQ(f.fs, 44100.0f);
    EXPECT_EQ(f.y4, 0.0f);
    EXPECT_EQ(f.r, 0.0f);
}

// Cutoff 0.5 gives 11025 Hz, a quarter of fs. Both here and at cutoff 0 (p 0, k -1) the pair keeps
// k = 2p - 1, which is what unity DC gain requires.
TEST(tFilterMoog1, Coefficients) {
    tFilterMoog1 f;
    f.Init(0.5f, 0.0f);
    EXPECT_EQ(f._cutoff, 11025.0f);
    EXPECT_EQ(f._res, 0.0f);
    EXPECT_FLOAT_EQ(f.p, 0.7f);
    EXPECT_FLOAT_EQ(f.k, 0.4f);
    EXPECT_EQ(f.r, 0.0f);
    f.Init(0.5f, 1.0f);
    EXPECT_FLOAT_EQ(f.r, 1.5156693f);
    f.Init(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(f.r, 1.0000001f);
    EXPECT_EQ(f.fs, 44100.0f);
}

// With r at 0 the feedback vanishes, so _x is the input itself.
TEST(tFilterMoog1, SmallConstantPassesAtUnityGain) {
    tFilterMoog1 f;
    f.Init(0.2f, 0.0f);
    float y = 0.0f;
    for (int n = 0; n < 5000; ++n) {
        y = f.Process(0.01f);
    }
    // Each stage has gain 2p / (1 + k) = 1 at DC; the saturation takes off about u^3 / 6.
    EXPECT_NEAR(y, 0.01f, 1e-6f);
    EXPECT_EQ(f._x, 0.01f);
}

// Cutoff 0 gives p 0, so the first three stages hold their values, while the last may only shrink
// in magnitude.
TEST(tFilterMoog1, CutoffZeroHoldsTheStages) {
    tFilterMoog1 f;
    f.Init(0.4f, 0.3f);
    for (int n = 0; n < 50; ++n) {
        f.Process(n % 5 ? 0.7f : -0.7f);
    }
    f.Init(0.0f, 0.3f);
    EXPECT_EQ(f.p, 0.0f);
    EXPECT_EQ(f.k, -1.0f);
    const float y1 = f.Y1;
    const float y2 = f.y2;
    const float y3 = f.y3;
    float last = std::fabs(f.y4);
    for (int n = 0; n < 100; ++n) {
        f.Process(0.9f);
        EXPECT_EQ(f.Y1, y1);
        EXPECT_EQ(f.y2, y2);
        EXPECT_EQ(f.y3, y3);
        EXPECT_LE(std::fabs(f.y4), last);
        last = std::fabs(f.y4);
    }
}

// The second call's feedback uses the y4 stored after the first call, scaled by r.
TEST(tFilterMoog1, FeedbackUsesTheSaturatedOutput) {
    tFilterMoog1 f;
    f.Init(0.5f, 1.0f);
    f.Process(0.8f);
    const float y4 = f.y4;
    f.Process(0.8f);
    EXPECT_EQ(f._x, 0.8f - f.r * y4);
}

// The stages, the saved previous values, _x and fs all survive a second Init.
TEST(tFilterMoog1, InitSetsCoefficientsOnly) {
    tFilterMoog1 f;
    f.Init(0.3f, 0.5f);
    for (int n = 0; n < 40; ++n) {
        f.Process(n % 3 ? 0.4f : -0.6f);
    }
    const tFilterMoog1 before = f;
    f.Init(0.7f, 0.9f);
    for (auto field : {&tFilterMoog1::Y1, &tFilterMoog1::y2, &tFilterMoog1::y3, &tFilterMoog1::y4,
                       &tFilterMoog1::oldx, &tFilterMoog1::oldy1, &tFilterMoog1::oldy2,
                       &tFilterMoog1::oldy3, &tFilterMoog1::_x, &tFilterMoog1::fs}) {
        EXPECT_EQ(f.*field, before.*field);
    }
}

} // namespace
