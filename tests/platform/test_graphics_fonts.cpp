// The built-in 8 x 16 font's table and layout, and fonts made from TrueType files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/fixtures/ordinary_user.h"
#include "platform/fixtures/sparse_file.h"
#include "platform/fixtures/special_files.h"
#include "platform/fs/regular_file.h"
#include "platform/gfx/builtin_font.h"
#include "platform/gfx/font_file_face.h"
#include "platform/gfx/glyph_font.h"

namespace {

const char* const LiberationSans =
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
// The widget font as the build places it beside the program.
const char* const WidgetFont = ORAVINE_RUN_DATA_DIR "/ProggyCleanSZBP.TTF";

bool GlyphIsBlank(int glyph) {
    return std::all_of(std::begin(BuiltinFontRows[glyph]), std::end(BuiltinFontRows[glyph]),
                       [](std::uint8_t row) { return row == 0; });
}

TEST(BuiltinFontTable, EveryPrintableCharacterHasItsOwnGlyph) {
    EXPECT_TRUE(GlyphIsBlank(' ' - BuiltinFontFirstChar));
    for (int c = '!'; c <= '~'; ++c) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c)));
        const int glyph = c - BuiltinFontFirstChar;
        EXPECT_FALSE(GlyphIsBlank(glyph));
        // A table shifted or filled with copies would repeat glyphs.
        for (int other = '!'; other < c; ++other)
            EXPECT_NE(
                std::memcmp(BuiltinFontRows[glyph], BuiltinFontRows[other - 32], BuiltinFontHeight),
                0)
                << "same glyph as " << static_cast<char>(other);
    }
    EXPECT_NE(std::memcmp(BuiltinFontRows['A' - 32], BuiltinFontRows[' ' - 32], 16), 0);
}

TEST(BuiltinFont, EveryByteTakesOneCellOfEightBySixteen) {
    SetImageFont(nullptr);
    EXPECT_EQ(GetImageFont(), nullptr);
    EXPECT_EQ(TextWidth(""), 0.0f);
    EXPECT_EQ(TextWidth("1220"), 32.0f);
    EXPECT_EQ(TextWidth("FRQ: 1220.00000"), 120.0f);
    EXPECT_EQ(TextHeight("x"), 16.0f);
}

// The atlas holds each glyph as the table gives it, and the layout places cell n at x = 8n from
// the top left of the first cell.
TEST(BuiltinFont, LayoutPlacesTheTableGlyphsCellByCell) {
    const TGlyphFont& font = BuiltinGlyphFont();
    std::vector<GlyphBox> boxes;
    font.Layout("A g\x01~", boxes);
    ASSERT_EQ(boxes.size(), 3u); // no box for the space or the control character
    const float cells[] = {0.0f, 16.0f, 32.0f};
    const char chars[] = {'A', 'g', '~'};
    const TPixmap& atlas = font.Atlas().frames[0];
    EXPECT_EQ(font.Atlas().flags & IMAGE_FILTERED, 0);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(chars[i]);
        const GlyphBox& box = boxes[static_cast<std::size_t>(i)];
        EXPECT_EQ(box.x, cells[i]);
        EXPECT_EQ(box.y, 0.0f);
        EXPECT_EQ(box.w, 8.0f);
        EXPECT_EQ(box.h, 16.0f);
        for (int row = 0; row < 16; ++row)
            for (int column = 0; column < 8; ++column) {
                const bool set = BuiltinFontRows[chars[i] - 32][row] & (0x80 >> column);
                EXPECT_EQ(atlas.ReadPixel(static_cast<int>(box.sx) + column,
                                          static_cast<int>(box.sy) + row),
                          set ? 0xFFFFFFFFu : 0u)
                    << "row " << row << " column " << column;
            }
    }
}

