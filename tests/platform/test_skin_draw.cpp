// Drawing a box from a 9-slice image: the pieces' areas and order, stretching and tiling, cuts at
// the image, at the area and at the clip rectangle, and pieces of no extent.
#include <gtest/gtest.h>

#include "platform/gfx/recording_backend.h"
#include "platform/gui/gui_image.h"

namespace {

struct Area {
    float x, y, w, h;
    bool operator==(const Area&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Area& a) {
    return out << "(" << a.x << ", " << a.y << ", " << a.w << ", " << a.h << ")";
}

class NineSlice : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = CurrentDrawState();
        SetClipRect(0, 0, -1, -1);
        SetDrawBackend(&recorder_);
    }
    void TearDown() override {
        SetDrawBackend(nullptr);
        SetDrawState(saved_);
    }

    // Pieces in a 3 x 3 grid of a 100 x 100 image, every width and height different.
    static GUI_Image Distinct() {
        GUI_Image s;
        s.image = NewImage(100, 100, 1, 0);
        const int w[9] = {3, 5, 7, 4, 9, 6, 8, 10, 2};
        const int h[9] = {2, 4, 6, 11, 13, 15, 5, 3, 7};
        for (int k = 0; k < 9; ++k) {
            const int row = k / 3, col = k % 3;
            s.pieces[k] = {col == 0   ? 0
                           : col == 1 ? w[3 * row]
                                      : w[3 * row] + w[3 * row + 1],
                           row == 0   ? 0
                           : row == 1 ? h[0]
                                      : h[0] + h[3],
                           w[k], h[k]};
        }
        return s;
    }

    std::vector<Area> Destinations() const {
        std::vector<Area> out;
        for (const auto& c : recorder_.calls) {
            out.push_back({c.x1, c.y1, c.x2, c.y2});
        }
        return out;
    }
    std::vector<Area> Sources() const {
        std::vector<Area> out;
        for (const auto& c : recorder_.calls) {
            out.push_back({c.sx, c.sy, c.sw, c.sh});
        }
        return out;
    }

    RecordingBackend recorder_;
    DrawState saved_;
};

TEST_F(NineSlice, BorderedBoxPiecesInOrder) {
    const GUI_Image s = Distinct();
    DrawNineSlice(s, 10, 20, 50, 40, true);
    // Corners (top-left, top-right, bottom-left, bottom-right), edges (top, bottom, left,
    // right), centre, in the areas the piece sizes give.
    const std::vector<Area> expected = {
        {10, 20, 3, 2},
        {10 + 50 - 7, 20, 7, 6},
        {10, 20 + 40 - 5, 8, 5},
        {10 + 50 - 2, 20 + 40 - 7, 2, 7},
        {10 + 3, 20, 50 - 3 - 7, 4},
        {10 + 8, 20 + 40 - 3, 50 - 8 - 2, 3},
        {10, 20 + 2, 4, 40 - 2 - 5},
        {10 + 50 - 6, 20 + 6, 6, 40 - 6 - 7},
        {10 + 4, 20 + 4, 50 - 4 - 6, 40 - 4 - 3},
    };
    EXPECT_EQ(Destinations(), expected);
    const int order[9] = {0, 2, 6, 8, 1, 7, 3, 5, 4};
    const auto sources = Sources();
    ASSERT_EQ(sources.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        const GUI_Piece& p = s.pieces[order[i]];
        EXPECT_EQ(sources[i], (Area{float(p.x), float(p.y), float(p.w), float(p.h)}))
            << "call " << i;
    }
    for (const auto& call : recorder_.calls) {
        EXPECT_EQ(call.image, s.image.get());
    }
}

TEST_F(NineSlice, WithoutBorderTheCentreFillsTheBox) {
    const GUI_Image s = Distinct();
    DrawNineSlice(s, 5, 6, 70, 30, false);
    EXPECT_EQ(Destinations(), (std::vector<Area>{{5, 6, 70, 30}}));
    EXPECT_EQ(Sources(), (std::vector<Area>{{4, 2, 9, 13}}));
}

TEST_F(NineSlice, BoxAsLargeAsItsCornersShowsOnlyCorners) {
    GUI_Image s = Distinct();
    // A well-formed grid: columns 3, 5, 7 wide, rows 2, 4, 6 high.
    for (int k = 0; k < 9; ++k) {
        s.pieces[k].w = (k % 3 == 0) ? 3 : (k % 3 == 1) ? 5 : 7;
        s.pieces[k].h = (k / 3 == 0) ? 2 : (k / 3 == 1) ? 4 : 6;
    }
    DrawNineSlice(s, 0, 0, 10, 8, true);
    EXPECT_EQ(Destinations(),
              (std::vector<Area>{{0, 0, 3, 2}, {3, 0, 7, 2}, {0, 2, 3, 6}, {3, 2, 7, 6}}));
}

