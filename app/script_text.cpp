// The texts between scripted units and scripts. Arguments: "%#.9g" of a float's 64-bit value,
// nine significant digits rounded once (halves to even, as the C library does), every zero kept,
// the point always written, exponents of three digits; values from 0.0001 to below 10^9, which
// take the fixed form, are scaled to nine digits in exact integer arithmetic, all others take the
// digits of std::to_chars. Results: read exactly as StringToFloat reads them.
#include "app/script_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/text.h"
#include "platform/script/number_text.h"

namespace {

constexpr int kDigits = 9;

// The next float away from zero, or towards it, for a positive finite float below the largest.
float NextUp(float v) {
    return std::bit_cast<float>(std::bit_cast<std::uint32_t>(v) + 1);
}
float NextDown(float v) {
    return std::bit_cast<float>(std::bit_cast<std::uint32_t>(v) - 1);
}

// Any value: the digits of std::to_chars, laid out.
int GeneralToChars(double wide, char* out) {
    char sci[32]; // d.dddddddde+XX
    const auto res =
        std::to_chars(sci, sci + sizeof sci, wide, std::chars_format::scientific, kDigits - 1);
    const char* p = sci;
    char* o = out;
    if (*p == '-')
        *o++ = *p++;
    char digits[kDigits];
    digits[0] = p[0];
    std::memcpy(digits + 1, p + 2, kDigits - 1);
    const char* e = p + 2 + (kDigits - 1);
    int exponent = 0;
    std::from_chars(e[1] == '+' ? e + 2 : e + 1, res.ptr, exponent);

    if (exponent < -4 || exponent >= kDigits) {
        *o++ = digits[0];
        *o++ = '.';
        std::memcpy(o, digits + 1, kDigits - 1);
        o += kDigits - 1;
        *o++ = 'e';
        *o++ = exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 100)
            *o++ = '0';
        if (magnitude < 10)
            *o++ = '0';
        o = std::to_chars(o, o + 4, magnitude).ptr;
    } else if (exponent >= 0) {
        std::memcpy(o, digits, static_cast<std::size_t>(exponent + 1));
        o += exponent + 1;
        *o++ = '.';
        std::memcpy(o, digits + exponent + 1, static_cast<std::size_t>(kDigits - 1 - exponent));
        o += kDigits - 1 - exponent;
    } else {
        *o++ = '0';
        *o++ = '.';
        for (int z = -1; z > exponent; --z)
            *o++ = '0';
        std::memcpy(o, digits, kDigits);
        o += kDigits;
    }
    *o = '\0';
    return static_cast<int>(o - out);
}

// The eight digits of v < 10^8 as characters, the first in the lowest byte: split into halves
// of four digits, pairs and single digits side by side in the lanes of one word, each division
// by a constant as a multiply and shift that is exact over its lane's range.
std::uint64_t EightDigits(std::uint32_t v) {
    const std::uint64_t halves = (v / 10000) | (static_cast<std::uint64_t>(v % 10000) << 32);
    const std::uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007Full;
    const std::uint64_t pairs = hundreds | ((halves - 100 * hundreds) << 16);
    const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000Full;
    const std::uint64_t digits = tens | ((pairs - 10 * tens) << 8);
    return digits + 0x3030303030303030ull;
}

constexpr std::uint64_t kPow5[13] = {1,     5,      25,      125,     625,      3125,     15625,
                                     78125, 390625, 1953125, 9765625, 48828125, 244140625};
constexpr std::uint32_t kPow10[10] = {1,      10,      100,      1000,      10000,
                                      100000, 1000000, 10000000, 100000000, 1000000000};

// floor(m * 2^e * 10^k), and whether the rest is below, at or above one half (-1, 0, 1). With
// m < 2^24 and 0 <= k <= 12, m * 5^k stays below 2^53.
struct ScaledValue {
    std::uint64_t n;
    int half;
};
inline ScaledValue Scaled(std::uint32_t m, int e, int k) {
    const std::uint64_t y = static_cast<std::uint64_t>(m) * kPow5[k];
    const int s = e + k; // the power of two left over
    if (s >= 0)
        return {y << s, -1};
    const int r = -s;
    if (r >= 64)
        return {0, -1};
    const std::uint64_t rest = y & ((std::uint64_t{1} << r) - 1);
    const std::uint64_t mid = std::uint64_t{1} << (r - 1);
    return {y >> r, rest < mid ? -1 : rest == mid ? 0 : 1};
}

} // namespace

