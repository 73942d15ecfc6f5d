// The short path of HardClipToFloat gives HardClip's result bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "app/hard_clip_float.h"

namespace {

std::uint32_t Bits(float x) {
    std::uint32_t b;
    std::memcpy(&b, &x, 4);
    return b;
}

float FromBits(std::uint32_t b) {
    float x;
    std::memcpy(&x, &b, 4);
    return x;
}

void ExpectSameAsHardClip(float x) {
    const float want = static_cast<float>(HardClip(static_cast<double>(x)));
    const float got = HardClipToFloat(x);
    if (std::isnan(want))
        EXPECT_TRUE(std::isnan(got)) << "x = " << x;
    else
        EXPECT_EQ(Bits(got), Bits(want)) << "x = " << x << " (bits " << std::hex << Bits(x)
                                         << "): got " << got << ", want " << want;
}

TEST(HardClipToFloatTest, EdgesOfTheShortPath) {
    const float inf = std::numeric_limits<float>::infinity();
    const float edges[] = {0.0f,
                           0x1p-29f,
                           std::nextafter(0x1p-29f, 0.0f),
                           std::nextafter(0x1p-29f, 1.0f),
                           0x1p-30f + 0x1p-52f,
                           1e-10f,
                           1.0f,
                           std::nextafter(1.0f, 2.0f),
                           std::nextafter(1.0f, 0.0f),
                           1.25f,
                           1e20f,
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::min(),
                           inf,
                           std::numeric_limits<float>::quiet_NaN()};
    for (float x : edges) {
        ExpectSameAsHardClip(x);
        ExpectSameAsHardClip(-x);
    }
}

TEST(HardClipToFloatTest, AgreesWithHardClipAcrossAllMagnitudes) {
    // About a million bit patterns spread over every exponent and sign.
    for (std::uint64_t b = 0; b < (1ull << 32); b += 4093) {
        ExpectSameAsHardClip(FromBits(static_cast<std::uint32_t>(b)));
        if (HasFailure())
            return;
    }
}

} // namespace
