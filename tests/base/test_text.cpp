// Numbers as text: the "%#.9g" form with a three-digit exponent, and reading a leading number.
#include "base/text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

// An input value and the exact text FloatToString must give for it.
struct FormatCase {
    double value;
    const char* text;
};

// The point is always kept and nine significant digits are printed, the leading zero of 0.0 among
// them. Exponents are padded to three digits, a float widened to double prints its float error,
// and negative zero keeps its sign.
TEST(FloatToStringTest, FormsOfTheProgramsTexts) {
    const FormatCase cases[] = {
        {0.5, "0.500000000"},
        {0.0, "0.00000000"},
        {1220.0, "1220.00000"},
        {static_cast<double>(0.000001f), "9.99999997e-007"},
        {static_cast<double>(11020.0009765625f), "11020.0010"},
        {static_cast<double>(0.001f), "0.00100000005"},
        {1e300, "1.00000000e+300"},
        {-2.5e-20, "-2.50000000e-020"},
        {123456789012.0, "1.23456789e+011"},
        {-0.0, "-0.00000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FloatToString(c.value), c.text);
    }
}

// Against the C library's "%#.9g" with the exponent widened to three digits, for a float of
// every exponent, subnormals included; the text read back gives the same float.
TEST(FloatToStringTest, EveryFloatExponentMatchesTheCLibraryAndReadsBack) {
    // Exponents -149 to 127 reach every binary exponent of a float, subnormals included, with
    // three mantissas per exponent.
    for (int e = -149; e <= 127; ++e) {
        for (float m : {1.0f, 1.2345678f, 1.9999999f}) {
            const float f = std::ldexp(m, e);
            // Any product that rounds to zero or overflows is skipped, as neither has an exponent
            // to compare.
            if (f == 0.0f || !std::isfinite(f))
                continue;
            char ref[64];
            std::snprintf(ref, sizeof ref, "%#.9g", static_cast<double>(f));
            std::string expected = ref;
            const auto epos = expected.find('e');
            // The difference is the count of exponent digits after 'e' and its sign: "e+38" has
            // two, so one '0' goes in after the sign, giving "e+038".
            if (epos != std::string::npos && expected.size() - epos - 2 < 3)
                expected.insert(epos + 2, 3 - (expected.size() - epos - 2), '0');
            const std::string text = FloatToString(f);
            SCOPED_TRACE(text);
            EXPECT_EQ(text, expected);
            // Nine significant digits read back to the very same float, for either sign.
            EXPECT_EQ(StringToFloat(text), f);
            EXPECT_EQ(StringToFloat(FloatToString(-f)), -f);
        }
    }
}

TEST(FloatToStringTest, CharsFormMatchesStringForm) {
    char buf[48];
    // FloatToChars returns the length it wrote into the caller's buffer; the strlen check shows
    // that a NUL follows at that length.
    const int n = FloatToChars(0.000001f, buf);
    EXPECT_EQ(std::string(buf, n), "9.99999997e-007");
    EXPECT_EQ(std::strlen(buf), static_cast<std::size_t>(n));
}

struct ReadCase {
    const char* text;
    float value;
};

// Only the leading number counts. Leading spaces are skipped, and trailing text or a dangling "e"
// or "e+" is ignored. Text without digits, "inf" and "nan" among it, reads as 0.
TEST(StringToFloatTest, ReadsTheLeadingNumber) {
    const ReadCase cases[] = {
        {"12px", 12.0f}, {"0.5", 0.5f}, {"-3.25e2", -325.0f}, {"+7", 7.0f},  {"  42", 42.0f},
        {".5", 0.5f},    {"5.", 5.0f},  {"1e", 1.0f},         {"1e+", 1.0f}, {"2E3x", 2000.0f},
        {"abc", 0.0f},   {"inf", 0.0f}, {"nan", 0.0f},        {"", 0.0f},    {"-", 0.0f},
        {".", 0.0f},     {"0.1", 0.1f}, {"1e-50", 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StringToFloat(c.text), c.value);
    }
}

// Beyond the float range, inside the double range and beyond it: infinity or zero with the text's
// sign, the zero's sign compared by its bits.
TEST(StringToFloatTest, BeyondTheRangeGivesInfinityOrZeroWithTheSign) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // The largest double still gives infinity, and "0.00001e1000" counts as 1e995. The last two
    // cases land on the float's largest and smallest positive values.
    const ReadCase cases[] = {
        {"1e60", kInf},
        {"-1e60", -kInf},
        {"1e308", kInf},
        {"1.7976931348623157e308", kInf},
        {"1.8e308", kInf},
        {"-1.8e308", -kInf},
        {"1e999", kInf},
        {"-1e999", -kInf},
        {"+1e999x", kInf},
        {"1e99999999999999999999", kInf},
        {"0.00001e1000", kInf},
        {"1000e-330", 0.0f},
        {"1e-50", 0.0f},
        {"-1e-50", -0.0f},
        {"1e-400", 0.0f},
        {"-1e-400", -0.0f},
        {"-.0001e-400", -0.0f},
        {"-1e-99999999999999999999", -0.0f},
        {"3.4028235e38", std::numeric_limits<float>::max()},
        {"1e-45", std::numeric_limits<float>::denorm_min()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Bits are compared because -0.0f == 0.0f, so only the bit pattern shows the zero's sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(StringToFloat(c.text)),
                  std::bit_cast<std::uint32_t>(c.value));
    }
    // A number of 400 digits, and one of 400 zeros after the point.
    EXPECT_EQ(StringToFloat("-1" + std::string(400, '0')), -kInf);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(StringToFloat("0." + std::string(400, '0') + "1")), 0u);
}

TEST(TextHelpersTest, CutsCaseAndTrim) {
    // The expression writes INT_MIN without the literal 2147483648, which does not fit in an int.
    EXPECT_EQ(IntToString(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(IntToString(2756), "2756");
    EXPECT_EQ(StringLeft("abcdef", 3), "abc");
    // A count past the string's length gives the whole string, for both ends.
    EXPECT_EQ(StringLeft("ab", 5), "ab");
    EXPECT_EQ(StringRight("echo.LUA", 4), ".LUA");
    EXPECT_EQ(StringRight("ab", 4), "ab");
    EXPECT_EQ(StringToLower("MiXeD.Lua"), "mixed.lua");
    EXPECT_EQ(StringTrim(" \t--filtername=A \r"), "--filtername=A");
    EXPECT_EQ(StringTrim("   "), "");
}

} // namespace
