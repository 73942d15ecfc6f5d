// Images made in memory: their pixmaps, pixel access, handle and version.
#include <gtest/gtest.h>

#include "platform/gfx/recording_backend.h"

namespace {

// Called with only a width and a height, NewImage is expected to give one frame of width × height
// pixels, all zero. The flags are IMAGE_DEFAULT, which includes IMAGE_FILTERED, and the handle
// sits at (0, 0). A 1 × 3 image therefore holds three pixels.
TEST(Images, NewImageIsTransparentWithTheDefaultFlags) {
    auto image = NewImage(1, 3);
    EXPECT_EQ(image->width, 1);
    EXPECT_EQ(image->height, 3);
    EXPECT_EQ(image->flags, IMAGE_DEFAULT);
    EXPECT_TRUE(image->flags & IMAGE_FILTERED);
    EXPECT_EQ(image->handleX, 0.0f);
    EXPECT_EQ(image->handleY, 0.0f);
    // ASSERT rather than EXPECT, so the test stops before frames[0] is read when there is no
    // frame.
    ASSERT_EQ(image->frames.size(), 1u);
    const TPixmap& pixmap = image->frames[0];
    EXPECT_EQ(pixmap.width, 1);
    EXPECT_EQ(pixmap.height, 3);
    ASSERT_EQ(pixmap.pixels.size(), 3u);
    for (std::uint32_t p : pixmap.pixels)
        EXPECT_EQ(p, 0u);
}

// The third argument gives the frame count and the fourth the flags. Each frame owns its own pixel
// buffer, so a write to frame 1 must leave frames 0 and 2 at zero.
TEST(Images, FramesAreSeparatePixmaps) {
    auto image = NewImage(2, 2, 3, 0);
    ASSERT_EQ(image->frames.size(), 3u);
    EXPECT_EQ(image->flags, 0);
    // BeginImageWrite returns a reference to the chosen frame's pixmap, and EndImageWrite closes
    // the write for the same frame index.
    BeginImageWrite(*image, 1).WritePixel(1, 1, 0xFF00FF00u);
    EndImageWrite(*image, 1);
    EXPECT_EQ(image->frames[0].ReadPixel(1, 1), 0u);
    EXPECT_EQ(image->frames[1].ReadPixel(1, 1), 0xFF00FF00u);
    EXPECT_EQ(image->frames[2].ReadPixel(1, 1), 0u);
}

// A negative width, a zero height and a zero frame count are all accepted. The sizes come out as
// 0, the frame count is raised to one, and that frame has no pixels.
TEST(Images, NonsenseSizesGiveAnEmptyImageWithOneFrame) {
    auto image = NewImage(-4, 0, 0);
    EXPECT_EQ(image->width, 0);
    EXPECT_EQ(image->height, 0);
    ASSERT_EQ(image->frames.size(), 1u);
    EXPECT_TRUE(image->frames[0].pixels.empty());
}

// The soft line's image: three rows of white, the outer ones nearly transparent.
TEST(Images, PixelsAreWrittenAndReadRowByRow) {
    auto image = NewImage(1, 3);
    TPixmap& pixmap = BeginImageWrite(*image);
    pixmap.WritePixel(0, 0, 0x10FFFFFFu);
    pixmap.WritePixel(0, 1, 0xFFFFFFFFu);
    pixmap.WritePixel(0, 2, 0x10FFFFFFu);
    EndImageWrite(*image);
    // Pixels are stored row by row at index y * width + x. With a width of 1 the index is simply
    // y, which is why pixels[y] is compared as well.
    const std::uint32_t expected[] = {0x10FFFFFFu, 0xFFFFFFFFu, 0x10FFFFFFu};
    for (int y = 0; y < 3; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(image->frames[0].ReadPixel(0, y), expected[y]);
        EXPECT_EQ(image->frames[0].pixels[static_cast<std::size_t>(y)], expected[y]);
    }

    // A pixmap built by hand, without NewImage: at 3 wide, pixel (2, 1) lands at 1 * 3 + 2 = 5.
    TPixmap wide;
    wide.width = 3;
    wide.height = 2;
    wide.pixels.assign(6, 0u);
    wide.WritePixel(2, 1, 7u);
    EXPECT_EQ(wide.pixels[5], 7u);
    EXPECT_EQ(wide.ReadPixel(2, 1), 7u);
}

TEST(Images, PixelsOutsideThePixmapAreIgnoredAndReadAsZero) {
    auto image = NewImage(2, 2);
    TPixmap& pixmap = BeginImageWrite(*image);
    // One coordinate past each of the four edges, plus one far outside. Each write must be ignored
    // and each read must return 0.
    const int outside[][2] = {{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {100, 100}};
    for (const auto& xy : outside) {
        SCOPED_TRACE(std::to_string(xy[0]) + ", " + std::to_string(xy[1]));
        pixmap.WritePixel(xy[0], xy[1], 0xFFFFFFFFu);
        EXPECT_EQ(pixmap.ReadPixel(xy[0], xy[1]), 0u);
    }
    // Checks that no ignored write landed somewhere else in the buffer, for example (2, 0)
    // wrapping into the next row.
    for (std::uint32_t p : pixmap.pixels)
        EXPECT_EQ(p, 0u);
}

// version counts closed writes. Writing pixels does not change it; each EndImageWrite adds one,
// whatever the frame.
TEST(Images, EndImageWriteRaisesTheVersion) {
    auto image = NewImage(1, 1, 2);
    const std::uint64_t start = image->version;
    BeginImageWrite(*image).WritePixel(0, 0, 1u);
    EXPECT_EQ(image->version, start); // the back end uploads once the write is closed
    EndImageWrite(*image);
    EXPECT_EQ(image->version, start + 1);
    // A write to frame 1 that changes no pixel still raises the version once it is closed.
    BeginImageWrite(*image, 1);
    EndImageWrite(*image, 1);
    EXPECT_EQ(image->version, start + 2);
}

// The handle is given in unscaled image pixels. Drawing under a scale of (100, 1.5) must leave it
// at 0.75, both on the image and in what the back end receives.
TEST(Images, HandleIsInImagePixelsAndSetOnlyByTheCall) {
    auto image = NewImage(1, 3);
    SetImageOrigin(*image, 0.0f, 0.75f);
    EXPECT_EQ(image->handleX, 0.0f);
    EXPECT_EQ(image->handleY, 0.75f);
    // The recorder and the scale are installed only around the one draw and then reset. The back
    // end and the scale are global, and the other tests expect the defaults.
    RecordingBackend recorder;
    SetDrawBackend(&recorder);
    SetDrawScale(100.0f, 1.5f);
    DrawImageFrame(*image, 10, 20);
    SetDrawScale(1.0f, 1.0f);
    SetDrawBackend(nullptr);
    // Scaling draws the image bigger but leaves its handle where it was set.
    EXPECT_EQ(image->handleY, 0.75f);
    ASSERT_EQ(recorder.calls.size(), 1u);
    // The recorded call holds a pointer to the image, so the handle it sees is the image's own.
    EXPECT_EQ(recorder.calls[0].image->handleY, 0.75f);
    EXPECT_EQ(recorder.calls[0].state.scaleX, 100.0f);
}

TEST(Images, ImageFromPixmapKeepsThePixels) {
    TPixmap pixmap;
    pixmap.width = 2;
    pixmap.height = 1;
    pixmap.pixels = {0xFF102030u, 0x80405060u};
    // Flags 0 are passed explicitly and must come back unchanged, together with the size and every
    // pixel value.
    auto image = ImageFromPixmap(pixmap, 0);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 1);
    EXPECT_EQ(image->flags, 0);
    ASSERT_EQ(image->frames.size(), 1u);
    EXPECT_EQ(image->frames[0].ReadPixel(0, 0), 0xFF102030u);
    EXPECT_EQ(image->frames[0].ReadPixel(1, 0), 0x80405060u);
}

// The pixmap claims 2 × 2 but carries one value. The new image pads it to 4 pixels with zeros and
// keeps the given value at index 0.
TEST(Images, ImageFromPixmapMakesShortPixelDataWhole) {
    TPixmap pixmap;
    pixmap.width = 2;
    pixmap.height = 2;
    pixmap.pixels = {1u};
    auto image = ImageFromPixmap(pixmap);
    ASSERT_EQ(image->frames[0].pixels.size(), 4u);
    EXPECT_EQ(image->frames[0].ReadPixel(0, 0), 1u);
    EXPECT_EQ(image->frames[0].ReadPixel(1, 1), 0u);
}

} // namespace
