// Fonts made from TrueType files: FreeType renders the printable ASCII glyphs at the pixel size
// once, into one atlas image; drawing and measuring read only that atlas and the advances.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "base/console.h"
#include "platform/gfx/font_file_face.h"
#include "platform/gfx/freetype_errors.h"
#include "platform/gfx/glyph_font.h"

namespace {

constexpr int FirstChar = 32;
constexpr int LastChar = 126;
constexpr int AtlasWidth = 512;
constexpr int Padding = 1; // keeps filtered glyphs from sampling their neighbours
constexpr int SmoothStyle = 4;

struct Glyph {
    bool drawn = false;
    float advance = 0.0f;
    GlyphBox box{};
};

// The grey levels of a rendered glyph, row by row.
struct Bitmap {
    int width = 0, height = 0;
    std::vector<std::uint8_t> coverage;
};

Bitmap CopyBitmap(const FT_Bitmap& source) {
    Bitmap bitmap;
    bitmap.width = static_cast<int>(source.width);
    bitmap.height = static_cast<int>(source.rows);
    bitmap.coverage.resize(static_cast<std::size_t>(bitmap.width) * bitmap.height);
    for (int y = 0; y < bitmap.height; ++y) {
        const unsigned char* row = source.buffer + static_cast<std::ptrdiff_t>(y) * source.pitch;
        for (int x = 0; x < bitmap.width; ++x) {
            std::uint8_t value = 0;
            if (source.pixel_mode == FT_PIXEL_MODE_GRAY)
                value = static_cast<std::uint8_t>(row[x] * 255 / std::max(source.num_grays - 1, 1));
            else if (source.pixel_mode == FT_PIXEL_MODE_MONO)
                value = (row[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
            bitmap.coverage[static_cast<std::size_t>(y) * bitmap.width + x] = value;
        }
    }
    return bitmap;
}

class TrueTypeFont final : public TGlyphFont {
  public:
    float TextWidth(std::string_view text) const override {
        float width = 0.0f;
        for (unsigned char c : text)
            width += GlyphOf(c).advance;
        return width;
    }
    float TextHeight() const override { return height; }

    void Layout(std::string_view text, std::vector<GlyphBox>& boxes) const override {
        float x = 0.0f;
        for (unsigned char c : text) {
            const Glyph& glyph = GlyphOf(c);
            if (glyph.drawn) {
                GlyphBox box = glyph.box;
                box.x += x;
                boxes.push_back(box);
            }
            x += glyph.advance;
        }
    }

    const TImage& Atlas() const override { return *atlas; }

    // Renders every glyph; the reason when the face cannot draw text at that size.
    std::optional<std::string> Build(FT_Face face, int size, int style);

  private:
    // Characters without a glyph of their own take the space's advance.
    const Glyph& GlyphOf(unsigned char c) const {
        if (c < FirstChar || c > LastChar)
            return glyphs[0];
        return glyphs[c - FirstChar];
    }

    std::array<Glyph, LastChar - FirstChar + 1> glyphs;
    float height = 0.0f;
    std::shared_ptr<TImage> atlas;
};

// Why a glyph that should show ink rendered none. FreeType still opens a face whose glyph table
// runs past the end of a cut-short file: it drops the table and loads every glyph empty without
// an error, so the reason is asked of the table itself.
std::string EmptyGlyphReason(FT_Face face) {
    const char* format = FT_Get_Font_Format(face);
    if (format && std::string_view(format) == "TrueType") {
        FT_ULong length = 0;
        const FT_Error error = FT_Load_Sfnt_Table(face, TTAG_glyf, 0, nullptr, &length);
        if (error != 0)
            return "glyf: " + FreeTypeErrorText(error);
    }
    return "no outline";
}

std::string Quoted(int c) {
    return std::string{'\'', static_cast<char>(c), '\''};
}

// A face that cannot draw the program's texts must not pass for a font: every printable
// character the face maps is loaded and rendered, and the first one that fails to load, or that
// is visible ('!' to '~') yet renders no pixels, makes the whole font unusable. Characters the
// face does not map take its missing-glyph shape, as in any font, and decide nothing.
std::optional<std::string> TrueTypeFont::Build(FT_Face face, int size, int style) {
    if (const FT_Error error = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)))
        return "size " + std::to_string(size) + ": " + FreeTypeErrorText(error);
    // Whole pixels: the ascender rounded up, the descender down, so every glyph fits the cell.
    const long ascender = (face->size->metrics.ascender + 63) >> 6;
    const long descender = face->size->metrics.descender >> 6;
    height = static_cast<float>(ascender - descender);

    std::array<Bitmap, LastChar - FirstChar + 1> bitmaps;
    int penX = Padding, penY = Padding, rowHeight = 0;
    for (int c = FirstChar; c <= LastChar; ++c) {
        Glyph& glyph = glyphs[c - FirstChar];
        const bool mapped = FT_Get_Char_Index(face, static_cast<FT_ULong>(c)) != 0;
        if (const FT_Error error = FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_RENDER)) {
            if (mapped)
                return Quoted(c) + ": " + FreeTypeErrorText(error);
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        glyph.advance = static_cast<float>((slot->advance.x + 32) >> 6);
        Bitmap& bitmap = bitmaps[c - FirstChar];
        bitmap = CopyBitmap(slot->bitmap);
        if (bitmap.width == 0 || bitmap.height == 0) {
            if (mapped && c != ' ')
                return Quoted(c) + " renders nothing (" + EmptyGlyphReason(face) + ")";
            continue;
        }
        if (penX + bitmap.width + Padding > AtlasWidth) {
            penX = Padding;
            penY += rowHeight + Padding;
            rowHeight = 0;
        }
        glyph.drawn = true;
        glyph.box = {static_cast<float>(slot->bitmap_left),
                     static_cast<float>(ascender - slot->bitmap_top),
                     static_cast<float>(bitmap.width),
                     static_cast<float>(bitmap.height),
                     static_cast<float>(penX),
                     static_cast<float>(penY),
                     static_cast<float>(bitmap.width),
                     static_cast<float>(bitmap.height)};
        penX += bitmap.width + Padding;
        rowHeight = std::max(rowHeight, bitmap.height);
    }

    atlas = NewImage(AtlasWidth, penY + rowHeight + Padding, 1,
                     (style & SmoothStyle) ? IMAGE_FILTERED : 0);
    TPixmap& pixmap = BeginImageWrite(*atlas);
    for (int c = FirstChar; c <= LastChar; ++c) {
        const Glyph& glyph = glyphs[c - FirstChar];
        if (!glyph.drawn)
            continue;
        const Bitmap& bitmap = bitmaps[c - FirstChar];
        const int left = static_cast<int>(glyph.box.sx), top = static_cast<int>(glyph.box.sy);
        for (int y = 0; y < bitmap.height; ++y)
            for (int x = 0; x < bitmap.width; ++x) {
                const std::uint32_t alpha =
                    bitmap.coverage[static_cast<std::size_t>(y) * bitmap.width + x];
                // White, so that drawing tints the glyphs with the current colour.
                pixmap.WritePixel(left + x, top + y, alpha << 24 | 0x00FFFFFFu);
            }
    }
    EndImageWrite(*atlas);
    return std::nullopt;
}

FT_Library Library() {
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0)
            made = nullptr;
        return made;
    }();
    return library;
}

} // namespace

std::shared_ptr<TFont> LoadFontFile(const std::string& path, int size, int style) {
    const auto refuse = [&path](const std::string& reason) {
        PrintLine("FONT: " + path + ": " + reason);
        return nullptr;
    };
    FT_Library library = Library();
    if (!library)
        return refuse("FreeType did not start");
    if (size <= 0)
        return refuse("size " + std::to_string(size) + " is no pixel size");
    std::string reason;
    const std::unique_ptr<FontFileFace> file = FontFileFace::Open(library, path, reason);
    if (!file)
        return refuse(reason);
    try {
        auto font = std::make_shared<TrueTypeFont>();
        if (const std::optional<std::string> failure = font->Build(file->Face(), size, style))
            return refuse(*failure);
        return font;
    } catch (const std::bad_alloc&) {
        return refuse("not enough memory for the glyphs at size " + std::to_string(size));
    }
}