TEST_F(NineSlice, BoxSmallerThanItsCornersStillDrawsTheCorners) {
    const GUI_Image s = Distinct();
    DrawNineSlice(s, 0, 0, 4, 3, true);
    ASSERT_EQ(recorder_.calls.size(), 4u);
    EXPECT_EQ(Destinations()[1], (Area{4 - 7, 0, 7, 6}));
}

TEST_F(NineSlice, TiledCentreCutAtItsArea) {
    GUI_Image s;
    s.image = NewImage(40, 40, 1, 0);
    s.pieces[4] = {10, 12, 8, 6};
    s.tileCentre = true;
    DrawNineSlice(s, 100, 50, 20, 13, false);
    // Copies 8 x 6 from the top-left; the last of each row and column cut at the area.
    const std::vector<Area> expected = {
        {100, 50, 8, 6}, {108, 50, 8, 6}, {116, 50, 4, 6}, {100, 56, 8, 6}, {108, 56, 8, 6},
        {116, 56, 4, 6}, {100, 62, 8, 1}, {108, 62, 8, 1}, {116, 62, 4, 1},
    };
    EXPECT_EQ(Destinations(), expected);
    EXPECT_EQ(Sources()[2], (Area{10, 12, 4, 6}));
    EXPECT_EQ(Sources()[8], (Area{10, 12, 4, 1}));
}

TEST_F(NineSlice, TiledEdgesStepAlongTheirLength) {
    GUI_Image s = Distinct();
    s.tileSides = true;
    DrawNineSlice(s, 0, 0, 30, 40, true);
    // The top edge (piece 1, 5 wide) in the area x 3 to 23: copies at 3, 8, 13, 18.
    std::vector<Area> top;
    for (const auto& c : recorder_.calls) {
        if (c.sx == s.pieces[1].x && c.sy == s.pieces[1].y) {
            top.push_back({c.x1, c.y1, c.x2, c.y2});
        }
    }
    EXPECT_EQ(top, (std::vector<Area>{{3, 0, 5, 4}, {8, 0, 5, 4}, {13, 0, 5, 4}, {18, 0, 5, 4}}));
}

TEST_F(NineSlice, PiecesWithoutExtentDrawNothing) {
    const struct {
        const char* name;
        int w, h;
    } cases[] = {{"zero wide", 0, 6}, {"zero high", 8, 0}, {"negative", -3, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool tiled : {false, true}) {
            recorder_.calls.clear();
            GUI_Image s;
            s.image = NewImage(40, 40, 1, 0);
            s.pieces[4] = {0, 0, c.w, c.h};
            s.tileCentre = tiled;
            DrawNineSlice(s, 0, 0, 50, 50, false);
            EXPECT_TRUE(recorder_.calls.empty());
        }
    }
}

TEST_F(NineSlice, SourceCutAtTheImage) {
    GUI_Image s;
    s.image = NewImage(10, 10, 1, 0);
    // Half of the piece lies right of the image, all of it below the top.
    s.pieces[4] = {8, 6, 4, 4};
    DrawNineSlice(s, 0, 0, 40, 20, false);
    // Only columns 8 and 9 are read; they land on the left half of the stretched area.
    EXPECT_EQ(Sources(), (std::vector<Area>{{8, 6, 2, 4}}));
    EXPECT_EQ(Destinations(), (std::vector<Area>{{0, 0, 20, 20}}));

    recorder_.calls.clear();
    s.pieces[4] = {12, 0, 4, 4};
    DrawNineSlice(s, 0, 0, 40, 20, false);
    EXPECT_TRUE(recorder_.calls.empty());
}

TEST_F(NineSlice, TiledCopiesOutsideTheClipAreSkipped) {
    GUI_Image s;
    s.image = NewImage(10, 10, 1, 0);
    s.pieces[4] = {0, 0, 1, 1};
    s.tileCentre = true;
    SetClipRect(0, 0, 4, 3);
    DrawNineSlice(s, -1000000, -1000000, 2000000, 2000000, false);
    EXPECT_LE(recorder_.calls.size(), 6u * 5u);
    for (const auto& c : recorder_.calls) {
        EXPECT_EQ(c.state.clipW, 4.0f);
        EXPECT_GE(c.x1 + c.x2, 0.0f);
        EXPECT_LE(c.x1, 6.0f);
    }
    EXPECT_FALSE(recorder_.calls.empty());
}

TEST_F(NineSlice, HugeSizesDoNotOverflow) {
    GUI_Image s = Distinct();
    s.pieces[2].w = INT32_MAX;
    s.pieces[0].w = INT32_MAX;
    DrawNineSlice(s, 0, 0, 50, 40, true);
    // The top edge's area is negative; every other piece still draws.
    for (const auto& c : recorder_.calls) {
        EXPECT_GT(c.x2, 0.0f);
    }
}

} // namespace
