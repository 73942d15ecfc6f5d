// The 2D drawing layer: window, virtual resolution, global drawing state, lines, rectangles,
// text, images under a global scale and rotation, clear and flip. The state and the checks live
// here; a back end (OpenGL, or a recorder in tests) receives each shape with the state in force.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Captions the window and every message box.
inline std::string WindowTitle;

// Pixels of one image frame, 32-bit ARGB (alpha in the top byte), row by row.
struct TPixmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    void WritePixel(int x, int y, std::uint32_t argb);
    std::uint32_t ReadPixel(int x, int y) const;
};

enum ImageFlags : int {
    IMAGE_FILTERED = 1, // bilinear filtering when drawn scaled
    IMAGE_DEFAULT = IMAGE_FILTERED,
};

class TImage {
  public:
    int width = 0;
    int height = 0;
    int flags = IMAGE_DEFAULT;
    float handleX = 0.0f; // the handle, in image pixels before scaling
    float handleY = 0.0f;
    std::vector<TPixmap> frames;
    // Raised by EndImageWrite, so a back end knows to upload the pixels again.
    std::uint64_t version = 0;
    // Back-end data (a texture), owned by the back end; a back end drawing a const image may
    // still attach it.
    mutable std::shared_ptr<void> backendData;
};

std::shared_ptr<TImage> NewImage(int width, int height, int frames = 1, int flags = IMAGE_DEFAULT);
std::shared_ptr<TImage> ImageFromPixmap(TPixmap pixmap, int flags = IMAGE_DEFAULT);
TPixmap& BeginImageWrite(TImage& image, int frame = 0);
void EndImageWrite(TImage& image, int frame = 0);
void SetImageOrigin(TImage& image, float x, float y);

// A font made from a TrueType file, or the built-in 8 x 16 font.
class TFont {
  public:
    virtual ~TFont() = default;
    virtual float TextWidth(std::string_view text) const = 0;
    virtual float TextHeight() const = 0;
};
// Null, with a console line naming the file and FreeType's reason, when the file cannot be read
// or a printable character that it maps cannot be rendered. style flag 4: smooth (filtered) glyphs.
std::shared_ptr<TFont> LoadFontFile(const std::string& path, int size, int style);
// Null selects the built-in 8 x 16 font.
void SetImageFont(std::shared_ptr<TFont> font);
std::shared_ptr<TFont> GetImageFont();
float TextWidth(std::string_view text);
float TextHeight(std::string_view text);

// Blend modes: alpha blending (source times its alpha plus destination times one minus it), and
// solid, which replaces what is under the shape; every mode but alpha blending draws solid.
inline constexpr int BlendSolid = 0;
inline constexpr int BlendAlpha = 3;

// The drawing state every shape is drawn with.
struct DrawState {
    int r = 255, g = 255, b = 255;
    float alpha = 1.0f;
    float lineWidth = 1.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
    float rotation = 0.0f; // degrees, clockwise on the screen
    int blend = BlendAlpha;
    std::shared_ptr<TFont> font; // null: the built-in font
    // Clip rectangle in virtual coordinates; w < 0 means the whole canvas.
    float clipX = 0.0f, clipY = 0.0f, clipW = -1.0f, clipH = -1.0f;
};

void SetDrawColour(int r, int g, int b);
void GetDrawColour(int& r, int& g, int& b);
void SetDrawAlpha(float alpha);
float GetDrawAlpha();
void SetLineWidth(float width);
float GetLineWidth();
void SetDrawScale(float sx, float sy);
void GetDrawScale(float& sx, float& sy);
void SetDrawRotation(float degrees);
float GetDrawRotation();
// BlendAlpha, or any other mode, which draws solid.
void SetBlendMode(int mode);
int GetBlendMode();
// Shapes outside the rectangle are cut; w < 0 clears the clip.
void SetClipRect(float x, float y, float w, float h);
void GetClipRect(float& x, float& y, float& w, float& h);
const DrawState& CurrentDrawState();
void SetDrawState(const DrawState& state);

// Shapes. A shape with a non-finite coordinate is dropped. Images and text follow the global
// scale and rotation; lines and rectangles are drawn as given.
void DrawLine(float x1, float y1, float x2, float y2, bool drawLastPixel = true);
void DrawRect(float x, float y, float w, float h);
// Text with the top left of its first cell at (x, y), in the current font.
void DrawText(std::string_view text, float x, float y);
// Frame of an image at (x, y): handle, global scale and rotation, tinted by colour and alpha.
void DrawImageFrame(const TImage& image, float x, float y, int frame = 0);
// The source rectangle (sx, sy, sw, sh) of a frame stretched onto (x, y, w, h), tinted by colour
// and alpha; handle, scale and rotation do not apply.
void DrawImageArea(const TImage& image, float x, float y, float w, float h, float sx, float sy,
                   float sw, float sh, int frame = 0);

// What a back end receives.
class DrawBackend {
  public:
    virtual ~DrawBackend() = default;
    virtual void Line(const DrawState& s, float x1, float y1, float x2, float y2,
                      bool drawLastPixel) = 0;
    virtual void Rect(const DrawState& s, float x, float y, float w, float h) = 0;
    virtual void Text(const DrawState& s, std::string_view text, float x, float y) = 0;
    virtual void Image(const DrawState& s, const TImage& image, int frame, float x, float y) = 0;
    virtual void ImageArea(const DrawState& s, const TImage& image, int frame, float x, float y,
                           float w, float h, float sx, float sy, float sw, float sh) = 0;
    virtual void Clear() = 0;
    virtual void Flip(int sync) = 0;
};
// Null discards every shape (the state is still kept).
void SetDrawBackend(DrawBackend* backend);
DrawBackend* GetDrawBackend();

// Window.
int DesktopWidth();
int DesktopHeight();
// depth 0: windowed, fixed size, title WindowTitle; x, y -1 centre it. Opening a window closes an
// open one first. Returns false (with a console line) when no window can be opened.
bool OpenGraphics(int width, int height, int depth = 0, int hertz = 60, int flags = 0, int x = -1,
                  int y = -1);
void CloseGraphics();
void SetLogicalResolution(float width, float height);
float LogicalWidth();
float LogicalHeight();
// Maps a window pixel position to virtual coordinates.
void WindowToLogical(float wx, float wy, float& lx, float& ly);
// Sets the window's icon from the program's compiled-in images.
void SetProgramIcon();
void FlipBuffers(int sync = 0);
void ClearScreen();
