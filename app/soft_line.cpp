// Soft lines from the cached line image: the image's x axis is stretched to the line's length and
// turned onto its direction; the bilinear filtering of the three rows gives the soft edges.
#include "app/soft_line.h"

#include <cmath>

#include "app/debug_log.h"
#include "base/degrees.h"

namespace {

std::shared_ptr<TImage>& LineImageSlot() {
    static std::shared_ptr<TImage> image;
    return image;
}

// White, so that the band takes the drawing colour; the outer rows nearly transparent.
TImage& GetLineImage() {
    std::shared_ptr<TImage>& image = LineImageSlot();
    if (!image) {
        WriteDebugLog("Making line image");
        image = NewImage(1, 3, 1, IMAGE_DEFAULT);
        TPixmap& pixels = BeginImageWrite(*image, 0);
        pixels.WritePixel(0, 0, 0x10FFFFFFu);
        pixels.WritePixel(0, 1, 0xFFFFFFFFu);
        pixels.WritePixel(0, 2, 0x10FFFFFFu);
        EndImageWrite(*image, 0);
    }
    return *image;
}

// The image is drawn under a scale and rotation of its own, not combined with the ones in force,
// which are put back afterwards.
void DrawStretched(const TImage& image, float x1, float y1, float x2, float y2, float thickness) {
    float keptScaleX = 1.0f;
    float keptScaleY = 1.0f;
    GetDrawScale(keptScaleX, keptScaleY);
    const float keptRotation = GetDrawRotation();

    const float dx = x2 - x1;
    const float dy = y2 - y1;
    const double angle = ATan2Degrees(dy, dx);
    // The sum of squares is 32-bit, only its root 64-bit.
    const float length = static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));

    SetDrawScale(length, thickness);
    SetDrawRotation(static_cast<float>(angle));
    DrawImageFrame(image, x1, y1, 0);
    SetDrawScale(keptScaleX, keptScaleY);
    SetDrawRotation(keptRotation);
}

} // namespace

std::shared_ptr<TImage> LineImage() {
    return LineImageSlot();
}

void DrawThickLine(float x1, float y1, float x2, float y2) {
    TImage& image = GetLineImage();
    // A quarter of the image's height, not its middle: the band lies from -1.125 to +3.375
    // across the line.
    SetImageOrigin(image, 0.0f, 0.75f);
    DrawStretched(image, x1, y1, x2, y2, 1.5f);
}

void DrawWideLine(float x1, float y1, float x2, float y2, float width) {
    TImage& image = GetLineImage();
    SetImageOrigin(image, 0.0f, width * 0.5f);
    DrawStretched(image, x1, y1, x2, y2, width);
}

void DrawRectOutline(float x, float y, std::int32_t w, std::int32_t h) {
    const float right = x + static_cast<float>(w);
    const float bottom = y + static_cast<float>(h);
    DrawLine(x, y, right, y, true);
    DrawLine(x, y, x, bottom, true);
    DrawLine(right, y, right, bottom, true);
    DrawLine(x, bottom, right, bottom, true);
}
