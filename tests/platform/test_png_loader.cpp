// Decoding PNG files: pixels at most kMaxDecodedBytes, judged by the header before any room is made
// for them, and which failures are refusals of the file for what it is.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/fixtures/png_header.h"
#include "platform/fixtures/skin_tools/temp_skin.h"
#include "platform/fs/regular_file.h"
#include "platform/gui/png_loader.h"

namespace {

// 256 MiB of 32-bit pixels is 8192 x 8192; 265 x 253241 is one pixel more, both sides inside
// libpng's own limit of a million.
TEST(PngLoader, PixelsBeyondTheLimitAreRefusedByTheHeader) {
    static_assert(std::uint64_t{8192} * 8192 * 4 == kMaxDecodedBytes);
    static_assert(std::uint64_t{265} * 253241 == std::uint64_t{8192} * 8192 + 1);
    const struct {
        std::uint32_t width, height;
        std::optional<std::string> tooLarge; // the reason; empty: not refused by its size
    } cases[] = {
        {8192, 8192, std::nullopt},
        {265, 253241, "is too large (265×253241 pixels)"},
        {253241, 265, "is too large (253241×265 pixels)"},
        {16384, 16384, "is too large (16384×16384 pixels)"},
        {1000000, 1000000, "is too large (1000000×1000000 pixels)"},
    };
    TempSkin folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        folder.Write("huge.png", PngWithoutData(c.width, c.height));
        const std::string path = folder.File("huge.png");
        std::string error;
        bool refused = !c.tooLarge;
        EXPECT_FALSE(LoadPng(path, error, &refused).has_value());
        if (c.tooLarge) {
            EXPECT_EQ(error, *c.tooLarge);
            EXPECT_TRUE(refused);
        } else {
            // Its pixels had room made for them: only the missing data fails it.
            EXPECT_EQ(error.rfind("is no PNG image (", 0), 0u) << error;
            EXPECT_FALSE(refused);
        }
    }
}

// Refused for what it is: no file that opens, or one too large in bytes or pixels. A file that
// opens and fails to decode is no refusal.
TEST(PngLoader, RefusalsAreToldFromFaultsInTheData) {
    TempSkin folder;
    folder.Png("small.png", 3, 2);
    folder.Write("text.png", "not a picture");
    folder.Write("huge.png", PngWithoutData(16384, 16384));
    const struct {
        const char* file;
        bool decoded;
        bool refused;
        std::string error;
    } cases[] = {
        {"small.png", true, false, ""},
        {"missing.png", false, true, "cannot be opened (No such file or directory)"},
        {"", false, true, "is not a regular file (folder)"},
        {"huge.png", false, true, "is too large (16384×16384 pixels)"},
        {"text.png", false, false, "is no PNG image (Not a PNG file)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string error;
        bool refused = !c.refused;
        const auto decoded = LoadPng(folder.File(c.file), error, &refused);
        EXPECT_EQ(decoded.has_value(), c.decoded);
        EXPECT_EQ(refused, c.refused);
        EXPECT_EQ(error, c.error);
        if (decoded) {
            EXPECT_EQ(decoded->pixels.width, 3);
            EXPECT_EQ(decoded->pixels.height, 2);
        }
    }
}

// The pixels come out as 32-bit ARGB words, alpha 255 where the file has none.
TEST(PngLoader, PixelsAreArgbWords) {
    const auto pixel = [](int x, int y) {
        return static_cast<std::uint32_t>(0x80 + x) << 24 |
               0x123456u * static_cast<std::uint32_t>(y + 1);
    };
    TempSkin folder;
    folder.Png("alpha.png", 3, 2, true, pixel);
    folder.Png("opaque.png", 3, 2, false, pixel);
    for (const bool alpha : {true, false}) {
        SCOPED_TRACE(alpha ? "alpha" : "opaque");
        std::string error;
        const auto decoded = LoadPng(folder.File(alpha ? "alpha.png" : "opaque.png"), error);
        ASSERT_TRUE(decoded) << error;
        EXPECT_EQ(decoded->hasAlpha, alpha);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                const std::uint32_t expected = alpha ? pixel(x, y) : pixel(x, y) | 0xFF000000u;
                EXPECT_EQ(decoded->pixels.ReadPixel(x, y), expected) << x << ", " << y;
            }
        }
    }
}

} // namespace
