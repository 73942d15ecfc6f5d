// HardClip of a 32-bit sample, rounded back to 32 bits, with a short path for the usual case;
// and ChainHardClip, the form the sample chain clips with, which also stops infinities and NaN.
#pragma once

#include <cmath>

#include "units/fast_sin.h"

// For a float with 2^-29 <= |x| <= 1, x + 1 and 1 - x are exact in 64 bits (x lies on the
// 2^-52 grid), so HardClip's difference is exactly 2x and the result is x itself. Everything
// else (tiny values, values beyond 1, infinities, NaN) takes HardClip's own arithmetic.
inline float HardClipToFloat(float x) {
    const float magnitude = std::fabs(x);
    if (magnitude <= 1.0f && magnitude >= 0x1p-29f)
        return x;
    return static_cast<float>(HardClip(static_cast<double>(x)));
}

// HardClip's arithmetic turns +-inf into NaN (inf - inf), and a NaN that reaches a unit's state
// stays there for good, silencing the chain until a restart. So the chain's clip points limit
// infinities to +-1 and turn NaN into 0. HardClip's result is NaN exactly when its input is not
// finite, so finite samples keep its figures bit for bit and pay one test that never fires.
inline float ChainHardClip(float x) {
    const float clipped = HardClipToFloat(x);
    if (std::isnan(clipped)) [[unlikely]]
        return x > 0.0f ? 1.0f : x < 0.0f ? -1.0f : 0.0f;
    return clipped;
}
