// The OpenGL back end drawn into a real window (SDL's offscreen driver) and read back pixel by
// pixel: lines with and without the end point, rectangles, the built-in font's placement, images
// under handle, scale and rotation, filtering, tinting, alpha blending, the clip and the virtual
// resolution.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/gfx/builtin_font.h"
#include "platform/gfx/sdl_window.h"
#include "test_graphics_window.h"

namespace {

constexpr std::uint32_t Black = 0xFF000000u;
constexpr std::uint32_t White = 0xFFFFFFFFu;

class GlDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!OpenDrawingWindow())
            GTEST_SKIP() << "no OpenGL window available";
        ClearScreen();
    }
    void TearDown() override { CloseDrawingWindow(); }

    void Read() { ASSERT_TRUE(ReadBackBuffer(pixels, width, height)); }
    std::uint32_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * width + x] | 0xFF000000u;
    }
    static int Channel(std::uint32_t argb, int shift) { return (argb >> shift) & 0xFF; }
    // Lit pixels of a row between two columns, as a text of '#' and '.' for readable failures.
    std::string Row(int y, int from, int to) const {
        std::string row;
        for (int x = from; x <= to; ++x)
            row += At(x, y) == Black ? '.' : '#';
        return row;
    }

    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
};

TEST_F(GlDrawing, WindowHasTheRequestedClientSizeAndClearsToBlack) {
    Read();
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 800);
    EXPECT_EQ(LogicalWidth(), 1024.0f);
    EXPECT_EQ(LogicalHeight(), 800.0f);
    for (int y : {0, 399, 799})
        for (int x : {0, 511, 1023})
            EXPECT_EQ(At(x, y), Black) << x << ", " << y;
}

// Origin top left, y down; a line covers its end pixel only when asked.
TEST_F(GlDrawing, LinesIncludeTheEndPointOnRequest) {
    DrawLine(10, 20, 20, 20, true);
    DrawLine(10, 30, 20, 30, false);
    DrawLine(40, 10, 40, 15, true);
    DrawLine(60, 60, 60, 60, true); // a point
    SetLineWidth(3.0f);
    DrawLine(100, 50, 110, 50, true);
    Read();
    EXPECT_EQ(Row(20, 8, 22), "..###########..");
    EXPECT_EQ(Row(19, 8, 22), "...............");
    EXPECT_EQ(Row(21, 8, 22), "...............");
    EXPECT_EQ(Row(30, 8, 22), "..##########...");
    for (int y = 8; y <= 17; ++y)
        EXPECT_EQ(Row(y, 39, 41), y >= 10 && y <= 15 ? ".#." : "...") << "row " << y;
    EXPECT_EQ(Row(60, 58, 62), "..#..");
    EXPECT_EQ(Row(59, 58, 62), ".....");
    for (int y = 47; y <= 53; ++y)
        EXPECT_EQ(Row(y, 99, 112), y >= 49 && y <= 51 ? ".###########.." : "..............")
            << "row " << y;
}

TEST_F(GlDrawing, RectanglesFillFromTheirTopLeft) {
    SetDrawColour(0, 255, 0);
    DrawRect(40, 40, 5, 3);
    Read();
    for (int y = 38; y <= 44; ++y)
        EXPECT_EQ(Row(y, 38, 46), y >= 40 && y <= 42 ? "..#####.." : ".........") << y;
    EXPECT_EQ(At(40, 40), 0xFF00FF00u);
}

// Text is placed by the top left of its first cell; the frame counter at (1, 790) shows only
// the upper ten rows of its cells on the 800-row canvas.
TEST_F(GlDrawing, BuiltinTextPlacedByTheTopLeftOfItsFirstCell) {
    struct Case {
        const char* text;
        int x, y;
    };
    for (const Case& c : {Case{"A8", 100, 200}, Case{"80", 1, 790}}) {
        SCOPED_TRACE(c.text);
        ClearScreen();
        DrawText(c.text, static_cast<float>(c.x), static_cast<float>(c.y));
        Read();
        for (int cell = 0; cell < 2; ++cell) {
            const int glyph = c.text[cell] - BuiltinFontFirstChar;
            for (int row = 0; row < 16 && c.y + row < 800; ++row)
                for (int column = 0; column < 8; ++column) {
                    const bool set = BuiltinFontRows[glyph][row] & (0x80 >> column);
                    EXPECT_EQ(At(c.x + cell * 8 + column, c.y + row), set ? White : Black)
                        << "cell " << cell << " row " << row << " column " << column;
                }
        }
        // Nothing left of or above the first cell.
        for (int row = 0; row < 16 && c.y + row < 800; ++row)
            EXPECT_EQ(At(c.x - 1, c.y + row), Black);
        EXPECT_EQ(Row(c.y - 1, c.x, c.x + 15), std::string(16, '.'));
    }
}

