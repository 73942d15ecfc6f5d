// Images made in memory: pixmaps with pixel access, frames, the handle and the version that tells
// a back end to upload the pixels again.
#include <algorithm>

#include "platform/gfx/graphics.h"

// Positions outside the pixmap are dropped without effect. The row-major index y * width + x is
// widened to size_t before multiplying, so a large image does not overflow int.
void TPixmap::WritePixel(int x, int y, std::uint32_t argb) {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    pixels[static_cast<std::size_t>(y) * width + x] = argb;
}

// Positions outside the pixmap read as 0, which in ARGB is fully transparent black.
std::uint32_t TPixmap::ReadPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    return pixels[static_cast<std::size_t>(y) * width + x];
}

std::shared_ptr<TImage> NewImage(int width, int height, int frames, int flags) {
    auto image = std::make_shared<TImage>();
    // Negative sizes clamp to zero, which gives an image whose frames hold no pixels.
    image->width = std::max(width, 0);
    image->height = std::max(height, 0);
    image->flags = flags;
    TPixmap blank;
    blank.width = image->width;
    blank.height = image->height;
    blank.pixels.assign(static_cast<std::size_t>(blank.width) * blank.height, 0u);
    // Every frame starts as a copy of the same transparent blank. A frame count of zero or less
    // still gives one frame.
    image->frames.assign(static_cast<std::size_t>(std::max(frames, 1)), blank);
    return image;
}

std::shared_ptr<TImage> ImageFromPixmap(TPixmap pixmap, int flags) {
    auto image = std::make_shared<TImage>();
    pixmap.width = std::max(pixmap.width, 0);
    pixmap.height = std::max(pixmap.height, 0);
    // The pixel vector is fitted to width * height: surplus pixels are cut off and missing ones
    // are filled with 0.
    pixmap.pixels.resize(static_cast<std::size_t>(pixmap.width) * pixmap.height, 0u);
    image->width = pixmap.width;
    image->height = pixmap.height;
    image->flags = flags;
    image->frames.push_back(std::move(pixmap));
    return image;
}

TPixmap& BeginImageWrite(TImage& image, int frame) {
    // at() throws std::out_of_range for a frame index that does not exist.
    return image.frames.at(static_cast<std::size_t>(frame));
}

void EndImageWrite(TImage& image, int frame) {
    (void)image.frames.at(static_cast<std::size_t>(frame));
    // The frame index is checked just above, so a bad frame throws before the version changes.
    // Each successful call raises the version by one, whichever frame was written.
    ++image.version;
}

void SetImageOrigin(TImage& image, float x, float y) {
    image.handleX = x;
    image.handleY = y;
}
