// A 9-slice image, a skin part's picture cut into nine pieces, and drawing a box from it.
#pragma once

#include <array>
#include <memory>

#include "platform/gfx/graphics.h"

// A piece's source rectangle in the part's image, as the metric line gives it (not cut to the
// image: drawing reads only the part that lies inside).
struct GUI_Piece {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// Pieces numbered row by row: 0 1 2 top, 3 4 5 middle, 6 7 8 bottom.
struct GUI_Image {
    std::shared_ptr<TImage> image;
    std::array<GUI_Piece, 9> pieces{};
    bool tileSides = false;  // the four edge pieces are tiled instead of stretched
    bool tileCentre = false; // the centre piece is tiled instead of stretched

    int W(int k) const { return pieces[k].w; }
    int H(int k) const { return pieces[k].h; }
};

// A part with its optional state variants; an absent variant is a copy of the normal image.
struct GUI_StateImages {
    GUI_Image normal;
    GUI_Image over;
    GUI_Image down;
};

// With border: corners, edges and centre into the box; without: the centre piece fills it.
// Everything is cut at the current clip rectangle; the caller sets colour and alpha.
void DrawNineSlice(const GUI_Image& image, int x, int y, int w, int h, bool border);
