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

constexpr std::uint64_t kPow5[13] = {1,     5,      25,      125,     625,      3125,     15625,
                                     78125, 390625, 1953125, 9765625, 48828125, 244140625};
constexpr std::uint32_t kPow10[10] = {1,      10,      100,      1000,      10000,
                                      100000, 1000000, 10000000, 100000000, 1000000000};

// floor(m * 2^e * 10^k) and whether the rest is below, at or above one half (-1, 0, 1). With
// m < 2^24 and 0 <= k <= 12, m * 5^k stays below 2^53.
std::uint64_t Scaled(std::uint32_t m, int e, int k, int& half) {
    const std::uint64_t y = static_cast<std::uint64_t>(m) * kPow5[k];
    const int s = e + k; // the power of two left over
    if (s >= 0) {
        half = -1;
        return y << s;
    }
    const int r = -s;
    if (r >= 64) {
        half = -1;
        return 0;
    }
    const std::uint64_t rest = y & ((std::uint64_t{1} << r) - 1);
    const std::uint64_t mid = std::uint64_t{1} << (r - 1);
    half = rest < mid ? -1 : rest == mid ? 0 : 1;
    return y >> r;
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
    int half = 0;
    std::uint64_t n = Scaled(m, e, kDigits - 1 - x, half);
    if (n < kPow10[kDigits - 1] && x > -4) {
        --x;
        n = Scaled(m, e, kDigits - 1 - x, half);
    } else if (n >= kPow10[kDigits] && x < 8) {
        ++x;
        n = Scaled(m, e, kDigits - 1 - x, half);
    }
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

    // The nine digit characters as the bytes of one wide integer (first digit lowest), from
    // three groups of three worked out side by side rather than one long chain of divisions;
    // the text is then put together in registers and stored at once.
    using Wide = unsigned __int128;
    const auto all = static_cast<std::uint32_t>(n);
    const std::uint32_t groups[3] = {all / 1000000, all / 1000 % 1000, all % 1000};
    Wide text = 0;
    for (int g = 0; g < 3; ++g) {
        const std::uint64_t three = (std::uint64_t{'0'} + groups[g] / 100) |
                                    (std::uint64_t{'0'} + groups[g] / 10 % 10) << 8 |
                                    (std::uint64_t{'0'} + groups[g] % 10) << 16;
        text |= static_cast<Wide>(three) << (24 * g);
    }
    int length = 0;
    if (x >= 0) {
        // Digits 0..x, the point, the rest.
        const int head = 8 * (x + 1);
        const Wide low = text & ((Wide{1} << head) - 1);
        text = low | (Wide{'.'} << head) | ((text >> head) << (head + 8));
        length = kDigits + 1;
    } else {
        // "0.", -x - 1 zeros, the digits.
        const int zeros = -x - 1;
        const std::uint64_t prefix =
            0x303030302E30ull & ((std::uint64_t{1} << (8 * (2 + zeros))) - 1);
        text = (text << (8 * (2 + zeros))) | prefix;
        length = 2 + zeros + kDigits;
    }
    char* o = out;
    if (negative)
        *o++ = '-';
    std::memcpy(o, &text, sizeof text);
    o += length;
    *o = '\0';
    return static_cast<int>(o - out);
}

float ScriptResultToFloat(double number) {
    // The text holds the number rounded to 14 digits, which moves it by at most half a unit of
    // the 14th digit, 5e-14 of its size. Unless a rounding point between two floats lies that
    // close, the text reads as the same float as the number itself. Normal float range only, so
    // that neither over- nor underflow is involved.
    const double size = std::fabs(number);
    if (size >= 0x1p-125 && size <= 0x1p127) {
        const float nearest = static_cast<float>(size);
        const double here = static_cast<double>(nearest);
        const double below = (here + static_cast<double>(NextDown(nearest))) / 2;
        const double above = (here + static_cast<double>(NextUp(nearest))) / 2;
        const double margin = size * 1e-13;
        if (size - below > margin && above - size > margin)
            return number < 0 ? -nearest : nearest;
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