TEST_F(GlDrawing, TextIsTintedByColourAndAlpha) {
    SetDrawColour(255, 0, 0);
    DrawText("|", 300, 300);
    Read();
    bool red = false;
    for (int x = 300; x < 308; ++x)
        red = red || At(x, 308) == 0xFFFF0000u;
    EXPECT_TRUE(red);
}

// A 2 x 2 image of four colours drawn unfiltered at scale 2: at 0 degrees its pixels lie in
// reading order; turned 90 degrees clockwise, its x axis points down and its y axis left.
TEST_F(GlDrawing, ImagesFollowHandleScaleAndRotation) {
    auto image = NewImage(2, 2, 1, 0);
    TPixmap& p = BeginImageWrite(*image);
    const std::uint32_t red = 0xFFFF0000u, green = 0xFF00FF00u, blue = 0xFF0000FFu,
                        yellow = 0xFFFFFF00u;
    p.WritePixel(0, 0, red);
    p.WritePixel(1, 0, green);
    p.WritePixel(0, 1, blue);
    p.WritePixel(1, 1, yellow);
    EndImageWrite(*image);

    SetDrawScale(2.0f, 2.0f);
    DrawImageFrame(*image, 100, 100);
    SetDrawRotation(90.0f);
    DrawImageFrame(*image, 200, 100);
    SetDrawRotation(0.0f);
    SetImageOrigin(*image, 1.0f, 1.0f); // the centre: the image spans 4 x 4 around (300, 100)
    DrawImageFrame(*image, 300, 100);
    Read();

    EXPECT_EQ(At(100, 100), red);
    EXPECT_EQ(At(101, 101), red);
    EXPECT_EQ(At(102, 100), green);
    EXPECT_EQ(At(103, 101), green);
    EXPECT_EQ(At(100, 102), blue);
    EXPECT_EQ(At(103, 103), yellow);
    EXPECT_EQ(At(104, 100), Black);
    EXPECT_EQ(At(100, 104), Black);

    // (u, v) lands at (200 - 2v, 100 + 2u).
    EXPECT_EQ(At(198, 100), red);
    EXPECT_EQ(At(199, 101), red);
    EXPECT_EQ(At(198, 102), green);
    EXPECT_EQ(At(196, 100), blue);
    EXPECT_EQ(At(196, 102), yellow);
    EXPECT_EQ(At(200, 100), Black);
    EXPECT_EQ(At(198, 104), Black);

    EXPECT_EQ(At(298, 98), red);
    EXPECT_EQ(At(301, 98), green);
    EXPECT_EQ(At(298, 101), blue);
    EXPECT_EQ(At(301, 101), yellow);
    EXPECT_EQ(At(297, 98), Black);
    EXPECT_EQ(At(302, 102), Black);
}

// The soft line's image drawn as a vertical line upwards from (500, 600) to (500, 500): handle
// (0, 0.75), scale (100, 1.5), rotation -90; the band spans x 498.875 to 503.375.
TEST_F(GlDrawing, SoftLineImageDrawnUpwards) {
    auto image = NewImage(1, 3);
    TPixmap& p = BeginImageWrite(*image);
    p.WritePixel(0, 0, 0x10FFFFFFu);
    p.WritePixel(0, 1, 0xFFFFFFFFu);
    p.WritePixel(0, 2, 0x10FFFFFFu);
    EndImageWrite(*image);
    SetImageOrigin(*image, 0.0f, 0.75f);
    SetDrawScale(100.0f, 1.5f);
    SetDrawRotation(-90.0f);
    DrawImageFrame(*image, 500, 600);
    Read();
    for (int y : {501, 550, 599}) {
        SCOPED_TRACE(y);
        // Pixel centres 499.5 to 502.5 lie inside the band.
        EXPECT_EQ(At(498, y), Black);
        EXPECT_EQ(At(503, y), Black);
        for (int x = 499; x <= 502; ++x)
            EXPECT_NE(At(x, y), Black) << x;
        // The opaque middle row's centre lands at x 501.125: the pixels beside it are the
        // brightest, their alpha blended from the rows around it (0.75 of 255 and 0.25 of 16
        // at 501.5).
        EXPECT_NEAR(Channel(At(501, y), 16), 195, 2);
        EXPECT_GT(Channel(At(501, y), 16), Channel(At(502, y), 16));
        EXPECT_GT(Channel(At(500, y), 16), Channel(At(499, y), 16));
    }
    EXPECT_EQ(At(501, 499), Black);
    EXPECT_EQ(At(501, 600), Black);
}

