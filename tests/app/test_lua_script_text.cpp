// The script arguments' texts are FloatToString's, character for character, and results read
// as StringToFloat reads them, bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "app/script_text.h"
#include "base/text.h"
#include "platform/script/number_text.h"

namespace {

std::string Fast(float value) {
    char text[32];
    return std::string(text, static_cast<std::size_t>(ScriptFloatToChars(value, text)));
}

} // namespace

TEST(ScriptFloatText, EdgeValuesMatchFloatToString) {
    const float values[] = {
        0.0f,
        -0.0f,
        0.5f,
        1.0f,
        -1.0f,
        1e-6f,
        1e-5f,
        1e-4f,
        0.0001f,
        9.99999975e-5f,
        123456789.0f,
        999999999.0f,
        999999936.0f,
        1e9f,
        1e10f,
        12345678.0f,
        100000000.0f,
        1.001953125f, // exactly halfway at the ninth digit: to even, as snprintf
        1.00048828125f,
        3.14159274f,
        440.0f,
        44100.0f,
        std::numeric_limits<float>::min(),
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN(),
        -std::numeric_limits<float>::quiet_NaN(),
    };
    for (const float v : values) {
        SCOPED_TRACE(FloatToString(v));
        EXPECT_EQ(Fast(v), FloatToString(v));
    }
    EXPECT_EQ(Fast(0.5f), "0.500000000");
    EXPECT_EQ(Fast(0.0f), "0.00000000");
    EXPECT_EQ(Fast(1e-6f), "9.99999997e-007");
}

TEST(ScriptFloatText, NeighboursOfPowersOfTenMatchFloatToString) {
    // Where the decimal exponent changes, and with it the layout.
    for (int k = -6; k <= 10; ++k) {
        float v = static_cast<float>(std::pow(10.0, k));
        for (int step = 0; step < 4; ++step)
            v = std::nextafter(v, 0.0f);
        for (int step = 0; step < 8; ++step, v = std::nextafter(v, 1e30f)) {
            SCOPED_TRACE(FloatToString(v));
            EXPECT_EQ(Fast(v), FloatToString(v));
            EXPECT_EQ(Fast(-v), FloatToString(-v));
        }
    }
}

TEST(ScriptFloatText, EveryKindOfFloatMatchesFloatToString) {
    std::mt19937 random(12345);
    int mismatches = 0;
    for (int i = 0; i < 3000000 && mismatches < 5; ++i) {
        std::uint32_t bits = static_cast<std::uint32_t>(random());
        if (i % 2 == 0) // the fixed form's range, 0.0001 to 10^9, where most samples lie
            bits = (bits & 0x807FFFFFu) | ((113u + bits % 45u) << 23);
        const float v = std::bit_cast<float>(bits);
        const std::string fast = Fast(v);
        const std::string slow = FloatToString(v);
        if (fast != slow) {
            ++mismatches;
            ADD_FAILURE() << "bits " << std::bit_cast<std::uint32_t>(v) << ": " << fast
                          << " instead of " << slow;
        }
    }
}

TEST(ScriptTextToFloat, ReadsAsStringToFloat) {
    const char* const texts[] = {
        "0.500000000",
        "-0.00000000",
        "0",
        "-0",
        "+5",
        ".5",
        "5.",
        "-",
        "",
        "abc",
        "12abc",
        "  1.5",
        "1e5",
        "1.5e-3x",
        "2.5E+2",
        "0.1",
        "1234567890123456789",
        "12345678901234567890",
        "9007199254740993",
        "0.0000000000000000000001",
        "0.00000000000000000000001",
        "3.4028235e38",
        "340282356779733661637539395458142568448",
        "1.00000005960464478",
        "16777217",
        "-16777217",
        "nan",
        "inf",
        "-0.1.2",
        "1..2",
        "--1",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(ScriptTextToFloat(text)),
                  std::bit_cast<std::uint32_t>(StringToFloat(text)));
    }
}

TEST(ScriptTextToFloat, RandomTextsReadAsStringToFloat) {
    std::mt19937 random(99);
    int mismatches = 0;
    const auto check = [&](const std::string& text) {
        const float fast = ScriptTextToFloat(text);
        const float slow = StringToFloat(text);
        if (std::bit_cast<std::uint32_t>(fast) != std::bit_cast<std::uint32_t>(slow) &&
            ++mismatches <= 5)
            ADD_FAILURE() << text << ": " << fast << " instead of " << slow;
    };
    char text[64];
    for (int i = 0; i < 300000; ++i) {
        // The argument texts, as a script returning its argument gives them back.
        const float v = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        check(Fast(v));
        // Decimals of every length up to 19 digits and beyond.
        std::string digits;
        const int length = 1 + static_cast<int>(random() % 22);
        for (int d = 0; d < length; ++d)
            digits += static_cast<char>('0' + random() % 10);
        const std::size_t point = random() % (digits.size() + 1);
        check((random() % 2 ? "-" : "") + digits.substr(0, point) + "." + digits.substr(point));
        // Halfway between two floats, written short enough to be read directly: the double of
        // the text is the midpoint itself.
        const float w = static_cast<float>(
            std::ldexp(1.0 + (random() % 1000000) / 1e6, static_cast<int>(random() % 40) - 20));
        const double mid =
            (static_cast<double>(w) + static_cast<double>(std::nextafter(w, INFINITY))) / 2;
        std::snprintf(text, sizeof text, "%.17g", mid);
        if (std::strchr(text, 'e') == nullptr)
            check(text);
    }
}

TEST(ScriptResultToFloat, ReadsAsTheEnginesText) {
    std::mt19937_64 random(5);
    int mismatches = 0;
    const auto check = [&](double d) {
        if (!std::isfinite(d))
            return;
        char text[32];
        const int length = EngineNumberToChars(d, text);
        const float slow = StringToFloat(std::string_view(text, static_cast<std::size_t>(length)));
        const float fast = ScriptResultToFloat(d);
        if (std::bit_cast<std::uint32_t>(fast) != std::bit_cast<std::uint32_t>(slow) &&
            ++mismatches <= 5)
            ADD_FAILURE() << text << ": " << fast << " instead of " << slow;
    };
    for (const double d : {0.0, -0.0, 1.0, 1e-45, 1e-40, 1e-38, 3.4028235677973366e38, 3.5e38,
                           1e300, -1e-300, 0.1, 1.0 / 3.0})
        check(d);
    for (int i = 0; i < 500000; ++i) {
        check(std::bit_cast<double>(random()));
        // Samples as scripts compute them.
        check(std::sin(static_cast<double>(random() % 100000) * 0.001));
        // Within a few units of the 14th digit of the point halfway between two floats, where
        // the text's rounding decides.
        const float w = std::bit_cast<float>(static_cast<std::uint32_t>(random() % 0x7F000000u));
        const double mid =
            (static_cast<double>(w) + static_cast<double>(std::nextafter(w, INFINITY))) / 2;
        check(mid);
        check(mid * (1.0 + (static_cast<double>(random() % 200) - 100.0) * 1e-15));
        // Either side of the distance from a rounding point, in units of the double's last
        // place, beyond which the number itself is read.
        for (const std::int64_t units : {400, 452, 453, 460, 1000, 1024, 1025, 1100}) {
            const auto bits = static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(mid));
            check(std::bit_cast<double>(static_cast<std::uint64_t>(bits + units)));
            check(std::bit_cast<double>(static_cast<std::uint64_t>(bits - units)));
        }
    }
}
