// Numbers as text: formatting in the "%#.9g" form with a three-digit exponent, and reading the
// leading number of a text.
#include "base/text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
    // Beyond the float range: the number is read as a double, and beyond the double range too
    // strtod gives infinity or zero, either with the text's sign. The text is digits, point and
    // exponent by now, so the "C" locale's strtod (the program never changes it) reads it whole.
    const std::string number(text.substr(first, i - first));
    return static_cast<float>(std::strtod(number.c_str(), nullptr));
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
