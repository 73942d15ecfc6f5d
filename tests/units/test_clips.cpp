// The clip functions: exact values at the knee, the bounds of the sine clips, the hard clip.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "units/clips.h"
#include "units/fast_sin.h"

namespace {

struct Case {
    float x;
    float expected;
};

// Compares with EXPECT_EQ, so each expected value must match the function's float result exactly,
// not merely come close; the trace names the function and the input.
void ExpectTable(float (*clip)(float), const char* name, const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c) {
        SCOPED_TRACE(testing::Message() << name << "(" << c->x << ")");
        EXPECT_EQ(clip(c->x), c->expected);
    }
}

// Values clamp to ±1, and a value as tiny as 1e-20 comes back as 0. Infinity and NaN both give
// NaN.
TEST(ClipNone, HardClipNarrowed) {
    const Case cases[] = {{0.25f, 0.25f}, {1.25f, 1.0f},  {-1.25f, -1.0f},
                          {1.0f, 1.0f},   {-0.7f, -0.7f}, {1e-20f, 0.0f}};
    ExpectTable(ClipNone, "ClipNone", std::begin(cases), std::end(cases));
    EXPECT_TRUE(std::isnan(ClipNone(std::numeric_limits<float>::infinity())));
    EXPECT_TRUE(std::isnan(ClipNone(std::numeric_limits<float>::quiet_NaN())));
}

TEST(ClipSoftTanh, Values) {
    const Case cases[] = {{0.0f, 0.0f},
                          {0.5f, 0.46211716f},
                          {1.0f, 0.76159416f},
                          {-1.25f, -0.84828364f},
                          {20.0f, 1.0f}};
    ExpectTable(ClipSoftTanh, "ClipSoftTanh", std::begin(cases), std::end(cases));
}

// Odd-symmetric: the input passes through unchanged up to 0.586 in size, and from 2 on the output
// holds at ±1.
TEST(ClipSoftKnee, Values) {
    const Case cases[] = {
        {0.5f, 0.5f},     {1.0f, 0.82841456f},   {1.25f, 0.89704871f}, {2.0f, 1.0f},
        {3.0f, 1.0f},     {-1.0f, -0.82841456f}, {-2.0f, -1.0f},       {-3.0f, -1.0f},
        {0.586f, 0.586f}, {-0.586f, -0.586f},    {0.0f, 0.0f},
    };
    ExpectTable(ClipSoftKnee, "ClipSoftKnee", std::begin(cases), std::end(cases));
}

TEST(ClipSoftKnee, ContinuousAtTheKnee) {
    // The first float above the knee must give a value within 1e-5 of 0.58597 and stay under
    // 0.586, so the curve leaves the knee with no jump upward.
    const float above = std::nextafter(0.586f, 1.0f);
    EXPECT_NEAR(ClipSoftKnee(above), 0.58597f, 1e-5);
    EXPECT_NEAR(ClipSoftKnee(-above), -0.58597f, 1e-5);
    EXPECT_LT(ClipSoftKnee(above), 0.586f);
}

TEST(ClipSoftSine, Values) {
    // 1.56 and 2.0 give exactly the same value, so the curve is flat from 1.56 on in these cases.
    const Case cases[] = {{1.0f, 0.84175533f},
                          {2.0f, 0.99994242f},
                          {-2.0f, -0.99994242f},
                          {1.56f, 0.99994242f},
                          {0.0f, 0.0f}};
    ExpectTable(ClipSoftSine, "ClipSoftSine", std::begin(cases), std::end(cases));
}

TEST(ClipSoftSine2, BoundsAtOneAndAHalf) {
    // ClipSoftSine2 tops out at FastSin(1.5): 1.5, 2 and -9 all give ±top, while 1 still matches
    // ClipSoftSine's value.
    const float top = static_cast<float>(FastSin(1.5f));
    const Case cases[] = {{2.0f, top}, {1.5f, top}, {-9.0f, -top}, {1.0f, 0.84175533f}};
    ExpectTable(ClipSoftSine2, "ClipSoftSine2", std::begin(cases), std::end(cases));
    EXPECT_NEAR(top, 0.99752f, 5e-6);
}

} // namespace
