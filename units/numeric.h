// Small numeric helpers: Catmull-Rom and linear table lookup, decibel conversions, rounding,
// clamping, range mapping, radian tangents and the gain curve.
#pragma once

#include <cstdint>
#include <span>

// Catmull-Rom between cells i and i + 1 (cell numbers modulo n) with i = max(trunc x, 1), so
// positions below 1 extend the curve through cells 0..3 instead of wrapping. 0 when n < 1, the
// table is shorter than n, or x is NaN or outside the 32-bit integer range.
float CubicInterp(std::span<const float> values, std::int32_t n, float x);

// Linear lookup with x clamped to 0..n - 1 (NaN as 0); the last cell holds its value and nothing
// wraps to cell 0. 0 when n < 1 or the table is shorter than n.
float TableLerp(std::span<const float> table, std::int32_t n, float x);

// 1 when x <= px <= x + w and y <= py <= y + h, edges included.
std::int32_t PointInRect(float px, float py, float x, float y, float w, float h);

// 20 log10(x), floored at -100; zero, negative and NaN inputs give -100.
float LinToDB(float x);
// 10^(x/20).
double DBToLin(float x);

double Remap(double v, double targetLow, double targetHigh, double sourceLow, double sourceHigh);

float PowFloat(float a, float b);
double PowDouble(double a, double b);

// floor(x + 0.5): halves round up (-2.5 gives -2). Saturates beyond 32 bits; NaN gives 0.
std::int32_t RoundToInt(double x);
double RoundNearest(double x);

// lo below lo, otherwise the smaller of v and hi; a NaN v gives hi.
float Clamp(float v, float lo, float hi);

float Choose(std::int32_t flag, float a, float b);
double Choose(std::int32_t flag, double a, double b);

// Arc tangent and tangent in radians through the degree-based library functions.
double ATanRad(double x);
double TanRad(double x);

// The gain curve: bias g below the middle, bias 1 - g above it; g = 0.5 is the identity.
float Gain(float x, float g);
