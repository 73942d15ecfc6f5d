// Where drawn shapes land on the canvas: images and text under the global scale and rotation,
// and the band that a line of some width covers. Pure functions, shared by the OpenGL back end
// and the tests.
#pragma once

#include <array>

struct CanvasPoint {
    float x, y;
};

// An image's frame of reference on the canvas: the handle at (x, y), scaled by (sx, sy) and
// turned by the rotation (degrees, positive clockwise on the screen, y pointing down).
struct ImagePlacement {
    double x, y, sx, sy, cosine, sine;
};

ImagePlacement MakeImagePlacement(float x, float y, float sx, float sy, float degrees);

// The point (u, v) of the image, in image pixels measured from the handle, lands at
// (x + sx·u·cos θ − sy·v·sin θ, y + sx·u·sin θ + sy·v·cos θ).
CanvasPoint PlacePoint(const ImagePlacement& placement, float u, float v);

// The corners of a width by height image whose handle is (handleX, handleY): its top left, top
// right, bottom right and bottom left.
std::array<CanvasPoint, 4> PlaceImageCorners(const ImagePlacement& placement, float width,
                                             float height, float handleX, float handleY);

// The band a line covers: the pixel centres of its two points joined, width wide, reaching half a
// pixel past the first point and, when the last pixel is drawn, half a pixel past the second,
// otherwise stopping half a pixel short of it. Corners in drawing order around the band. A line
// of zero length covers its one pixel, or nothing without the last pixel.
std::array<CanvasPoint, 4> LineBand(float x1, float y1, float x2, float y2, float width,
                                    bool drawLastPixel);
