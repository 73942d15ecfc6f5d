// Small numeric helpers. Every step is in the precision its comment names; the rounding points
// back to 32 bits are part of the results.
#include "units/numeric.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/degrees.h"

float CubicInterp(std::span<const float> values, std::int32_t n, float x) {
    if (n < 1 || values.size() < static_cast<std::size_t>(n))
        return 0.0f;
    // The truncation to a 32-bit integer is only defined inside its range (NaN fails both tests).
    if (!(x >= -2147483648.0f && x < 2147483648.0f))
        return 0.0f;
    const std::int32_t i = std::max(static_cast<std::int32_t>(x), std::int32_t{1});
    const float t = x - static_cast<float>(i);
    // 64-bit cell numbers: i + 2 overflows 32 bits near 2^31.
    const std::int64_t base = i;
    const float p0 = values[static_cast<std::size_t>((base - 1) % n)];
    const float p1 = values[static_cast<std::size_t>(base % n)];
    const float p2 = values[static_cast<std::size_t>((base + 1) % n)];
    const float p3 = values[static_cast<std::size_t>((base + 2) % n)];
    const float c3 = ((p1 - p2) * 3.0f + (p3 - p0)) * (t * 0.5f);
    const float c2 = c3 - (5.0f * p1 + p3) * 0.5f + (p2 + p2 + p0);
    const float c1 = (p2 - p0) * 0.5f + c2 * t;
    return c1 * t + p1;
}

float TableLerp(std::span<const float> table, std::int32_t n, float x) {
    if (n < 1 || table.size() < static_cast<std::size_t>(n))
        return 0.0f;
    const float last = static_cast<float>(n - 1);
    if (!(x >= 0.0f))
        x = 0.0f;
    else if (x > last)
        x = last;
    const float b = static_cast<float>(std::floor(static_cast<double>(x)));
    // For n beyond 2^24, n - 1 as a float may lie above the last cell; the cell numbers are held
    // to it.
    const std::int64_t lastCell = n - 1;
    const std::int64_t lowerCell = std::min(static_cast<std::int64_t>(b), lastCell);
    const float lower = table[static_cast<std::size_t>(lowerCell)];
    std::int64_t upperCell;
    if (b >= last)
        upperCell = std::min(
            static_cast<std::int64_t>(std::fmod(static_cast<double>(b), static_cast<double>(n))),
            lastCell);
    else
        upperCell = static_cast<std::int64_t>(b) + 1;
    const float upper = table[static_cast<std::size_t>(upperCell)];
    return (upper - lower) * (x - b) + lower;
}

std::int32_t PointInRect(float px, float py, float x, float y, float w, float h) {
    if (x > px)
        return 0;
    if (px > x + w)
        return 0;
    if (y > py)
        return 0;
    return y + h >= py ? 1 : 0;
}

float LinToDB(float x) {
    const float v = static_cast<float>(20.0 * std::log10(static_cast<double>(x)));
    // Written so that the NaN of a negative x also gives the floor (std::max would keep it).
    return v > -100.0f ? v : -100.0f;
}

double DBToLin(float x) {
    const float scaled = x * 0.05f;
    return std::exp(std::log(10.0) * static_cast<double>(scaled));
}

double Remap(double v, double targetLow, double targetHigh, double sourceLow, double sourceHigh) {
    return (v - sourceLow) * (targetHigh - targetLow) / (sourceHigh - sourceLow) + targetLow;
}

float PowFloat(float a, float b) {
    return static_cast<float>(std::pow(static_cast<double>(a), static_cast<double>(b)));
}

double PowDouble(double a, double b) {
    return std::pow(a, b);
}

std::int32_t RoundToInt(double x) {
    const double r = std::floor(x + 0.5);
    if (std::isnan(r))
        return 0;
    if (r >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (r <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}

double RoundNearest(double x) {
    return std::floor(x + 0.5);
}

float Clamp(float v, float lo, float hi) {
    if (v < lo)
        return lo;
    return v < hi ? v : hi;
}

float Choose(std::int32_t flag, float a, float b) {
    return flag != 0 ? a : b;
}
double Choose(std::int32_t flag, double a, double b) {
    return flag != 0 ? a : b;
}

// 57.29577951308232 * 0.017453292519944003 is 1.0000000000000406, not 1: the result keeps that.
double ATanRad(double x) {
    return ATanDegrees(x) * 0.017453292519944003;
}

double TanRad(double x) {
    return TanDegrees(x * 57.29577951308232);
}

float Gain(float x, float g) {
    const float t = x + x;
    if (x < 0.5f)
        return 0.5f * (t / ((1.0f / g - 2.0f) * (1.0f - t) + 1.0f));
    return 0.5f * ((t - 1.0f) / ((1.0f / (1.0f - g) - 2.0f) * 2.0f * (1.0f - x) + 1.0f) + 1.0f);
}
