// The text of a message box drawn in the window as UTF-8: one cell per character, each drawn
// with its glyph of the built-in font or the stand-in; wrapping, widths and titles counted in
// cells; and the byte-wise built-in font that everything else draws with, as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dialogs/box_layout.h"
#include "platform/gfx/builtin_font.h"
#include "platform/gfx/glyph_font.h"
#include "platform/gfx/utf8_cells.h"

namespace {

using namespace std::string_literals;

constexpr char32_t StandIn = BuiltinFontStandIn;

// The table's rows for a character; null when the table lacks it.
const std::uint8_t* TableRows(char32_t code) {
    if (code >= 32 && code < 127)
        return BuiltinFontRows[code - 32];
    for (int i = 0; i < BuiltinFontExtraCount; ++i)
        if (BuiltinFontExtraGlyphs[i].code == code)
            return BuiltinFontExtraGlyphs[i].rows;
    return nullptr;
}

// True when the atlas area of the box holds exactly the glyph of the character.
bool ShowsGlyph(const TGlyphFont& font, const GlyphBox& box, char32_t code) {
    const std::uint8_t* rows = TableRows(code);
    if (!rows || box.sw != BuiltinFontWidth || box.sh != BuiltinFontHeight)
        return false;
    const TPixmap& atlas = font.Atlas().frames[0];
    for (int row = 0; row < BuiltinFontHeight; ++row)
        for (int column = 0; column < BuiltinFontWidth; ++column) {
            const bool set = rows[row] & (0x80 >> column);
            const std::uint32_t pixel =
                atlas.ReadPixel(static_cast<int>(box.sx) + column, static_cast<int>(box.sy) + row);
            if (set != (pixel == 0xFFFFFFFFu))
                return false;
        }
    return true;
}

TEST(BoxText, StandInIsAVisibleGlyphOfTheTable) {
    const std::uint8_t* rows = TableRows(StandIn);
    ASSERT_TRUE(rows);
    int ink = 0;
    for (int row = 0; row < BuiltinFontHeight; ++row)
        ink += rows[row] != 0;
    EXPECT_GT(ink, 4);
}

// Each text's cells, as the characters whose glyphs they show (' ': a blank, no glyph drawn).
TEST(BoxText, CellsAndGlyphsFromTable) {
    struct Case {
        const char* name;
        std::string text;
        std::u32string cells;
    };
    const Case cases[] = {
        {"ASCII", "Quit?", U"Quit?"},
        {"Latin letters", "Grüße", U"Grüße"},
        {"em dash and accents", "— café", U"— café"},
        {"capitals and signs", "ÀÉÎÕÜ Çñ £€ «»", U"ÀÉÎÕÜ Çñ £€ «»"},
        {"a character outside the font", "a中b", U"a\uFFFDb"},
        {"four bytes outside the font", "x\xF0\x9F\x8E\xB5", U"x\uFFFD"},
        {"an invalid byte",
         "a\xFF"
         "b",
         U"a\uFFFDb"},
        {"a lone continuation byte", "\x80z", U"\uFFFDz"},
        {"a cut-off sequence at the end", "caf\xC3", U"caf\uFFFD"},
        {"a cut-off three-byte sequence at the end", "ab\xE2\x80", U"ab\uFFFD"},
        {"a sequence broken by an ASCII byte", "\xE2\x80x", U"\uFFFDx"},
        {"an overlong form", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"a surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"control bytes", "\0\x1b[1m\x7f\r\t\n"s, U"\uFFFD\uFFFD[1m\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"a C1 control", "\xC2\x85.", U"\uFFFD."},
    };
    const auto& font = dynamic_cast<const TGlyphFont&>(*BuiltinUtf8Font());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8CellCount(c.text), c.cells.size());
        EXPECT_EQ(font.TextWidth(c.text), 8.0f * static_cast<float>(c.cells.size()));
        std::vector<GlyphBox> boxes;
        font.Layout(c.text, boxes);
        std::size_t box = 0;
        for (std::size_t cell = 0; cell < c.cells.size(); ++cell) {
            if (c.cells[cell] == U' ')
                continue;
            SCOPED_TRACE("cell " + std::to_string(cell));
            ASSERT_LT(box, boxes.size());
            EXPECT_EQ(boxes[box].x, 8.0f * static_cast<float>(cell));
            EXPECT_EQ(boxes[box].y, 0.0f);
            EXPECT_TRUE(ShowsGlyph(font, boxes[box], c.cells[cell]))
                << "U+" << std::hex << static_cast<std::uint32_t>(c.cells[cell]);
            ++box;
        }
        EXPECT_EQ(box, boxes.size()) << "no box for a blank, one for every other cell";
    }
}

// Text drawn elsewhere with the built-in font keeps one cell per byte and glyphs for printable
// ASCII only.
TEST(BoxText, ByteWiseBuiltinFontIsUnchanged) {
    const TGlyphFont& font = BuiltinGlyphFont();
    const std::string text = "Grüße";
    EXPECT_EQ(font.TextWidth(text), 56.0f);
    std::vector<GlyphBox> boxes;
    font.Layout(text, boxes);
    ASSERT_EQ(boxes.size(), 3u);
    const std::pair<float, char32_t> drawn[] = {{0.0f, U'G'}, {8.0f, U'r'}, {48.0f, U'e'}};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].x, drawn[i].first);
        EXPECT_TRUE(ShowsGlyph(font, boxes[i], drawn[i].second));
    }
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += "[" + line + "]";
    return out;
}