TEST(TrueTypeFont, WidgetFontMeasuresFiltersWithinItsLabel) {
    auto font = LoadFontFile(LiberationSans, 16, 5);
    ASSERT_NE(font, nullptr);
    const float width = font->TextWidth("Filters:");
    std::printf("\"Filters:\" at size 16: %g pixels wide\n", width);
    // The control panel's label is 56 pixels wide.
    EXPECT_GT(width, 0.0f);
    EXPECT_LE(width, 56.0f);
    EXPECT_EQ(width, std::floor(width)); // whole-pixel advances
    float sum = 0.0f;
    for (char c : std::string("Filters:"))
        sum += font->TextWidth(std::string(1, c));
    EXPECT_EQ(width, sum);
    // A size-16 font's cell holds ascender and descender.
    EXPECT_GE(font->TextHeight(), 16.0f);
    EXPECT_LE(font->TextHeight(), 24.0f);

    SetImageFont(font);
    EXPECT_EQ(TextWidth("Filters:"), width);
    EXPECT_EQ(TextHeight("Filters:"), font->TextHeight());
    SetImageFont(nullptr);
    EXPECT_EQ(TextWidth("Filters:"), 64.0f);
}

TEST(TrueTypeFont, GlyphsLieInsideTheTextCell) {
    auto font = LoadFontFile(LiberationSans, 16, 5);
    ASSERT_NE(font, nullptr);
    const auto& glyphs = dynamic_cast<const TGlyphFont&>(*font);
    std::vector<GlyphBox> boxes;
    const std::string text = "Filters: Ag";
    glyphs.Layout(text, boxes);
    EXPECT_EQ(boxes.size(), text.size() - 1); // the space has no pixels
    const TImage& atlas = glyphs.Atlas();
    for (const GlyphBox& box : boxes) {
        EXPECT_GE(box.x, 0.0f);
        EXPECT_LE(box.x + box.w, font->TextWidth(text) + 1.0f);
        EXPECT_GE(box.y, 0.0f);
        EXPECT_LE(box.y + box.h, font->TextHeight());
        EXPECT_LE(box.sx + box.sw, static_cast<float>(atlas.width));
        EXPECT_LE(box.sy + box.sh, static_cast<float>(atlas.height));
    }
}

TEST(TrueTypeFont, StyleFlagFourMakesSmoothGlyphs) {
    struct Case {
        int style;
        bool smooth;
    };
    for (const Case& c : {Case{5, true}, Case{4, true}, Case{1, false}, Case{0, false}}) {
        SCOPED_TRACE(c.style);
        auto font = LoadFontFile(LiberationSans, 16, c.style);
        ASSERT_NE(font, nullptr);
        const auto& glyphs = dynamic_cast<const TGlyphFont&>(*font);
        EXPECT_EQ((glyphs.Atlas().flags & IMAGE_FILTERED) != 0, c.smooth);
        // Flag 1 changes nothing in how the font measures.
        EXPECT_EQ(font->TextWidth("Filters:"),
                  LoadFontFile(LiberationSans, 16, 5)->TextWidth("Filters:"));
    }
}

// LoadFontFile's font and the console lines it wrote.
std::pair<std::shared_ptr<TFont>, std::string> LoadAndListen(const std::string& path, int size) {
    ::testing::internal::CaptureStdout();
    auto font = LoadFontFile(path, size, 5);
    return {font, ::testing::internal::GetCapturedStdout()};
}

