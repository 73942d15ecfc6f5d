// The clip functions. Every step keeps its 32- or 64-bit width and its narrowing point.
#include "units/clips.h"

#include <algorithm>
#include <cmath>

#include "units/fast_sin.h"

float ClipNone(float x) {
    return static_cast<float>(HardClip(x));
}

float ClipSoftTanh(float x) {
    return static_cast<float>(std::tanh(static_cast<double>(x)));
}

// Beyond the bounds the output stays at +-FastSin(1.56), about 0.99994.
float ClipSoftSine(float x) {
    x = std::min(x, 1.56f);
    x = std::max(x, -1.56f);
    return static_cast<float>(FastSin(x));
}

// Odd and continuous: identity up to 0.586, then 1 + (0.34317088 / x) (x / 2 - 1) reaching 1
// at 2, with slope 0.34317088 / x^2. The tests run in this order.
float ClipSoftKnee(float x) {
    if (x < -2.0f) {
        return -1.0f;
    }
    if (x > 2.0f) {
        return 1.0f;
    }
    if (x > 0.586f) {
        return (0.34317088f / x) * (0.5f * x - 1.0f) + 1.0f;
    }
    if (x < -0.586f) {
        return -1.0f - (0.5f * x + 1.0f) * (0.34317088f / x);
    }
    return x;
}

float ClipSoftSine2(float x) {
    x = std::min(x, 1.5f);
    x = std::max(x, -1.5f);
    return static_cast<float>(FastSin(x));
}
