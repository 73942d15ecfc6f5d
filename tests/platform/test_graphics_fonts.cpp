// The built-in 8 x 16 font's table and layout, and fonts made from TrueType files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/gfx/builtin_font.h"
#include "platform/gfx/glyph_font.h"

namespace {

const char* const LiberationSans =
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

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

TEST(TrueTypeFont, UnreadableFilesGiveNoFont) {
    const std::string notAFont = std::string(ORAVINE_TEST_DIR) + "/test_graphics_fonts.cpp";
    EXPECT_EQ(LoadFontFile("/nonexistent/ProggyCleanSZBP.TTF", 16, 5), nullptr);
    EXPECT_EQ(LoadFontFile("", 16, 5), nullptr);
    EXPECT_EQ(LoadFontFile(notAFont, 16, 5), nullptr);
    EXPECT_EQ(LoadFontFile(LiberationSans, 0, 5), nullptr);
}

} // namespace
