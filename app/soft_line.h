// Soft-edged lines drawn by stretching and turning one cached 1 x 3 image, and a plain
// rectangle outline.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gfx/graphics.h"

// A line about 1.5 pixels thick in the current colour and alpha. Sets the line image's handle;
// leaves the drawing scale and rotation as it found them.
void DrawThickLine(float x1, float y1, float x2, float y2);
// The same line with the band's thickness set by width (1.5 draws what DrawThickLine draws).
void DrawWideLine(float x1, float y1, float x2, float y2, float width);
// Four plain lines around the rectangle, each with its end point: top, left, right, bottom.
void DrawRectOutline(float x, float y, std::int32_t w, std::int32_t h);

// The image both soft lines stretch: null until the first of them is drawn.
std::shared_ptr<TImage> LineImage();