TEST_F(GlDrawing, FilteredImagesBlendTheirPixelsWhenScaled) {
    for (int flags : {static_cast<int>(IMAGE_FILTERED), 0}) {
        SCOPED_TRACE(flags);
        ClearScreen();
        auto image = NewImage(2, 1, 1, flags);
        BeginImageWrite(*image).WritePixel(1, 0, White);
        BeginImageWrite(*image).WritePixel(0, 0, Black);
        EndImageWrite(*image);
        SetDrawScale(16.0f, 16.0f);
        DrawImageFrame(*image, 0, 0);
        SetDrawScale(1.0f, 1.0f);
        Read();
        int between = 0;
        for (int x = 0; x < 32; ++x) {
            const int level = Channel(At(x, 8), 0);
            between += level > 20 && level < 235;
        }
        if (flags & IMAGE_FILTERED) {
            EXPECT_GE(between, 8);
        } else {
            EXPECT_EQ(between, 0);
        }
    }
}

TEST_F(GlDrawing, NewPixelsAreUploadedWhenTheWriteIsClosed) {
    auto image = NewImage(1, 1, 1, 0);
    BeginImageWrite(*image).WritePixel(0, 0, 0xFFFF0000u);
    EndImageWrite(*image);
    DrawImageFrame(*image, 10, 10);
    BeginImageWrite(*image).WritePixel(0, 0, 0xFF0000FFu);
    EndImageWrite(*image);
    DrawImageFrame(*image, 12, 10);
    Read();
    // The shape drawn before the change keeps the old pixels.
    EXPECT_EQ(At(10, 10), 0xFFFF0000u);
    EXPECT_EQ(At(12, 10), 0xFF0000FFu);
}

// Shapes are collected until the flush; an image released in between still draws.
TEST_F(GlDrawing, ImageReleasedBeforeTheFlushStillDraws) {
    auto image = NewImage(1, 1, 1, 0);
    BeginImageWrite(*image).WritePixel(0, 0, 0xFF00FF00u);
    EndImageWrite(*image);
    DrawImageFrame(*image, 10, 10);
    image.reset();
    auto other = NewImage(1, 1, 1, 0); // may not take over the released texture
    BeginImageWrite(*other).WritePixel(0, 0, 0xFFFF0000u);
    EndImageWrite(*other);
    DrawImageFrame(*other, 12, 10);
    Read();
    EXPECT_EQ(At(10, 10), 0xFF00FF00u);
    EXPECT_EQ(At(12, 10), 0xFFFF0000u);
}

TEST_F(GlDrawing, ImagesAreTintedAndAlphaBlended) {
    auto image = NewImage(1, 1, 1, 0);
    BeginImageWrite(*image).WritePixel(0, 0, White);
    EndImageWrite(*image);
    SetDrawColour(255, 0, 0);
    DrawRect(0, 0, 10, 10);
    SetDrawColour(0, 0, 255);
    DrawImageFrame(*image, 20, 0);
    SetDrawColour(255, 255, 255);
    SetDrawAlpha(0.5f);
    DrawRect(0, 0, 10, 10);
    Read();
    EXPECT_EQ(At(20, 0), 0xFF0000FFu);
    // Source times its alpha plus destination times one minus that alpha.
    const std::uint32_t mixed = At(5, 5);
    EXPECT_EQ(Channel(mixed, 16), 255);
    EXPECT_NEAR(Channel(mixed, 8), 128, 1);
    EXPECT_NEAR(Channel(mixed, 0), 128, 1);
}

