// Drawing a box from a 9-slice image: corners at their own size, edges and centre stretched or
// tiled into their areas, nothing read outside the image or drawn outside the clip rectangle.
#include "platform/gui/gui_image.h"

#include <algorithm>
#include <cstdint>

namespace {

// Skin numbers may be anything a 32-bit field holds, so box geometry is worked out in 64 bits.
using i64 = std::int64_t;

struct Area {
    i64 x, y, w, h;
};

// The source rectangle stretched onto the destination; only the part of the source inside the
// image is read, and it lands where it would have landed uncut.
void DrawSource(const TImage& image, const Area& dst, i64 sx, i64 sy, i64 sw, i64 sh) {
    if (sw <= 0 || sh <= 0 || dst.w <= 0 || dst.h <= 0) {
        return;
    }
    const i64 x0 = std::max<i64>(sx, 0);
    const i64 y0 = std::max<i64>(sy, 0);
    const i64 x1 = std::min<i64>(sx + sw, image.width);
    const i64 y1 = std::min<i64>(sy + sh, image.height);
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    const double kx = static_cast<double>(dst.w) / static_cast<double>(sw);
    const double ky = static_cast<double>(dst.h) / static_cast<double>(sh);
    DrawImageArea(image, static_cast<float>(static_cast<double>(dst.x) + (x0 - sx) * kx),
                  static_cast<float>(static_cast<double>(dst.y) + (y0 - sy) * ky),
                  static_cast<float>((x1 - x0) * kx), static_cast<float>((y1 - y0) * ky),
                  static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                  static_cast<float>(y1 - y0));
}

// The clip rectangle as whole pixels, or empty when none is set.
bool ClipBounds(Area& clip) {
    float cx, cy, cw, ch;
    GetClipRect(cx, cy, cw, ch);
    if (cw < 0.0f) {
        return false;
    }
    clip = {static_cast<i64>(cx), static_cast<i64>(cy), static_cast<i64>(cw) + 2,
            static_cast<i64>(ch) + 2};
    return true;
}

// First tile start at or before `from` on the grid origin + k * step, k >= 0.
i64 FirstTile(i64 origin, i64 step, i64 from) {
    if (from <= origin) {
        return origin;
    }
    return origin + (from - origin) / step * step;
}

void FillArea(const TImage& image, const GUI_Piece& piece, const Area& area, bool tiled) {
    if (area.w <= 0 || area.h <= 0 || piece.w <= 0 || piece.h <= 0) {
        return;
    }
    if (!tiled) {
        DrawSource(image, area, piece.x, piece.y, piece.w, piece.h);
        return;
    }
    // Copies outside the clip rectangle would be cut away whole, so the loops skip them.
    i64 right = area.x + area.w;
    i64 bottom = area.y + area.h;
    i64 startX = area.x;
    i64 startY = area.y;
    Area clip;
    if (ClipBounds(clip)) {
        startX = FirstTile(area.x, piece.w, clip.x);
        startY = FirstTile(area.y, piece.h, clip.y);
        right = std::min(right, clip.x + clip.w);
        bottom = std::min(bottom, clip.y + clip.h);
    }
    const i64 areaRight = area.x + area.w;
    const i64 areaBottom = area.y + area.h;
    for (i64 ty = startY; ty < bottom; ty += piece.h) {
        const i64 th = std::min<i64>(piece.h, areaBottom - ty);
        for (i64 tx = startX; tx < right; tx += piece.w) {
            const i64 tw = std::min<i64>(piece.w, areaRight - tx);
            DrawSource(image, {tx, ty, tw, th}, piece.x, piece.y, tw, th);
        }
    }
}

} // namespace

void DrawNineSlice(const GUI_Image& image, int x, int y, int w, int h, bool border) {
    if (!image.image) {
        return;
    }
    const TImage& img = *image.image;
    const auto& p = image.pieces;
    if (!border) {
        FillArea(img, p[4], {x, y, w, h}, image.tileCentre);
        return;
    }
    const i64 X = x, Y = y, W = w, H = h;
    auto pw = [&](int k) { return static_cast<i64>(p[k].w); };
    auto ph = [&](int k) { return static_cast<i64>(p[k].h); };
    // Corners at their own size: top-left, top-right, bottom-left, bottom-right.
    FillArea(img, p[0], {X, Y, pw(0), ph(0)}, false);
    FillArea(img, p[2], {X + W - pw(2), Y, pw(2), ph(2)}, false);
    FillArea(img, p[6], {X, Y + H - ph(6), pw(6), ph(6)}, false);
    FillArea(img, p[8], {X + W - pw(8), Y + H - ph(8), pw(8), ph(8)}, false);
    // Edges: top, bottom, left, right.
    FillArea(img, p[1], {X + pw(0), Y, W - pw(0) - pw(2), ph(1)}, image.tileSides);
    FillArea(img, p[7], {X + pw(6), Y + H - ph(7), W - pw(6) - pw(8), ph(7)}, image.tileSides);
    FillArea(img, p[3], {X, Y + ph(0), pw(3), H - ph(0) - ph(6)}, image.tileSides);
    FillArea(img, p[5], {X + W - pw(5), Y + ph(2), pw(5), H - ph(2) - ph(8)}, image.tileSides);
    // Centre.
    FillArea(img, p[4], {X + pw(3), Y + ph(1), W - pw(3) - pw(5), H - ph(1) - ph(7)},
             image.tileCentre);
}
