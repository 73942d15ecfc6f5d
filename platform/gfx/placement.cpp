// Placement of images, text and lines on the canvas.
#include "platform/gfx/placement.h"

#include <cmath>
#include <numbers>

namespace {

// Whole quarter turns get exact values, so axis-aligned images land on exact coordinates.
void SinCosDegrees(double degrees, double& sine, double& cosine) {
    // An angle that is a whole number of quarter turns below the 1e15 bound takes the exact table.
    // Any other angle goes through sin and cos in radians.
    const double quarters = degrees / 90.0;
    if (quarters == std::floor(quarters) && std::fabs(quarters) < 1e15) {
        static constexpr double sines[4] = {0.0, 1.0, 0.0, -1.0};
        // The double fmod folds negative turns into 0 to 3. For example, -90 gives quarters -1,
        // fmod -1, plus 4 is 3, so the quadrant is 3: sine -1, cosine 0.
        const int quadrant = static_cast<int>(std::fmod(std::fmod(quarters, 4.0) + 4.0, 4.0));
        sine = sines[quadrant];
        // The cosine reads the table one quarter turn ahead, since cos θ = sin(θ + 90°).
        cosine = sines[(quadrant + 1) % 4];
        return;
    }
    const double radians = degrees * (std::numbers::pi / 180.0);
    sine = std::sin(radians);
    cosine = std::cos(radians);
}

} // namespace

ImagePlacement MakeImagePlacement(float x, float y, float sx, float sy, float degrees) {
    // The cosine 1 and sine 0 are placeholders that SinCosDegrees overwrites.
    ImagePlacement placement{x, y, sx, sy, 1.0, 0.0};
    SinCosDegrees(degrees, placement.sine, placement.cosine);
    return placement;
}

CanvasPoint PlacePoint(const ImagePlacement& p, float u, float v) {
    // The sums are done in double and rounded to float only once, for each coordinate.
    const double su = p.sx * u, sv = p.sy * v;
    return {static_cast<float>(p.x + su * p.cosine - sv * p.sine),
            static_cast<float>(p.y + su * p.sine + sv * p.cosine)};
}

std::array<CanvasPoint, 4> PlaceImageCorners(const ImagePlacement& placement, float width,
                                             float height, float handleX, float handleY) {
    // Corners are measured from the handle. A 32 x 16 image with its handle at (16, 8) gives left
    // -16, top -8, right 16, bottom 8.
    const float left = -handleX, top = -handleY;
    const float right = width - handleX, bottom = height - handleY;
    return {PlacePoint(placement, left, top), PlacePoint(placement, right, top),
            PlacePoint(placement, right, bottom), PlacePoint(placement, left, bottom)};
}

std::array<CanvasPoint, 4> LineBand(float x1, float y1, float x2, float y2, float width,
                                    bool drawLastPixel) {
    const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Unit vectors along and across the line; a point is drawn as a horizontal line.
    const double ax = length > 0.0 ? dx / length : 1.0, ay = length > 0.0 ? dy / length : 0.0;
    // The side vector is the unit direction turned a quarter, scaled to half the width, so the
    // band spans the width evenly about the line.
    const double nx = -ay * width * 0.5, ny = ax * width * 0.5;
    // From (0,0) to (3,0), length 3: start -0.5 and end 3.5 cover x 0 to 4 after the shift below.
    // Without the last pixel, end 2.5 stops at x 3.
    const double start = -0.5, end = length + (drawLastPixel ? 0.5 : -0.5);
    // Coordinates are shifted to pixel centres, so integer points fall in the middle of their
    // pixels.
    const double cx = x1 + 0.5, cy = y1 + 0.5;
    // Only a zero-length line without its last pixel reaches this point (end -0.5 equals start).
    // Four identical corners make a quad of no area.
    if (end <= start)
        return {CanvasPoint{x1, y1}, CanvasPoint{x1, y1}, CanvasPoint{x1, y1}, CanvasPoint{x1, y1}};
    auto at = [&](double along, double side) {
        return CanvasPoint{static_cast<float>(cx + ax * along + nx * side),
                           static_cast<float>(cy + ay * along + ny * side)};
    };
    return {at(start, -1.0), at(end, -1.0), at(end, 1.0), at(start, 1.0)};
}
