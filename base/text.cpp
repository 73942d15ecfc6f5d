// Numbers as text: formatting in the "%#.9g" form with a three-digit exponent, and reading the
// leading number of a text.
#include "base/text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>

int FloatToChars(double value, char* out) {
    // snprintf in the "C" locale (the program never changes it) gives the digits; the exponent is
    // then widened to three digits, as the program's texts have always shown it.
    char buf[48];
    int n = std::snprintf(buf, sizeof buf, "%#.9g", value);
    if (n < 0) {
        out[0] = '\0';
        return 0;
    }
    const char* e = std::strchr(buf, 'e');
    if (e == nullptr) {
        std::memcpy(out, buf, static_cast<std::size_t>(n) + 1);
        return n;
    }
    const std::size_t mantissa = static_cast<std::size_t>(e - buf);
    const char sign = e[1];
    const char* digits = e + 2;
    const std::size_t ndigits = std::strlen(digits);
    std::size_t len = 0;
    std::memcpy(out, buf, mantissa);
    len = mantissa;
    out[len++] = 'e';
    out[len++] = sign;
    for (std::size_t pad = ndigits; pad < 3; ++pad)
        out[len++] = '0';
    std::memcpy(out + len, digits, ndigits + 1);
    len += ndigits;
    return static_cast<int>(len);
}

std::string FloatToString(double value) {
    char buf[48];
    int n = FloatToChars(value, buf);
    return std::string(buf, static_cast<std::size_t>(n));
}

std::string IntToString(long long value) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

namespace {

// The power of ten of the leading non-zero digit of a number as StringToFloat scans it (digits,
// point, exponent; no sign, not all zeros), the exponent saturated far beyond any double. For a
// number that no double holds, its sign tells: below 0 too small, otherwise too large.
long long LeadingPowerOfTen(std::string_view number) {
    const auto digit = [&](std::size_t k) {
        return k < number.size() && std::isdigit(static_cast<unsigned char>(number[k]));
    };
    std::size_t i = 0;
    while (i < number.size() && number[i] == '0')
        ++i;
    const std::size_t first = i;
    while (digit(i))
        ++i;
    long long lead = static_cast<long long>(i - first) - 1;
    const bool integer = i > first;
    if (i < number.size() && number[i] == '.')
        ++i;
    // Without an integer digit but zeros, the zeros after the point count down.
    for (; !integer && i < number.size() && number[i] == '0'; ++i)
        --lead;
    while (digit(i))
        ++i;
    constexpr long long kFar = 1'000'000'000;
    long long exponent = 0;
    bool negative = false;
    if (i < number.size()) {
        ++i; // the 'e'
        if (i < number.size() && (number[i] == '+' || number[i] == '-'))
            negative = number[i++] == '-';
        for (; digit(i); ++i)
            exponent = std::min(kFar, exponent * 10 + (number[i] - '0'));
    }
    return lead + (negative ? -exponent : exponent);
}

} // namespace

float StringToFloat(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                     text[i] == '\v' || text[i] == '\f'))
        ++i;
    const std::size_t start = i;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0f;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < n && std::isdigit(static_cast<unsigned char>(text[j]))) {
            while (j < n && std::isdigit(static_cast<unsigned char>(text[j])))
                ++j;
            i = j;
        }
    }
    // from_chars takes no leading '+'.
    std::size_t first = start;
    if (text[first] == '+')
        ++first;
    float value = 0.0f;
    auto res = std::from_chars(text.data() + first, text.data() + i, value);
    if (res.ec != std::errc::result_out_of_range)
        return value;
    // Beyond the float range: the sign of the text decides between infinity and zero, whether the
    // number is read as a double or, beyond the double range too, placed by its leading digit.
    double wide = 0.0;
    const bool negative = text[start] == '-';
    if (std::from_chars(text.data() + first, text.data() + i, wide).ec ==
        std::errc::result_out_of_range) {
        const std::size_t begin = negative ? first + 1 : first;
        const std::string_view number = text.substr(begin, i - begin);
        wide = LeadingPowerOfTen(number) < 0 ? 0.0 : std::numeric_limits<double>::infinity();
        if (negative)
            wide = -wide;
    }
    return static_cast<float>(wide);
}

std::string StringToLower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string StringLeft(std::string_view text, std::size_t count) {
    return std::string(text.substr(0, std::min(count, text.size())));
}

std::string StringRight(std::string_view text, std::size_t count) {
    count = std::min(count, text.size());
    return std::string(text.substr(text.size() - count));
}

std::string StringTrim(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= 32)
        --e;
    return std::string(text.substr(b, e - b));
}
