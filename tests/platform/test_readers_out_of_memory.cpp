// The readers of data files where memory runs out, under a limited address space in a child
// process: what does not fit is refused with its reason, and the program goes on.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/audio/audio.h"
#include "platform/fixtures/memory_limit.h"
#include "platform/fixtures/skin_tools/temp_skin.h"
#include "platform/fixtures/sparse_file.h"
#include "platform/fs/files.h"
#include "platform/fs/regular_file.h"
#include "platform/gfx/glyph_font.h"
#include "platform/gui/png_loader.h"
#include "platform/gui/skin.h"

#if defined(__SANITIZE_ADDRESS__)
TEST(ReadersOutOfMemory, RefuseWhatDoesNotFitAndGoOn) {
    GTEST_SKIP() << "AddressSanitizer's shadow memory does not fit a limited address space";
}
#else
namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// A PNG of the given size whose image data is cut short: the reader looks only at what comes
// before the data when it makes room for the pixels.
std::string PngWithoutData(std::uint32_t width, std::uint32_t height) {
    const auto bigEndian = [](std::uint32_t value) {
        return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 8), static_cast<char>(value)};
    };
    const auto chunk = [&](const std::string& type, const std::string& data) {
        const std::string body = type + data;
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
        return bigEndian(static_cast<std::uint32_t>(data.size())) + body + bigEndian(crc);
    };
    // 8 bits a channel, RGBA, deflate, adaptive filters, not interlaced.
    const std::string header =
        bigEndian(width) + bigEndian(height) + std::string("\x08\x06\0\0\0", 5);
    return "\x89PNG\r\n\x1a\n" + chunk("IHDR", header) + chunk("IDAT", "") + chunk("IEND", "");
}

class ReadersOutOfMemory : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "oravine_memory_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string dir_;
};

// Each case runs in its own child process with only so much memory left; its result must be
// what the case expects, and the child must end by itself.
TEST_F(ReadersOutOfMemory, RefuseWhatDoesNotFitAndGoOn) {
    const std::string script = dir_ + "/script.lua";
    ASSERT_TRUE(MakeSparseFile(script, 200 * kMiB));
    const std::string utf16 = dir_ + "/utf16.lua";
    ASSERT_TRUE(MakeSparseFile(utf16, 100 * kMiB, "\xFF\xFE"));
    const std::string utf8 = dir_ + "/utf8.lua";
    ASSERT_TRUE(MakeSparseFile(utf8, 100 * kMiB, "\xEF\xBB\xBF"));
    const std::string png = dir_ + "/huge.png";
    std::ofstream(png, std::ios::binary) << PngWithoutData(16384, 16384);
    // Every zero byte ends a line of the metric file: 32 MiB of them are 32 Mi lines.
    TempSkin manyLines;
    manyLines.WriteComplete();
    ASSERT_TRUE(MakeSparseFile(manyLines.File("dimensions.txt"), 32 * kMiB));
    // A single image is kept in four quarter turns: 64 MiB of pixels each.
    TempSkin bigArrow;
    bigArrow.WriteComplete();
    bigArrow.Png("arrow.png", 4096, 4096);
    Wave wave;
    wave.data = std::make_shared<std::vector<short>>(50'000'000);
    wave.sampleCount = 50'000'000;

    const auto skinError = [](const TempSkin& skin) {
        std::string error;
        return LoadSkinFolder(skin.Path(), error) ? std::string("loaded") : error;
    };
    const auto console = [](const std::function<void()>& call) {
        testing::internal::CaptureStdout();
        call();
        return testing::internal::GetCapturedStdout();
    };
    const struct {
        const char* what;
        long megabytes; // left to the child
        std::function<std::string()> run;
        std::string expected;
    } cases[] = {
        {"a file read whole", 64,
         [&] {
             FileRefusal refusal;
             return ReadRegularFile(script, &refusal) ? "read" : refusal.reason;
         },
         "not enough memory for 209715200 bytes"},
        {"UTF-16 converted", 150, [&] { return LoadTextFile(utf16) ? "read" : "refused"; },
         "refused"},
        {"UTF-8 mark dropped in place", 150,
         [&] {
             const auto text = LoadTextFile(utf8);
             return text ? std::to_string(text->size()) : "refused";
         },
         std::to_string(100 * kMiB - 3)},
        {"PNG pixels", 256,
         [&] {
             std::string error;
             return LoadPng(png, error) ? "decoded" : error;
         },
         "cannot be decoded (not enough memory for 16384 x 16384 pixels)"},
        {"skin metric lines", 256, [&] { return skinError(manyLines); },
         "Skin: not enough memory for what \"" + manyLines.File("dimensions.txt") + "\" holds"},
        {"skin image turns", 200, [&] { return skinError(bigArrow); },
         "Skin: not enough memory for what \"" + bigArrow.File("arrow.png") + "\" holds"},
        {"font glyphs", 256,
         [&] {
             return console([] {
                 LoadFontFile("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                              20000, 5);
             });
         },
         "FONT: /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf: not enough "
         "memory for the glyphs at size 20000\n"},
        {"wave as floats", 64,
         [&] {
             std::size_t samples = 1;
             const std::string line = console([&] { samples = GetWaveData(wave).size(); });
             return line + std::to_string(samples);
         },
         "WARNING: AUDIO: Failed to convert 50000000 samples: not enough memory\n0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The child writes its result, shown when it differs from the one expected.
        EXPECT_EXIT(
            {
                LimitMemory(c.megabytes);
                const std::string result = c.run();
                std::fprintf(stderr, "result: [%s]\n", result.c_str());
                std::exit(result == c.expected ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << "expected: [" << c.expected << "]";
    }
}

} // namespace
#endif
