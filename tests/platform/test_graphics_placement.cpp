// Where images and lines land: the placement formula under handle, scale and rotation, and the
// band a line covers.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/gfx/placement.h"

namespace {

// The soft line's construction: a 1 x 3 image with its handle at (0, 0.75), scaled to (length,
// 1.5) and turned to the line's angle. Drawn upwards, it turns by -90 degrees and spans from
// x1 - 1.125 to x1 + 3.375 across and from y1 up to y2 along the line.
TEST(ImagePlacement, VerticalSoftLineDrawnUpwards) {
    const float x1 = 200.0f, y1 = 600.0f, length = 100.0f;
    const auto placement = MakeImagePlacement(x1, y1, length, 1.5f, -90.0f);
    const auto corners = PlaceImageCorners(placement, 1.0f, 3.0f, 0.0f, 0.75f);
    // Top left, top right, bottom right, bottom left of the image.
    const CanvasPoint expected[4] = {{x1 - 1.125f, y1},
                                     {x1 - 1.125f, y1 - length},
                                     {x1 + 3.375f, y1 - length},
                                     {x1 + 3.375f, y1}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(corners[i].x, expected[i].x);
        EXPECT_EQ(corners[i].y, expected[i].y);
    }
}

// Positive angles turn clockwise on a screen whose y axis points down: at 90 degrees the
// image's x axis points down the screen, its y axis to the left.
TEST(ImagePlacement, QuarterTurnsAreClockwiseAndExact) {
    struct Case {
        float degrees;
        CanvasPoint alongU, alongV; // where (1, 0) and (0, 1) land from (0, 0)
    };
    const Case cases[] = {
        {0.0f, {1.0f, 0.0f}, {0.0f, 1.0f}},     {90.0f, {0.0f, 1.0f}, {-1.0f, 0.0f}},
        {180.0f, {-1.0f, 0.0f}, {0.0f, -1.0f}}, {-90.0f, {0.0f, -1.0f}, {1.0f, 0.0f}},
        {270.0f, {0.0f, -1.0f}, {1.0f, 0.0f}},  {-450.0f, {0.0f, -1.0f}, {1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const auto placement = MakeImagePlacement(0.0f, 0.0f, 1.0f, 1.0f, c.degrees);
        const CanvasPoint u = PlacePoint(placement, 1.0f, 0.0f);
        const CanvasPoint v = PlacePoint(placement, 0.0f, 1.0f);
        EXPECT_EQ(u.x, c.alongU.x);
        EXPECT_EQ(u.y, c.alongU.y);
        EXPECT_EQ(v.x, c.alongV.x);
        EXPECT_EQ(v.y, c.alongV.y);
    }
}

TEST(ImagePlacement, GeneralAngleFollowsTheFormula) {
    const float x = 12.5f, y = -3.0f, sx = 2.0f, sy = 0.5f;
    for (float degrees : {30.0f, -45.0f, 123.4f, 359.0f}) {
        const double t = degrees * std::numbers::pi / 180.0;
        const auto placement = MakeImagePlacement(x, y, sx, sy, degrees);
        for (const auto& uv :
             {CanvasPoint{3.0f, 0.0f}, CanvasPoint{0.0f, 4.0f}, CanvasPoint{-1.5f, 2.25f}}) {
            SCOPED_TRACE(std::to_string(degrees) + " at " + std::to_string(uv.x) + ", " +
                         std::to_string(uv.y));
            const CanvasPoint p = PlacePoint(placement, uv.x, uv.y);
            const double ex = x + sx * uv.x * std::cos(t) - sy * uv.y * std::sin(t);
            const double ey = y + sx * uv.x * std::sin(t) + sy * uv.y * std::cos(t);
            EXPECT_NEAR(p.x, ex, 1e-5);
            EXPECT_NEAR(p.y, ey, 1e-5);
        }
    }
}

TEST(ImagePlacement, HandleIsMeasuredInImagePixelsBeforeScaling) {
    // A 4 x 2 image with its handle at its centre, doubled: it spans 8 x 4 around (50, 50).
    const auto placement = MakeImagePlacement(50.0f, 50.0f, 2.0f, 2.0f, 0.0f);
    const auto c = PlaceImageCorners(placement, 4.0f, 2.0f, 2.0f, 1.0f);
    EXPECT_EQ(c[0].x, 46.0f);
    EXPECT_EQ(c[0].y, 48.0f);
    EXPECT_EQ(c[2].x, 54.0f);
    EXPECT_EQ(c[2].y, 52.0f);
}

TEST(ImagePlacement, ZeroLengthDrawsNothing) {
    const auto placement = MakeImagePlacement(10.0f, 10.0f, 0.0f, 1.5f, 0.0f);
    const auto c = PlaceImageCorners(placement, 1.0f, 3.0f, 0.0f, 0.75f);
    EXPECT_EQ(c[0].x, c[1].x);
    EXPECT_EQ(c[3].x, c[2].x);
}

// Lines run between pixel centres and reach half a pixel past each end that is drawn.
TEST(LineBand, EndPointIncludedOnRequest) {
    struct Case {
        const char* name;
        float x1, y1, x2, y2;
        bool last;
        float left, top, right, bottom; // the band's bounding box
    };
    const Case cases[] = {
        {"horizontal with end", 10, 20, 20, 20, true, 10, 20, 21, 21},
        {"horizontal without end", 10, 20, 20, 20, false, 10, 20, 20, 21},
        {"leftwards with end", 20, 20, 10, 20, true, 10, 20, 21, 21},
        {"leftwards without end", 20, 20, 10, 20, false, 11, 20, 21, 21},
        {"vertical with end", 5, 1, 5, 4, true, 5, 1, 6, 5},
        {"point with end", 7, 7, 7, 7, true, 7, 7, 8, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto band = LineBand(c.x1, c.y1, c.x2, c.y2, 1.0f, c.last);
        float left = band[0].x, right = band[0].x, top = band[0].y, bottom = band[0].y;
        for (const CanvasPoint& p : band) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(right, c.right);
        EXPECT_EQ(bottom, c.bottom);
    }
}

TEST(LineBand, PointWithoutEndCoversNothing) {
    const auto band = LineBand(7, 7, 7, 7, 1.0f, false);
    for (const CanvasPoint& p : band) {
        EXPECT_EQ(p.x, band[0].x);
        EXPECT_EQ(p.y, band[0].y);
    }
}

TEST(LineBand, WidthSpreadsAcrossTheLine) {
    const auto band = LineBand(0, 10, 10, 10, 3.0f, true);
    float top = band[0].y, bottom = band[0].y;
    for (const CanvasPoint& p : band) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    EXPECT_EQ(top, 9.0f);
    EXPECT_EQ(bottom, 12.0f);
}

} // namespace