TEST(BoxText, WrappingCountsCells) {
    struct Case {
        const char* name;
        std::string text;
        int columns;
        std::string lines;
    };
    const Case cases[] = {
        {"accented words at a blank", "Grüße café", 6, "[Grüße][café]"},
        {"a word of accents breaks between characters", "éééééééééé", 4, "[éééé][éééé][éé]"},
        {"a tab after an accent stops at cell 4", "é\tx", 20, "[é   x]"},
        {"an invalid byte takes one cell and stays",
         "ab\xFF"
         "cd",
         3, "[ab\xFF][cd]"},
        {"a cut-off sequence at the end stays whole", "abc\xE2\x80", 3, "[abc][\xE2\x80]"},
        {"a character outside the font takes one cell", "中中中 x", 4, "[中中中][x]"},
        {"control bytes take a cell each", "\x1b\x1b\x1b\x1b\x1b"s, 4, "[\x1b\x1b\x1b\x1b][\x1b]"},
        {"a NUL stays in the text", "a\0b"s, 2, "[a\0][b]"s},
        {"a carriage return before a line feed is dropped", "ü\r\nß", 9, "[ü][ß]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Joined(WrapText(c.text, c.columns)), c.lines);
    }
}

TEST(BoxText, BoxAndTitleAreMeasuredInCells) {
    std::string accents;
    for (int i = 0; i < 40; ++i)
        accents += "é";
    // 40 cells of 8 and 16 on each side, where the bytes would make it 672.
    const BoxLayout box = LayOutBox(DialogKind::Notify, "T", accents, 1024, 800);
    EXPECT_EQ(box.box.w, 352.0f);
    ASSERT_EQ(box.lines.size(), 1u);
    EXPECT_EQ(box.lines[0], accents);

    std::string longTitle;
    for (int i = 0; i < 200; ++i)
        longTitle += "ß";
    const BoxLayout titled = LayOutBox(DialogKind::Notify, longTitle, "x", 1024, 800);
    // The widest box, 960, less 8 on each side: 118 cells, cut between characters.
    EXPECT_EQ(Utf8CellCount(titled.title), 118u);
    EXPECT_EQ(titled.title.size(), 236u);
    EXPECT_EQ(titled.box.w, 960.0f);
}

} // namespace
