// The polynomial fast sine and cosine used wherever the program needs a sine, and the hard clip.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// Odd polynomial in the remainder after removing the nearest multiple of pi (ties to even);
// an odd multiple flips the sign. Within about 2.96e-4 of the true sine over -pi..pi.
inline double FastSin(double x) {
    // Adding 1.5 * 2^52 leaves the product rounded to an integer (ties to even) in the low
    // bits of the sum's pattern.
    const double shifted = x * 0.3183098861837907 + 6755399441055744.0;
    std::uint64_t bits;
    std::memcpy(&bits, &shifted, sizeof bits);
    const std::int32_t k = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    const double r = x - static_cast<double>(k) * 3.141592653589793;
    const double s = (k & 1) ? -1.0 : 1.0;
    const double r2 = r * r;
    return (r2 * (r2 * 0.0073524681968701 - 0.1652891139701474) + 0.9996919862959676) * (r * s);
}

// 1.57079637 is the program's constant, about 4.3e-8 above pi/2.
inline double FastCos(double x) {
    return FastSin(1.57079637 - x);
}

// (|x + 1| - |x - 1|) / 2: limits to -1..1 by arithmetic, so +-inf give NaN and inputs below
// about 1.1e-16 in magnitude give 0.
inline double HardClip(double x) {
    return (std::fabs(x + 1.0) - std::fabs(x - 1.0)) * 0.5;
}
