// A back end that keeps every shape it is given, with the state it was drawn with; tests use it
// to check what a routine draws without a window.
#pragma once

#include "platform/gfx/graphics.h"

class RecordingBackend : public DrawBackend {
  public:
    enum class Kind { Line, Rect, Text, Image, ImageArea, Clear, Flip };
    struct Call {
        Kind kind;
        DrawState state;
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0; // line ends; rect/area x, y, w, h; image x, y
        bool drawLastPixel = false;
        std::string text;
        const TImage* image = nullptr;
        int frame = 0;
        float sx = 0, sy = 0, sw = 0, sh = 0; // source rectangle of an image area
    };
    std::vector<Call> calls;

    void Line(const DrawState& s, float x1, float y1, float x2, float y2,
              bool drawLastPixel) override;
    void Rect(const DrawState& s, float x, float y, float w, float h) override;
    void Text(const DrawState& s, std::string_view text, float x, float y) override;
    void Image(const DrawState& s, const TImage& image, int frame, float x, float y) override;
    void ImageArea(const DrawState& s, const TImage& image, int frame, float x, float y, float w,
                   float h, float sx, float sy, float sw, float sh) override;
    void Clear() override;
    void Flip(int sync) override;
};
