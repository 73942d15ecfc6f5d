// Trigonometry in degrees, with the class library's conversion factors.
#pragma once

#include <cmath>

inline double TanDegrees(double degrees) {
    return std::tan(degrees * 0.017453292519943295);
}
inline double ATanDegrees(double x) {
    return std::atan(x) * 57.29577951308232;
}
inline double ATan2Degrees(double y, double x) {
    return std::atan2(y, x) * 57.29577951308232;
}