TEST_F(GlDrawing, ImageAreaStretchesASourceRectangle) {
    auto image = NewImage(3, 1, 1, 0);
    TPixmap& p = BeginImageWrite(*image);
    p.WritePixel(0, 0, 0xFFFF0000u);
    p.WritePixel(1, 0, 0xFF00FF00u);
    p.WritePixel(2, 0, 0xFF0000FFu);
    EndImageWrite(*image);
    SetDrawScale(5.0f, 5.0f); // ignored by image areas
    SetDrawRotation(30.0f);
    DrawImageArea(*image, 50, 50, 8, 4, 1, 0, 2, 1);
    Read();
    EXPECT_EQ(At(50, 50), 0xFF00FF00u);
    EXPECT_EQ(At(53, 53), 0xFF00FF00u);
    EXPECT_EQ(At(54, 50), 0xFF0000FFu);
    EXPECT_EQ(At(57, 53), 0xFF0000FFu);
    EXPECT_EQ(At(58, 50), Black);
    EXPECT_EQ(At(50, 54), Black);
}

TEST_F(GlDrawing, ClipRectangleCutsShapes) {
    SetClipRect(10, 20, 30, 40);
    DrawRect(0, 0, 100, 100);
    SetClipRect(0, 0, -1, -1);
    DrawRect(200, 200, 2, 2);
    Read();
    EXPECT_EQ(At(10, 20), White);
    EXPECT_EQ(At(39, 59), White);
    EXPECT_EQ(At(9, 30), Black);
    EXPECT_EQ(At(40, 30), Black);
    EXPECT_EQ(At(20, 19), Black);
    EXPECT_EQ(At(20, 60), Black);
    EXPECT_EQ(At(201, 201), White);
}

TEST_F(GlDrawing, VirtualResolutionIsMappedOntoTheWindow) {
    SetLogicalResolution(512.0f, 400.0f);
    DrawRect(10, 10, 1, 1);
    float lx, ly;
    WindowToLogical(511.0f, 799.0f, lx, ly);
    EXPECT_EQ(lx, 255.5f);
    EXPECT_EQ(ly, 399.5f);
    Read();
    EXPECT_EQ(Row(20, 19, 22), ".##.");
    EXPECT_EQ(Row(21, 19, 22), ".##.");
    EXPECT_EQ(Row(22, 19, 22), "....");
}

// Opening a window closes the open one; images drawn in the old one are uploaded again.
TEST_F(GlDrawing, ReopeningTheWindowKeepsImagesDrawable) {
    auto image = NewImage(1, 1, 1, 0);
    BeginImageWrite(*image).WritePixel(0, 0, 0xFF00FF00u);
    EndImageWrite(*image);
    DrawImageFrame(*image, 5, 5);
    FlipBuffers(0);
    ASSERT_TRUE(OpenGraphics(640, 480, 0, 60, 0, -1, -1));
    EXPECT_EQ(LogicalWidth(), 640.0f);
    ClearScreen();
    DrawImageFrame(*image, 5, 5);
    DrawText("A", 20, 20);
    Read();
    EXPECT_EQ(width, 640);
    EXPECT_EQ(At(5, 5), 0xFF00FF00u);
    int lit = 0;
    for (int y = 20; y < 36; ++y)
        for (int x = 20; x < 28; ++x)
            lit += At(x, y) == White;
    EXPECT_GT(lit, 10);
}

TEST_F(GlDrawing, TrueTypeTextStaysInsideItsCell) {
    auto font =
        LoadFontFile("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", 16, 5);
    ASSERT_NE(font, nullptr);
    SetImageFont(font);
    DrawText("Filters:", 100, 100);
    const int w = static_cast<int>(TextWidth("Filters:"));
    const int h = static_cast<int>(TextHeight("Filters:"));
    SetImageFont(nullptr);
    Read();
    int inside = 0, outside = 0;
    for (int y = 90; y < 130; ++y)
        for (int x = 90; x < 170; ++x) {
            const bool lit = At(x, y) != Black;
            const bool in = x >= 100 && x < 100 + w + 1 && y >= 100 && y < 100 + h;
            (in ? inside : outside) += lit;
        }
    EXPECT_GT(inside, 40);
    EXPECT_EQ(outside, 0);
}

TEST(GlWindow, TitleIsTheWindowTitleAndTheSizeIsFixed) {
    WindowTitle = "Oravine test window";
    if (!OpenTestWindow(320, 200))
        GTEST_SKIP() << "no OpenGL window available";
    SDL_Window* window = GraphicsWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Oravine test window");
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE, 0u);
    SetProgramIcon();
    CloseGraphics();
    EXPECT_EQ(GraphicsWindow(), nullptr);
    EXPECT_EQ(GetDrawBackend(), nullptr);
    WindowTitle.clear();
}

} // namespace
