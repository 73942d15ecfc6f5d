// Fonts the drawing layer can draw: each glyph is an area of one atlas image, placed relative to
// the top left of the text's first cell.
#pragma once

#include <string_view>
#include <vector>

#include "platform/gfx/graphics.h"

struct GlyphBox {
    float x, y, w, h;     // on the canvas, from the text's top left, before scale and rotation
    float sx, sy, sw, sh; // the glyph's area of the atlas, in atlas pixels
};

class TGlyphFont : public TFont {
  public:
    // The boxes of the drawn glyphs of the text; blanks and characters without a glyph take
    // their advance and give no box.
    virtual void Layout(std::string_view text, std::vector<GlyphBox>& boxes) const = 0;
    virtual const TImage& Atlas() const = 0;
};

// The built-in 8 x 16 font: every byte takes one 8-pixel cell, the printable ASCII characters
// have glyphs.
const TGlyphFont& BuiltinGlyphFont();
