// The skin metric files' text rules: lines and fields, number fields, tile flags, part lines and
// the pieces' source rectangles.
#include <gtest/gtest.h>

#include <climits>

#include "platform/gui/skin_text.h"

namespace {

struct LinesCase {
    const char* name;
    std::string bytes;
    std::vector<SkinLine> expected;
};

TEST(SkinText, LinesAndFields) {
    const std::string bom = "\xEF\xBB\xBF";
    const LinesCase cases[] = {
        {"line feeds", "a,b\nc", {{"a", "b"}, {"c"}}},
        {"carriage return line feed", "a,b\r\nc\r\n", {{"a", "b"}, {"c"}}},
        {"carriage return inside a field", "x\ry,z", {{"xy", "z"}}},
        {"zero byte ends a line", std::string("a\0b", 3), {{"a"}, {"b"}}},
        {"empty fields kept", "a,,b,", {{"a", "", "b", ""}}},
        {"fields not trimmed", " a , b", {{" a ", " b"}}},
        {"empty line", "a\n\nb", {{"a"}, {""}, {"b"}}},
        {"last line feed closes the last line", "a\n", {{"a"}}},
        {"empty text", "", {}},
        {"byte-order mark stays in the first name", bom + "panel,1", {{bom + "panel", "1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadSkinLines(c.bytes), c.expected);
    }
}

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

TEST(SkinText, FirstExactNameWins) {
    const auto lines = ReadSkinLines("Panel,1\npanel ,2\n panel,3\npanel,4\npanel,5\n");
    const SkinLine* line = FindPartLine(lines, "panel");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ((*line)[1], "4");
    EXPECT_EQ(FindPartLine(lines, "label"), nullptr);
}

// A line with all sizes distinct: wk = 10 + 2k, hk = 11 + 2k.
SkinLine DistinctLine() {
    SkinLine line{"part"};
    for (int k = 0; k < 9; ++k) {
        line.push_back(std::to_string(10 + 2 * k));
        line.push_back(std::to_string(11 + 2 * k));
    }
    return line;
}

TEST(SkinText, PieceRectangles) {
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
        SkinLine line = DistinctLine();
        line.insert(line.end(), c.extra.begin(), c.extra.end());
        const GUI_Image cut = CutPartLine(line);
        EXPECT_EQ(cut.tileSides, c.sides);
        EXPECT_EQ(cut.tileCentre, c.centre);
    }
}

TEST(SkinText, TileFlagBeforeCarriageReturn) {
    const auto lines = ReadSkinLines("p,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,t,t\r\n");
    ASSERT_EQ(lines.size(), 1u);
    const GUI_Image cut = CutPartLine(lines[0]);
    EXPECT_TRUE(cut.tileSides);
    EXPECT_TRUE(cut.tileCentre);
}

} // namespace
