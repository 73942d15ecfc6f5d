// ChainHardClip: the sample chain's hard clip of a 32-bit sample, HardClip rounded back to 32
// bits for every finite sample, with a short path for the usual case; infinities and NaN stopped.
#pragma once

#include <cmath>
#include <limits>

#include "units/fast_sin.h"

// For a float with 2^-29 <= |x| <= 1, x + 1 and 1 - x are exact in 64 bits (x lies on the
// 2^-52 grid), so HardClip's difference is exactly 2x and the result is x itself. Other finite
// values (tiny ones, ones beyond 1) take HardClip's own arithmetic.
// That arithmetic would turn +-inf into NaN (inf - inf), and a NaN that reaches a unit's state
// stays there for good, silencing the chain until a restart; so infinities give +-1 and NaN 0.
// The test for them lies off the short path and is never taken for a finite sample.
inline float ChainHardClip(float x) {
    const float magnitude = std::fabs(x);
    if (magnitude <= 1.0f && magnitude >= 0x1p-29f)
        return x;
    if (!(magnitude <= std::numeric_limits<float>::max())) [[unlikely]]
        return x > 0.0f ? 1.0f : x < 0.0f ? -1.0f : 0.0f;
    return static_cast<float>(HardClip(static_cast<double>(x)));
}
