// HardClip of a 32-bit sample, rounded back to 32 bits, with a short path for the usual case.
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