TEST(TrueTypeFont, UnreadableFilesGiveNoFontAndSayWhy) {
    const std::string notAFont =
        std::string(ORAVINE_TEST_DIR) + "/platform/test_graphics_fonts.cpp";
    const struct {
        std::string path;
        int size;
        std::string reason;
    } cases[] = {
        {"/nonexistent/ProggyCleanSZBP.TTF", 16, "cannot open resource"},
        {"", 16, "cannot open resource"},
        {notAFont, 16, "unknown file format"},
        {LiberationSans, 0, "size 0 is no pixel size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto [font, console] = LoadAndListen(c.path, c.size);
        EXPECT_EQ(font, nullptr);
        EXPECT_EQ(console, "FONT: " + c.path + ": " + c.reason + "\n");
    }
}

// In place of the font file, things that are not regular files are refused without waiting.
TEST(TrueTypeFont, FilesThatAreNotRegularFilesGiveNoFont) {
    std::string dir = (std::filesystem::temp_directory_path() / "oravine_font_XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    ASSERT_TRUE(MakeFifo(dir + "/pipe.TTF"));
    ASSERT_TRUE(LinkToZeros(dir + "/zero.TTF"));
    std::filesystem::create_directory(dir + "/folder.TTF");
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"pipe.TTF", "not a regular file (named pipe)"},
        {"zero.TTF", "not a regular file (character device)"},
        {"folder.TTF", "not a regular file (folder)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "\\" + c.name;
        ASSERT_TRUE(FinishesInTime([&] { LoadFontFile(path, 16, 5); }));
        const auto [font, console] = LoadAndListen(path, 16);
        EXPECT_EQ(font, nullptr);
        EXPECT_EQ(console, "FONT: " + path + ": " + c.reason + "\n");
    }
    std::filesystem::remove_all(dir);
}

// The system's reason for a font file it will not open, and the file layer's for one too large
// to read. (A missing file keeps FreeType's own words, above.)
TEST(TrueTypeFont, FilesTheSystemOrTheirSizeRefuseGiveNoFontAndSayWhy) {
    std::string dir = (std::filesystem::temp_directory_path() / "oravine_font_XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    // Open to all, so that the ordinary user reaches the locked file inside.
    std::filesystem::permissions(
        dir, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                 std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                 std::filesystem::perms::others_exec);
    std::filesystem::create_symlink(dir + "/loop2.TTF", dir + "/loop.TTF");
    std::filesystem::create_symlink(dir + "/loop.TTF", dir + "/loop2.TTF");
    std::filesystem::copy_file(WidgetFont, dir + "/locked.TTF");
    std::filesystem::permissions(dir + "/locked.TTF", std::filesystem::perms::none);
    ASSERT_TRUE(MakeSparseFile(dir + "/huge.TTF", kMaxRegularFileBytes + 1));
    const struct {
        std::string path;
        bool asOrdinaryUser; // root opens any file whatever its modes
        std::string reason;
    } cases[] = {
        {dir + "/loop.TTF", false, "Too many levels of symbolic links"},
        {std::string(ORAVINE_TEST_DIR) + "/platform/test_graphics_fonts.cpp/x.TTF", false,
         "Not a directory"},
        {dir + "/huge.TTF", false,
         "too large (" + std::to_string(kMaxRegularFileBytes + 1) + " bytes)"},
        {dir + "/locked.TTF", true, "Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string line = "FONT: " + c.path + ": " + c.reason + "\n";
        if (c.asOrdinaryUser) {
            EXPECT_EQ(OutputAsOrdinaryUser([&] { LoadFontFile(c.path, 16, 5); }), line);
            continue;
        }
        const auto [font, console] = LoadAndListen(c.path, 16);
        EXPECT_EQ(font, nullptr);
        EXPECT_EQ(console, line);
    }
    std::filesystem::remove_all(dir);
}

// Cut-short copies of the widget font in a scratch folder.
class DamagedFont : public ::testing::Test {
  protected:
    struct Table {
        std::size_t offset = 0, length = 0;
    };

    void SetUp() override {
        std::ifstream in(WidgetFont, std::ios::binary);
        ASSERT_TRUE(in) << "no widget font at " << WidgetFont;
        font_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::string pattern =
            (std::filesystem::temp_directory_path() / "oravine_font_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Where a table lies in the font, from its table directory (big-endian records of tag,
    // checksum, offset and length after a 12-byte header).
    Table Find(const char tag[4]) const {
        const auto number = [this](std::size_t at, int bytes) {
            std::size_t value = 0;
            for (int i = 0; i < bytes; ++i)
                value = value << 8 | static_cast<unsigned char>(font_.at(at + i));
            return value;
        };
        const std::size_t tables = number(4, 2);
        for (std::size_t i = 0; i < tables; ++i) {
            const std::size_t record = 12 + 16 * i;
            if (font_.compare(record, 4, tag, 4) == 0)
                return {number(record + 8, 4), number(record + 12, 4)};
        }
        ADD_FAILURE() << "the widget font has no " << std::string(tag, 4) << " table";
        return {};
    }

    // The first bytes of the widget font as a file of the widget font's name.
    std::string CutCopy(std::size_t bytes) const {
        const std::string path = dir_ + "/ProggyCleanSZBP.TTF";
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(font_.data(), static_cast<std::streamsize>(std::min(bytes, font_.size())));
        return path;
    }

    std::string font_;
    std::string dir_;
};

constexpr const char* kNoGlyphTable = "'!' renders nothing (glyf: SFNT font table missing)";

// FreeType drops a table that runs past the end of the file. Without the locations it refuses
// the face; without the glyph table it opens the face and loads every glyph empty, which must
// count as no font. A copy cut after the glyph table still draws every character.
TEST_F(DamagedFont, CutShortCopiesThatCannotDrawGiveNoFontAndSayWhy) {
    const Table glyf = Find("glyf");
    const Table loca = Find("loca");
    const Table hhea = Find("hhea");
    ASSERT_GT(glyf.length, 0u);
    const struct {
        const char* where;
        std::size_t bytes;
        const char* reason; // null: the font loads
    } cases[] = {
        {"the whole file", font_.size(), nullptr},
        {"after the glyph table", glyf.offset + glyf.length, nullptr},
        {"at 205,000 bytes", 205000, kNoGlyphTable},
        {"inside the glyph table", glyf.offset + glyf.length / 2, kNoGlyphTable},
        {"at the glyph table's start", glyf.offset, kNoGlyphTable},
        {"inside the locations", loca.offset + loca.length / 2, "locations (loca) table missing"},
        {"inside the horizontal header", hhea.offset + hhea.length / 2,
         "horizontal header (hhea) table missing"},
        {"inside the table directory", 200, "unknown file format"},
        {"inside the header", 100, "unknown file format"},
        {"one byte", 1, "unknown file format"},
        {"empty", 0, "unknown file format"},
    };
    ASSERT_TRUE(glyf.offset < 205000u && glyf.offset + glyf.length > 205000u)
        << "205,000 bytes no longer cut the glyph table";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.where) + ", " + std::to_string(c.bytes) + " bytes");
        const std::string path = CutCopy(c.bytes);
        const auto [font, console] = LoadAndListen(path, 16);
        if (!c.reason) {
            ASSERT_NE(font, nullptr) << console;
            EXPECT_EQ(console, "");
            // Drawn with the whole file's glyphs and advances.
            const auto whole = LoadFontFile(WidgetFont, 16, 5);
            EXPECT_EQ(font->TextWidth("Filters: Ag~"), whole->TextWidth("Filters: Ag~"));
            std::vector<GlyphBox> boxes;
            dynamic_cast<const TGlyphFont&>(*font).Layout("Filters:", boxes);
            EXPECT_EQ(boxes.size(), 8u);
            continue;
        }
        EXPECT_EQ(font, nullptr);
        EXPECT_EQ(console, "FONT: " + path + ": " + c.reason + "\n");
    }
}

// A copy's face at size 16, read through the descriptor the file layer opened.
class OpenedCopy {
  public:
    explicit OpenedCopy(const std::string& path) {
        EXPECT_EQ(FT_Init_FreeType(&library_), 0);
        std::string reason;
        face_ = FontFileFace::Open(library_, path, reason);
        EXPECT_NE(face_, nullptr) << reason;
        if (face_) {
            EXPECT_EQ(FT_Set_Pixel_Sizes(face_->Face(), 0, 16), 0);
        }
    }
    ~OpenedCopy() {
        face_.reset();
        FT_Done_FreeType(library_);
    }
    FT_Error LoadExclamationMark() const {
        return face_ ? FT_Load_Char(face_->Face(), '!', FT_LOAD_RENDER) : -1;
    }

  private:
    FT_Library library_ = nullptr;
    std::unique_ptr<FontFileFace> face_;
};

// Cut short while its face is open, the file reads short: FreeType reports a stream error for a
// glyph beyond the cut, where reading a mapped file would end the program with a bus error.
TEST_F(DamagedFont, CopyCutShortWhileItsFaceIsOpenGivesAnErrorForTheLostGlyphs) {
    const std::string path = CutCopy(font_.size());
    const OpenedCopy copy(path);
    std::filesystem::resize_file(path, Find("glyf").offset);
    EXPECT_EQ(copy.LoadExclamationMark(), FT_Err_Invalid_Stream_Operation);
}

} // namespace
