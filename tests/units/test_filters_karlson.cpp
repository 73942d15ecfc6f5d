// The four-stage cascade: stage values, the pass-through and hold limits, the feedback limit.
#include <gtest/gtest.h>

#include "units/filter_karlson.h"

namespace {

// Each stage moves by Cut toward its input. From rest with input 1 and Cut 0.5 the stages read
// 0.5, 0.25, 0.125 and 0.0625, and the last stage is the output.
TEST(tFilterKarlson1, StagesHalveAtCutHalf) {
    tFilterKarlson1 f;
    f.Init(0.5f, 0.0f);
    EXPECT_EQ(f.Process(1.0f), 0.0625f);
    EXPECT_EQ(f.buf1, 0.5);
    EXPECT_EQ(f.buf2, 0.25);
    EXPECT_EQ(f.buf3, 0.125);
    EXPECT_EQ(f.buf4, 0.0625);
}

// Cut 1 copies each stage's input straight through, and with res 0 nothing is fed back.
TEST(tFilterKarlson1, CutOnePassesTheInput) {
    tFilterKarlson1 f;
    f.Init(1.0f, 0.0f);
    for (float x : {0.3f, -0.7f, 1.0f, 1e-3f}) {
        SCOPED_TRACE(testing::Message() << "x=" << x);
        EXPECT_EQ(f.Process(x), x);
    }
}

// Cut 0 keeps every stage at its starting value 0, so the output stays 0 even with res 0.5.
TEST(tFilterKarlson1, CutZeroHoldsZero) {
    tFilterKarlson1 f;
    f.Init(0.0f, 0.5f);
    for (int n = 0; n < 100; ++n) {
        EXPECT_EQ(f.Process(n % 2 ? 1.0f : -1.0f), 0.0f);
    }
}

// The feedback value resoclip is buf4 capped at 1: 5 becomes 1, while -3 passes unchanged.
TEST(tFilterKarlson1, FeedbackLimitedFromAboveOnly) {
    struct Case {
        double buf4;
        double fed;
    };
    const Case cases[] = {{5.0, 1.0}, {1.0, 1.0}, {0.25, 0.25}, {-3.0, -3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "buf4=" << c.buf4);
        tFilterKarlson1 f;
        f.Init(1.0f, 0.5f);
        f.buf4 = c.buf4;
        // With Cut 1 every stage takes its input: the result is x - fed * res.
        const float y = f.Process(0.0f);
        EXPECT_EQ(f.resoclip, c.fed);
        EXPECT_EQ(y, static_cast<float>(-c.fed * 0.5));
    }
}

// The stages and coefficients are doubles, but the value entering the first stage is held at float
// precision.
TEST(tFilterKarlson1, InputRoundedTo32Bits) {
    tFilterKarlson1 f;
    f.Init(1.0f, 0.1f);
    f.buf4 = 0.3;
    f.Process(0.0f);
    // -0.3 * 0.1 in 64 bits is not a 32-bit value; the stages see it rounded.
    EXPECT_EQ(f.buf1, static_cast<double>(static_cast<float>(-0.3 * static_cast<double>(0.1f))));
    EXPECT_NE(f.buf1, -0.3 * static_cast<double>(0.1f));
}

// Cut and res take the float arguments widened to double, while the clip value and the four stages
// carry over.
TEST(tFilterKarlson1, InitSetsCoefficientsOnly) {
    tFilterKarlson1 f;
    f.Init(0.3f, 0.8f);
    for (int i = 0; i < 20; ++i) {
        f.Process(i % 3 ? 0.9f : -0.4f);
    }
    const tFilterKarlson1 before = f;
    f.Init(0.6f, 0.2f);
    EXPECT_EQ(f.Cut, static_cast<double>(0.6f));
    EXPECT_EQ(f.res, static_cast<double>(0.2f));
    EXPECT_EQ(f.resoclip, before.resoclip);
    EXPECT_EQ(f.buf1, before.buf1);
    EXPECT_EQ(f.buf2, before.buf2);
    EXPECT_EQ(f.buf3, before.buf3);
    EXPECT_EQ(f.buf4, before.buf4);
}

} // namespace