int ScriptFloatToChars(float value, char* out) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const bool negative = (bits >> 31) != 0;
    const std::uint32_t magnitude = bits & 0x7FFFFFFFu;
    // 0.0001 <= |value| < 10^9 (the fixed form), normal floats only.
    if (magnitude < std::bit_cast<std::uint32_t>(1e-4f) || magnitude >= 0x4E6E6B28u) {
        if (magnitude == 0) {
            char* o = out;
            if (negative)
                *o++ = '-';
            std::memcpy(o, "0.00000000", 11);
            return static_cast<int>(o - out) + 10;
        }
        const double wide = static_cast<double>(value);
        if (!std::isfinite(wide))
            return FloatToChars(wide, out);
        return GeneralToChars(wide, out);
    }
    const std::uint32_t m = (magnitude & 0x7FFFFFu) | 0x800000u;
    const int e = static_cast<int>(magnitude >> 23) - 150;

    // The decimal exponent X with 10^X <= |value| < 10^(X+1): floor(E log10 2) for the binary
    // exponent E is X or X - 1 (78913 / 2^18 is log10 2 to six digits), and the exact scaled
    // value tells which.
    const int binary = e + 23;
    int x = (binary * 78913) >> 18;
    x = x < -4 ? -4 : x > 8 ? 8 : x;
    ScaledValue scaled = Scaled(m, e, kDigits - 1 - x);
    if (scaled.n < kPow10[kDigits - 1] && x > -4) {
        --x;
        scaled = Scaled(m, e, kDigits - 1 - x);
    } else if (scaled.n >= kPow10[kDigits] && x < 8) {
        ++x;
        scaled = Scaled(m, e, kDigits - 1 - x);
    }
    std::uint64_t n = scaled.n;
    const int half = scaled.half;
    if (n < kPow10[kDigits - 1] || n >= kPow10[kDigits])
        return GeneralToChars(static_cast<double>(value), out);
    // Halves to even, without a branch: the digits are as good as random here.
    n += static_cast<std::uint64_t>(half > 0) | (static_cast<std::uint64_t>(half == 0) & (n & 1));
    if (n == kPow10[kDigits]) {
        // Rounded up to the next power of ten.
        if (x == 8)
            return GeneralToChars(static_cast<double>(value), out);
        ++x;
        n = kPow10[kDigits - 1];
    }

    // Digits 0 to 7 in one word, the first in its lowest byte, and the last digit apart, laid
    // out by whole-word stores that overlap where needed. Nothing stored is read back, so no
    // narrow store has to be forwarded to a wider load.
    const std::uint64_t head = EightDigits(static_cast<std::uint32_t>(n / 10));
    const char last = static_cast<char>('0' + n % 10);
    out[0] = '-';
    char* o = out + (negative ? 1 : 0);
    int length = 0;
    if (x >= 0) {
        // Digits 0..x, the point, the rest: the point and the digits after it as one word,
        // stored over the digits that follow digit x.
        std::memcpy(o, &head, 8);
        const unsigned __int128 all = head | static_cast<unsigned __int128>(last) << 64;
        const auto tail = static_cast<std::uint64_t>(all >> (8 * (x + 1)));
        const std::uint64_t pointed = std::uint64_t{'.'} | tail << 8;
        std::memcpy(o + x + 1, &pointed, 8);
        // The word holds at most seven digits after the point; the last digit comes last.
        o[x == 8 ? 8 : 9] = last;
        length = kDigits + 1;
    } else {
        // "0.", -x - 1 zeros, the digits.
        const int zeros = -x - 1;
        std::memcpy(o, "0.000000", 8);
        std::memcpy(o + 2 + zeros, &head, 8);
        o[2 + zeros + 8] = last;
        length = 2 + zeros + kDigits;
    }
    o += length;
    *o = '\0';
    return static_cast<int>(o - out);
}

float ScriptResultToFloat(double number) {
    // The text holds the number rounded to 14 digits, which moves it by at most half a unit of
    // the 14th digit, 5e-14 of its size: less than 453 units in the last place of the double.
    // Unless a rounding point between two floats lies that close, the text reads as the same
    // float as the number itself. In the normal float range the floats are the doubles whose
    // 29 low mantissa bits are 0, and the rounding points those whose low bits read 2^28; the
    // range also keeps over- and underflow out.
    const double size = std::fabs(number);
    if (size >= 0x1p-125 && size <= 0x1p127) {
        const std::uint64_t low =
            std::bit_cast<std::uint64_t>(size) & ((std::uint64_t{1} << 29) - 1);
        const std::uint64_t point = std::uint64_t{1} << 28;
        const std::uint64_t distance = low > point ? low - point : point - low;
        if (distance > 1024)
            return static_cast<float>(number);
    }
    char text[32];
    return StringToFloat(
        std::string_view(text, static_cast<std::size_t>(EngineNumberToChars(number, text))));
}

float ScriptTextToFloat(std::string_view text) {
    // [sign] digits [. digits], then anything but an exponent: value = n / 10^fraction digits.
    // With n below 2^53 and at most 22 fraction digits, n and the power of ten are exact doubles
    // and their quotient is the correctly rounded double. Rounding that to a float once more gives
    // the correctly rounded float unless the double lies exactly halfway between two floats.
    const char* p = text.data();
    const char* end = p + text.size();
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+'))
        negative = *p++ == '-';
    std::uint64_t n = 0;
    int digits = 0;
    int fraction = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p, ++digits)
        n = n * 10 + static_cast<std::uint64_t>(*p - '0');
    if (p < end && *p == '.') {
        for (++p; p < end && *p >= '0' && *p <= '9'; ++p, ++digits, ++fraction)
            n = n * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    const bool exponent = p < end && (*p == 'e' || *p == 'E');
    if (digits == 0 || digits > 19 || fraction > 22 || exponent || n >= (std::uint64_t{1} << 53))
        return StringToFloat(text);
    static constexpr double kTens[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const double wide = static_cast<double>(n) / kTens[fraction];
    const float value = static_cast<float>(wide);
    if (value == 0.0f)
        return negative ? -0.0f : 0.0f;
    // Halfway between two floats: the float's neighbour towards the double is as near.
    const double here = static_cast<double>(value);
    const double other = static_cast<double>(wide > here ? NextUp(value) : NextDown(value));
    if (wide != here && wide - here == other - wide)
        return StringToFloat(text);
    return negative ? -value : value;
}
