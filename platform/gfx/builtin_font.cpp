// The built-in 8 x 16 font as drawable fonts: its glyph table laid out in one atlas image, read
// byte by byte (printable ASCII) or as UTF-8.
#include "platform/gfx/builtin_font.h"

#include <algorithm>

#include "platform/gfx/glyph_font.h"
#include "platform/gfx/utf8_cells.h"

namespace {

constexpr int AtlasColumns = 16;
// The atlas holds the ASCII glyphs, then the glyphs beyond ASCII in the table's order.
constexpr int NoGlyph = -1;
constexpr int BlankGlyph = 0; // the space

const std::uint8_t* GlyphRows(int glyph) {
    return glyph < BuiltinFontGlyphCount
               ? BuiltinFontRows[glyph]
               : BuiltinFontExtraGlyphs[glyph - BuiltinFontGlyphCount].rows;
}

std::shared_ptr<TImage> MakeAtlas() {
    const int glyphs = BuiltinFontGlyphCount + BuiltinFontExtraCount;
    const int rows = (glyphs + AtlasColumns - 1) / AtlasColumns;
    // Unfiltered: the cells are drawn pixel for pixel.
    auto atlas = NewImage(AtlasColumns * BuiltinFontWidth, rows * BuiltinFontHeight, 1, 0);
    TPixmap& pixmap = BeginImageWrite(*atlas);
    for (int glyph = 0; glyph < glyphs; ++glyph) {
        const int left = glyph % AtlasColumns * BuiltinFontWidth;
        const int top = glyph / AtlasColumns * BuiltinFontHeight;
        const std::uint8_t* glyphRows = GlyphRows(glyph);
        for (int row = 0; row < BuiltinFontHeight; ++row)
            for (int column = 0; column < BuiltinFontWidth; ++column)
                if (glyphRows[row] & (0x80 >> column))
                    pixmap.WritePixel(left + column, top + row, 0xFFFFFFFFu);
    }
    EndImageWrite(*atlas);
    return atlas;
}

// Printable ASCII has its glyph; any other byte none.
int ByteGlyph(unsigned char c) {
    const int glyph = c - BuiltinFontFirstChar;
    return glyph >= 0 && glyph < BuiltinFontGlyphCount ? glyph : NoGlyph;
}

int ExtraGlyph(char32_t code) {
    const BuiltinGlyph* end = BuiltinFontExtraGlyphs + BuiltinFontExtraCount;
    const BuiltinGlyph* found = std::lower_bound(
        BuiltinFontExtraGlyphs, end, code,
        [](const BuiltinGlyph& glyph, char32_t wanted) { return glyph.code < wanted; });
    if (found == end || found->code != code)
        return NoGlyph;
    return BuiltinFontGlyphCount + static_cast<int>(found - BuiltinFontExtraGlyphs);
}

// Every character has a glyph: the table's, or the stand-in.
int CharacterGlyph(char32_t code) {
    const int glyph = code < 0x80 ? ByteGlyph(static_cast<unsigned char>(code)) : ExtraGlyph(code);
    return glyph != NoGlyph ? glyph : ExtraGlyph(BuiltinFontStandIn);
}

// How a font of the table reads its text: a cell per byte, or a cell per UTF-8 character.
enum class TextReading { Bytes, Utf8 };

class BuiltinFont final : public TGlyphFont {
  public:
    explicit BuiltinFont(TextReading reading) : reading(reading) {}

    float TextWidth(std::string_view text) const override {
        const std::size_t cells = reading == TextReading::Utf8 ? Utf8CellCount(text) : text.size();
        return static_cast<float>(cells * BuiltinFontWidth);
    }
    float TextHeight() const override { return static_cast<float>(BuiltinFontHeight); }

    void Layout(std::string_view text, std::vector<GlyphBox>& boxes) const override {
        float x = 0.0f;
        for (std::size_t at = 0; at < text.size(); x += BuiltinFontWidth) {
            int glyph;
            if (reading == TextReading::Utf8) {
                const Utf8Cell cell = NextUtf8Cell(text, at);
                glyph = CharacterGlyph(cell.code);
                at += cell.size;
            } else {
                glyph = ByteGlyph(static_cast<unsigned char>(text[at++]));
            }
            // The space has no pixels to draw.
            if (glyph == NoGlyph || glyph == BlankGlyph)
                continue;
            boxes.push_back({x, 0.0f, BuiltinFontWidth, BuiltinFontHeight,
                             static_cast<float>(glyph % AtlasColumns * BuiltinFontWidth),
                             static_cast<float>(glyph / AtlasColumns * BuiltinFontHeight),
                             BuiltinFontWidth, BuiltinFontHeight});
        }
    }

    const TImage& Atlas() const override {
        static const std::shared_ptr<TImage> atlas = MakeAtlas();
        return *atlas;
    }

  private:
    TextReading reading;
};

} // namespace

const TGlyphFont& BuiltinGlyphFont() {
    static const BuiltinFont font(TextReading::Bytes);
    return font;
}

std::shared_ptr<TFont> BuiltinUtf8Font() {
    static const auto font = std::make_shared<BuiltinFont>(TextReading::Utf8);
    return font;
}
