// The engine's number form made without the engine: the same text as the engine's own tostring,
// checked over edge values and a wide spread of random doubles.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <lua.hpp>

#include "platform/script/number_text.h"

namespace {

// Builds the string from the length EngineNumberToChars returns, not from a terminator, so only
// the characters it reports are compared.
std::string Ours(double value) {
    char text[32];
    const int length = EngineNumberToChars(value, text);
    return std::string(text, static_cast<std::size_t>(length));
}

// The reference side: a bare engine state with no libraries opened, whose own number-to-text
// conversion gives the text to match.
class EngineText {
  public:
    EngineText() : L_(luaL_newstate()) {}
    ~EngineText() { lua_close(L_); }
    std::string operator()(double value) {
        lua_pushnumber(L_, value);
        size_t length = 0;
        const char* text = lua_tolstring(L_, -1, &length);
        // The text is copied before the pop because the pointer from lua_tolstring stays valid
        // only while its value is on the stack; the pop keeps the stack level over a million
        // calls.
        std::string out(text, length);
        lua_pop(L_, 1);
        return out;
    }

  private:
    lua_State* L_;
};

} // namespace

TEST(EngineNumberText, EdgeValuesMatchTheEngine) {
    EngineText engine;
    const std::vector<double> values = {
        0.0,
        -0.0,
        1.0,
        -1.0,
        0.5,
        3.0,
        10.0,
        1e13,
        1e14,
        1e15,
        99999999999999.0,
        99999999999999.5,
        999999999999994.0,
        999999999999995.0,
        0.0001,
        0.00009999999999999995,
        0.00001,
        1.0 / 3.0,
        2.0 / 3.0,
        123456789012345.0,
        0.1,
        0.2 + 0.1,
        static_cast<double>(0.1f),
        1.00000000000005,
        1.000000000000005,
        2.5e-310,
        std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::min(),
        std::numeric_limits<double>::max(),
        1e100,
        1e-100,
        -123.456,
        8.0e-5,
        1e21,
        1e-7,
        // Exact halves at the fifteenth digit, which the engine rounds away from zero.
        123456789012345.0,
        -123456789012345.0,
        2.52423095703125,
        0.00048828125 * 5.0,
        99999999999999.5 * 10.0,
        1.00000000000005000444,
        0.125 + 0x1p-40,
    };
    for (const double v : values) {
        char wide[40];
        // Seventeen significant digits name any double exactly, so the trace shows precisely which
        // value failed.
        std::snprintf(wide, sizeof wide, "%.17g", v);
        SCOPED_TRACE(wide);
        EXPECT_EQ(Ours(v), engine(v));
    }
}

TEST(EngineNumberText, RandomDoublesMatchTheEngine) {
    EngineText engine;
    // A fixed seed makes every run draw the same values, so a failure repeats.
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    int mismatches = 0;
    // Stops after five mismatches, so that a systematic difference reports five failures rather
    // than hundreds of thousands.
    for (int i = 0; i < 1000000 && mismatches < 5; ++i) {
        double v;
        switch (i % 3) {
        case 0: // any bit pattern
            // Random bits reach every exponent, subnormals included, and can also give infinities
            // and NaNs.
            v = std::bit_cast<double>(random());
            break;
        case 1: // samples as scripts return them
            v = unit(random);
            break;
        default: // floats widened, as a script returning its argument's number gives
            // Scaling by 4 gives floats in (-4, 4), widened exactly to doubles.
            v = static_cast<double>(static_cast<float>(unit(random) * 4.0));
            break;
        }
        // Only the bit-pattern case can give infinities and NaNs; they are skipped, so only finite
        // values are compared.
        if (!std::isfinite(v))
            continue;
        const std::string ours = Ours(v);
        const std::string theirs = engine(v);
        if (ours != theirs) {
            ++mismatches;
            // The raw bits, unlike a decimal form, let the exact double be rebuilt.
            ADD_FAILURE() << "value bits " << std::bit_cast<std::uint64_t>(v) << ": ours " << ours
                          << ", engine " << theirs;
        }
    }
}
