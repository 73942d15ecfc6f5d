// The readers of data files where memory runs out, under a limited address space in a child
// process: what does not fit is refused with its reason, and the program goes on.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/audio/audio.h"
#include "platform/fixtures/memory_limit.h"
#include "platform/fixtures/png_header.h"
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
TEST(ReadersOutOfMemory, SkinTextFilesTakeMemoryInProportion) {
    GTEST_SKIP() << "AddressSanitizer's shadow memory does not fit a limited address space";
}
#else
namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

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
    // At the limit of pixels, so that only the memory left refuses it.
    std::ofstream(png, std::ios::binary) << PngWithoutData(8192, 8192);
    // 192 MiB of pixels, decoded in place: a second copy beside them would not fit.
    TempSkin pngFolder;
    pngFolder.OneBitPng("white.png", 8192, 6144);
    // A part line is kept field by field: one field of 40 MiB does not fit twice in 60 MB.
    TempSkin longField;
    longField.WriteComplete("panel" + DistinctSizes(1) + std::string(40 * kMiB, 'x') + "\n" +
                            CompleteDimensions());
    // A single image is kept in four quarter turns, made from the decoded pixels without other
    // copies: 56 MiB of pixels each, within the skin's bound.
    TempSkin bigArrow;
    bigArrow.WriteComplete();
    bigArrow.OneBitPng("arrow.png", 4096, 3584);
    // A cursor image whose pixels do not fit leaves its slot empty, as one that cannot be read.
    TempSkin bigCursor;
    bigCursor.WriteComplete();
    bigCursor.OneBitPng("cursors/pointer.png", 8192, 6144);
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
        {"PNG pixels", 128,
         [&] {
             std::string error;
             return LoadPng(png, error) ? "decoded" : error;
         },
         "cannot be decoded (not enough memory for 8192×8192 pixels)"},
        {"PNG pixels in one copy", 240,
         [&] {
             std::string error;
             return LoadPng(pngFolder.File("white.png"), error) ? "decoded" : error;
         },
         "decoded"},
        {"skin part line", 60, [&] { return skinError(longField); },
         "Skin: not enough memory for what \"" + longField.File("dimensions.txt") + "\" holds"},
        {"skin image turns", 100, [&] { return skinError(bigArrow); },
         "Skin: not enough memory for what \"" + bigArrow.File("arrow.png") + "\" holds"},
        {"skin image turns in their own copies", 260, [&] { return skinError(bigArrow); },
         "loaded"},
        {"cursor image", 48,
         [&] {
             std::string error;
             const auto theme = LoadSkinFolder(bigCursor.Path(), error);
             return !theme ? error : theme->cursors.empty() ? "cursor empty" : "cursor loaded";
         },
         "cursor empty"},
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

// Skin metric files of 64 MiB whose lines are empty or whose fields are, read with twice the
// file's size left: a line or an empty cursor slot takes no memory of its own.
TEST_F(ReadersOutOfMemory, SkinTextFilesTakeMemoryInProportion) {
    const std::string breaks(64 * kMiB, '\n');
    TempSkin emptyLines;
    emptyLines.WriteComplete(breaks);
    TempSkin manyFields;
    manyFields.WriteComplete("panel" + DistinctSizes(1) + std::string(64 * kMiB, ',') + "\n" +
                             CompleteDimensions());
    TempSkin manyCursorLines;
    manyCursorLines.WriteComplete();
    manyCursorLines.Write("cursors/dimensions.txt", "2147483647\npointer.png\n" + breaks);

    const auto load = [](const TempSkin& skin) {
        std::string error;
        const auto theme = LoadSkinFolder(skin.Path(), error);
        return theme ? "loaded, cursors kept: " + std::to_string(theme->cursors.size()) : error;
    };
    const struct {
        const char* what;
        const TempSkin& skin;
        std::string expected;
    } cases[] = {
        {"empty lines", emptyLines,
         "Skin: \"" + emptyLines.File("dimensions.txt") + "\" has no line for the part \"panel\""},
        {"a part line of empty fields", manyFields, "loaded, cursors kept: 1"},
        {"a cursor list of empty lines", manyCursorLines, "loaded, cursors kept: 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(
            {
                LimitMemory(128);
                const std::string result = load(c.skin);
                std::fprintf(stderr, "result: [%s]\n", result.c_str());
                std::exit(result == c.expected ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << "expected: [" << c.expected << "]";
    }
}

} // namespace
#endif
