// "%.14g" as the engine writes it: the significant digits of std::to_chars, rounded to 14 with
// halves away from zero (the engine's own formatter does so, where the C library would round an
// exact half to even), laid out as "%g" does.
#include "platform/script/number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr int kDigits = 14;
// Enough digits to hold the exact value of any double.
constexpr int kExactDigits = 780;

// The first digit after the 14 in the value's exact expansion.
char FifteenthExactDigit(double value) {
    char exact[kExactDigits + 16];
    std::to_chars(exact, exact + sizeof exact, value, std::chars_format::scientific, kExactDigits);
    return exact[(exact[0] == '-' ? 1 : 0) + 1 + 1 + (kDigits - 1)];
}

} // namespace

int EngineNumberToChars(double value, char* out) {
    // d.dddddddddddddddde+XX: three digits beyond the 14, enough to decide the rounding except
    // when they read 500.
    char sci[40];
    const auto res =
        std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, kDigits + 2);
    const char* p = sci;
    char* o = out;
    if (*p == '-')
        *o++ = *p++;
    char digits[kDigits + 3];
    digits[0] = p[0];
    std::memcpy(digits + 1, p + 2, kDigits + 2);
    const char* e = p + 2 + (kDigits + 2); // at 'e'
    int exponent = 0;
    std::from_chars(e[1] == '+' ? e + 2 : e + 1, res.ptr, exponent);

    // Halves round away from zero: up when the first dropped digit of the exact value is 5 or
    // more. Rounded to 17 digits, "500" may come from an exact 4995 or more, so only then is the
    // exact expansion needed.
    const char* rest = digits + kDigits;
    const bool up =
        std::memcmp(rest, "500", 3) == 0 ? FifteenthExactDigit(value) >= '5' : rest[0] >= '5';
    if (up) {
        int i = kDigits - 1;
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits[0] = '1';
            ++exponent;
        }
    }

    // "%g" drops trailing zeros of the significant digits.
    int used = kDigits;
    while (used > 1 && digits[used - 1] == '0')
        --used;

    if (exponent < -4 || exponent >= kDigits) {
        *o++ = digits[0];
        if (used > 1) {
            *o++ = '.';
            std::memcpy(o, digits + 1, static_cast<std::size_t>(used - 1));
            o += used - 1;
        }
        *o++ = 'e';
        *o++ = exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10)
            *o++ = '0';
        o = std::to_chars(o, o + 4, magnitude).ptr;
    } else if (exponent >= 0) {
        // Integer part: digits 0..exponent; the point only when a fraction digit follows.
        std::memcpy(o, digits, static_cast<std::size_t>(exponent + 1));
        o += exponent + 1;
        if (used > exponent + 1) {
            *o++ = '.';
            std::memcpy(o, digits + exponent + 1, static_cast<std::size_t>(used - exponent - 1));
            o += used - exponent - 1;
        }
    } else {
        *o++ = '0';
        *o++ = '.';
        for (int z = -1; z > exponent; --z)
            *o++ = '0';
        std::memcpy(o, digits, static_cast<std::size_t>(used));
        o += used;
    }
    *o = '\0';
    return static_cast<int>(o - out);
}

std::string_view EngineNonFiniteText(double value) {
    return std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
}
