// The built-in 8 x 16 font as a drawable font: its glyph table laid out in one atlas image.
#include "platform/gfx/builtin_font.h"
#include "platform/gfx/glyph_font.h"

namespace {

constexpr int AtlasColumns = 16;

class BuiltinFont final : public TGlyphFont {
  public:
    BuiltinFont() {
        const int rows = (BuiltinFontGlyphCount + AtlasColumns - 1) / AtlasColumns;
        // Unfiltered: the cells are drawn pixel for pixel.
        atlas = NewImage(AtlasColumns * BuiltinFontWidth, rows * BuiltinFontHeight, 1, 0);
        TPixmap& pixmap = BeginImageWrite(*atlas);
        for (int glyph = 0; glyph < BuiltinFontGlyphCount; ++glyph) {
            const int left = glyph % AtlasColumns * BuiltinFontWidth;
            const int top = glyph / AtlasColumns * BuiltinFontHeight;
            for (int row = 0; row < BuiltinFontHeight; ++row)
                for (int column = 0; column < BuiltinFontWidth; ++column)
                    if (BuiltinFontRows[glyph][row] & (0x80 >> column))
                        pixmap.WritePixel(left + column, top + row, 0xFFFFFFFFu);
        }
        EndImageWrite(*atlas);
    }

    float TextWidth(std::string_view text) const override {
        return static_cast<float>(text.size() * BuiltinFontWidth);
    }
    float TextHeight() const override { return static_cast<float>(BuiltinFontHeight); }

    void Layout(std::string_view text, std::vector<GlyphBox>& boxes) const override {
        float x = 0.0f;
        for (unsigned char c : text) {
            const int glyph = c - BuiltinFontFirstChar;
            // The space has no pixels to draw.
            if (glyph > 0 && glyph < BuiltinFontGlyphCount) {
                boxes.push_back({x, 0.0f, BuiltinFontWidth, BuiltinFontHeight,
                                 static_cast<float>(glyph % AtlasColumns * BuiltinFontWidth),
                                 static_cast<float>(glyph / AtlasColumns * BuiltinFontHeight),
                                 BuiltinFontWidth, BuiltinFontHeight});
            }
            x += BuiltinFontWidth;
        }
    }

    const TImage& Atlas() const override { return *atlas; }

  private:
    std::shared_ptr<TImage> atlas;
};

} // namespace

const TGlyphFont& BuiltinGlyphFont() {
    static const BuiltinFont font;
    return font;
}
