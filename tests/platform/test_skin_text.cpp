// The skin metric files' text rules: lines and fields, number fields, tile flags, part lines and
// the pieces' source rectangles.
#include <gtest/gtest.h>

#include <climits>

#include "platform/gui/skin_text.h"

namespace {

// Every line of the text as the reader gives it, its fields and its count of fields.
struct ReadLine {
    // The fields the reader kept, at most kKeptLineFields of them, as the two capped cases below
    // expect.
    std::vector<std::string> fields;
    // How many fields the line had, counting those past the kept ones: a line of 30 fields has
    // count 30 though only kKeptLineFields of them are in fields.
    std::size_t count;
    bool operator==(const ReadLine&) const = default;
};

// Drains a SkinLineReader until Next returns false, copying each line's fields and count; empty
// text yields no lines at all.
std::vector<ReadLine> ReadAll(std::string_view text) {
    std::vector<ReadLine> lines;
    SkinLineReader reader(text);
    // One SkinLine serves every call, so expectations such as {"c"} after {"a", "b"} also check
    // that Next replaces the previous line's fields rather than adding to them.
    SkinLine line;
    while (reader.Next(line)) {
        lines.push_back({line.fields, line.count});
    }
    return lines;
}

// The fields of a line of n fields named f0, f1, ...
std::string NumberedFields(std::size_t n) {
    // For n = 3 this builds "f0,f1,f2"; for n = 0 it is empty.
    std::string line;
    for (std::size_t k = 0; k < n; ++k) {
        line += (k == 0 ? "f" : ",f") + std::to_string(k);
    }
    return line;
}

// The same names as separate strings: the fields the reader keeps from NumberedFields' line when n
// is within the cap.
std::vector<std::string> NumberedFieldList(std::size_t n) {
    std::vector<std::string> fields;
    for (std::size_t k = 0; k < n; ++k) {
        fields.push_back("f" + std::to_string(k));
    }
    return fields;
}

TEST(SkinText, LinesAndFields) {
    const std::string bom = "\xEF\xBB\xBF";
    // A carriage return vanishes wherever it stands, and a zero byte ends a line as a line feed
    // does. A line feed at the very end opens no empty line, though a carriage return after it
    // does. 1000 commas make 1001 empty fields, all counted but kept only up to kKeptLineFields.
    const struct {
        const char* name;
        std::string bytes;
        std::vector<ReadLine> expected;
    } cases[] = {
        {"line feeds", "a,b\nc", {{{"a", "b"}, 2}, {{"c"}, 1}}},
        {"carriage return line feed", "a,b\r\nc\r\n", {{{"a", "b"}, 2}, {{"c"}, 1}}},
        {"carriage return inside a field", "x\ry,z", {{{"xy", "z"}, 2}}},
        {"zero byte ends a line", std::string("a\0b", 3), {{{"a"}, 1}, {{"b"}, 1}}},
        {"empty fields kept", "a,,b,", {{{"a", "", "b", ""}, 4}}},
        {"fields not trimmed", " a , b", {{{" a ", " b"}, 2}}},
        {"empty line", "a\n\nb", {{{"a"}, 1}, {{""}, 1}, {{"b"}, 1}}},
        {"last line feed closes the last line", "a\n", {{{"a"}, 1}}},
        {"carriage return after the last line feed", "a\n\r", {{{"a"}, 1}, {{""}, 1}}},
        {"empty text", "", {}},
        {"byte-order mark stays in the first name", bom + "panel,1", {{{bom + "panel", "1"}, 2}}},
        {"fields past those kept are counted",
         NumberedFields(30) + "\nnext",
         {{NumberedFieldList(kKeptLineFields), 30}, {{"next"}, 1}}},
        {"a line of commas",
         std::string(1000, ',') + "\nx",
         {{std::vector<std::string>(kKeptLineFields), 1001}, {{"x"}, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The defaulted == compares count as well as fields, so a wrong count fails even when the
        // kept fields match.
        EXPECT_EQ(ReadAll(c.bytes), c.expected);
    }
}

// Blanks before the number are skipped, a sign must touch the digits, and trailing text is
// ignored; no digits give 0. $ reads hexadecimal and % binary, stopping at the first digit outside
// the base, so "%1021" reads 10, which is 2. Overflow wraps modulo 2^32: 99999999999 less 23 ×
// 4294967296 leaves 1215752191, and 4294967295 reads as -1.
TEST(SkinText, NumberFields) {
    const struct {
        const char* field;
        std::int32_t expected;
    } cases[] = {
        {"12", 12},
        {" 12", 12},
        {"\t 12", 12},
        {"+12", 12},
        {"12px", 12},
        {"-7", -7},
        {"px", 0},
        {"x", 0},
        {"", 0},
        {"- 5", 0},
        {"--5", 0},
        {"$1F", 31},
        {"$ff", 255},
        {"-$10", -16},
        {"$", 0},
        {"$g1", 0},
        {"%101", 5},
        {"%1021", 2},
        {"4294967295", -1},
        {"2147483648", INT_MIN},
        {"4294967296", 0},
        {"99999999999", 1215752191},
        {"$1FFFFFFFF", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("field \"") + c.field + "\"");
        EXPECT_EQ(ReadSkinNumber(c.field), c.expected);
    }
}

// Only a field of exactly t or T turns tiling on: blanks are not trimmed, and longer words such as
// true do not count.
TEST(SkinText, TileFlags) {
    const struct {
        const char* field;
        bool tiles;
    } cases[] = {{"t", true},     {"T", true}, {" t", false}, {"t ", false},
                 {"true", false}, {"", false}, {"f", false},  {"1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("field \"") + c.field + "\"");
        EXPECT_EQ(IsTileFlag(c.field), c.tiles);
    }
}

// The line whose field 0 is the name: the first one, compared exactly, carriage returns
// dropped as in every field.
TEST(SkinText, FirstExactNameWins) {
    using Fields = std::vector<std::string>;
    // Panel differs in case, and panel with a blank before or after it is not trimmed, so panel,4
    // is the first match; the longer panels and the shorter pane never match.
    const struct {
        const char* name;
        std::string text;
        std::optional<Fields> fields; // of the line found; empty: none found
    } cases[] = {
        {"first of several", "Panel,1\npanel ,2\n panel,3\npanel,4\npanel,5\n",
         Fields{"panel", "4"}},
        {"longer and shorter names", "panels,1\npane,2\n", std::nullopt},
        {"the name alone on the last line", "x\npanel", Fields{"panel"}},
        {"carriage returns in the name", "pa\rnel\r,6\r\n", Fields{"panel", "6"}},
        {"after a zero byte", std::string("x,1\0panel,7", 11), Fields{"panel", "7"}},
        {"after empty lines", std::string(1000, '\n') + "panel,8", Fields{"panel", "8"}},
        {"not in a later field", "x,panel,9", std::nullopt},
        {"empty text", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<SkinLine> line = FindPartLine(c.text, "panel");
        // ASSERT ends the case when found and expected disagree, so *c.fields is read only when a
        // line was expected.
        ASSERT_EQ(line.has_value(), c.fields.has_value());
        if (line) {
            EXPECT_EQ(line->fields, *c.fields);
            EXPECT_EQ(line->count, c.fields->size());
        }
    }
}

// A line with all sizes distinct: wk = 10 + 2k, hk = 11 + 2k, and the fields given after them.
SkinLine DistinctLine(const std::vector<std::string>& extra = {}) {
    // Builds part,10,11,12,13,...,26,27: the name and 18 sizes make 19 fields, and the extras
    // follow as field 19 onward.
    std::string text = "part";
    for (int k = 0; k < 9; ++k) {
        text += "," + std::to_string(10 + 2 * k) + "," + std::to_string(11 + 2 * k);
    }
    for (const std::string& field : extra) {
        text += "," + field;
    }
    SkinLine line;
    // Only the one line is read, and Next's result is not checked.
    SkinLineReader(text).Next(line);
    return line;
}

TEST(SkinText, PieceRectangles) {
    // Pieces run row by row through a 3 by 3 grid. Piece 8, for one, sits at x = 22 + 24 = 46 and
    // y = 11 + 17 = 28: the rows' tops come from h0 and h3, not from that row's own heights.
    const GUI_Image cut = CutPartLine(DistinctLine());
    // x from each row's own widths, y from the left column's heights only.
    const int w[9] = {10, 12, 14, 16, 18, 20, 22, 24, 26};
    const int h[9] = {11, 13, 15, 17, 19, 21, 23, 25, 27};
    const GUI_Piece expected[9] = {
        {0, 0, w[0], h[0]},
        {w[0], 0, w[1], h[1]},
        {w[0] + w[1], 0, w[2], h[2]},
        {0, h[0], w[3], h[3]},
        {w[3], h[0], w[4], h[4]},
        {w[3] + w[4], h[0], w[5], h[5]},
        {0, h[0] + h[3], w[6], h[6]},
        {w[6], h[0] + h[3], w[7], h[7]},
        {w[6] + w[7], h[0] + h[3], w[8], h[8]},
    };
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE("piece " + std::to_string(k));
        EXPECT_EQ(cut.pieces[k].x, expected[k].x);
        EXPECT_EQ(cut.pieces[k].y, expected[k].y);
        EXPECT_EQ(cut.pieces[k].w, expected[k].w);
        EXPECT_EQ(cut.pieces[k].h, expected[k].h);
    }
}

// Field 19 sets tileSides and field 20 sets tileCentre, each by IsTileFlag's exact rule. With x in
// field 19 only the centre tiles, and fields 21 onward change nothing.
TEST(SkinText, PartLineTileFields) {
    const struct {
        const char* name;
        std::vector<std::string> extra;
        bool sides, centre;
    } cases[] = {
        {"19 fields", {}, false, false},
        {"20 fields switch the edges only", {"t"}, true, false},
        {"21 fields", {"t", "T"}, true, true},
        {"centre alone", {"", "t"}, false, true},
        {"blank before t stretches", {" t", " t"}, false, false},
        {"true stretches", {"true", "true"}, false, false},
        {"later fields ignored", {"x", "t", "t", "t"}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GUI_Image cut = CutPartLine(DistinctLine(c.extra));
        EXPECT_EQ(cut.tileSides, c.sides);
        EXPECT_EQ(cut.tileCentre, c.centre);
    }
}

TEST(SkinText, TileFlagBeforeCarriageReturn) {
    // The line ends in t\r\n, and the reader drops the carriage return, so field 20 reads t and
    // the centre tiles. Fields 1 to 18 plus the name make 19 fields, as DistinctLine's do.
    const auto line = FindPartLine("p,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,t,t\r\n", "p");
    ASSERT_TRUE(line.has_value());
    const GUI_Image cut = CutPartLine(*line);
    EXPECT_TRUE(cut.tileSides);
    EXPECT_TRUE(cut.tileCentre);
}

} // namespace
