// The drawing layer's front end: the global drawing state, the back end that receives the
// shapes, and the checks that keep shapes with non-finite coordinates away from it.
#include <cmath>

#include "platform/gfx/glyph_font.h"
#include "platform/gfx/graphics.h"

namespace {

// The one drawing state every setter and getter here works on; each draw call hands it to the back
// end as it stands at that call, so a shape takes the colour, alpha, blend, clip and transform
// current when it was submitted.
DrawState state;
// Null until SetDrawBackend; while it is null, every draw, clear and flip call returns without
// doing anything. Only the pointer is stored here; nothing in this file deletes it.
DrawBackend* backend = nullptr;

bool Finite(float v) {
    return std::isfinite(v);
}

// Checks each argument left to right and stops at the first non-finite one: Finite(1.0f, NAN,
// 2.0f) is false after two checks.
template <typename... T> bool Finite(float v, T... rest) {
    return Finite(v) && Finite(rest...);
}

// Images and text pass through the global scale and rotation, so those must be finite too.
bool TransformFinite() {
    return Finite(state.scaleX, state.scaleY, state.rotation);
}

// An image with three frames accepts frames 0, 1 and 2; a negative or larger index is refused
// here, before the back end indexes the frame list.
bool FrameExists(const TImage& image, int frame) {
    return frame >= 0 && static_cast<std::size_t>(frame) < image.frames.size();
}

// With no font set, text is measured with the built-in byte-reading font.
const TFont& CurrentFont() {
    if (state.font)
        return *state.font;
    return BuiltinGlyphFont();
}

} // namespace

void SetDrawColour(int r, int g, int b) {
    state.r = r;
    state.g = g;
    state.b = b;
}

void GetDrawColour(int& r, int& g, int& b) {
    r = state.r;
    g = state.g;
    b = state.b;
}

void SetDrawAlpha(float alpha) {
    state.alpha = alpha;
}
float GetDrawAlpha() {
    return state.alpha;
}
void SetLineWidth(float width) {
    state.lineWidth = width;
}
float GetLineWidth() {
    return state.lineWidth;
}

void SetDrawScale(float sx, float sy) {
    state.scaleX = sx;
    state.scaleY = sy;
}

void GetDrawScale(float& sx, float& sy) {
    sx = state.scaleX;
    sy = state.scaleY;
}

void SetDrawRotation(float degrees) {
    state.rotation = degrees;
}
float GetDrawRotation() {
    return state.rotation;
}
void SetBlendMode(int mode) {
    state.blend = mode;
}
int GetBlendMode() {
    return state.blend;
}

void SetClipRect(float x, float y, float w, float h) {
    state.clipX = x;
    state.clipY = y;
    state.clipW = w;
    state.clipH = h;
}

void GetClipRect(float& x, float& y, float& w, float& h) {
    x = state.clipX;
    y = state.clipY;
    w = state.clipW;
    h = state.clipH;
}

const DrawState& CurrentDrawState() {
    return state;
}
// Replaces every field at once, the font and the clip rectangle included.
void SetDrawState(const DrawState& s) {
    state = s;
}

void SetImageFont(std::shared_ptr<TFont> font) {
    state.font = std::move(font);
}
std::shared_ptr<TFont> GetImageFont() {
    return state.font;
}
float TextWidth(std::string_view text) {
    return CurrentFont().TextWidth(text);
}
// The text is ignored: the height is the font's single line height, whatever the text holds.
float TextHeight(std::string_view) {
    return CurrentFont().TextHeight();
}

void SetDrawBackend(DrawBackend* b) {
    backend = b;
}
DrawBackend* GetDrawBackend() {
    return backend;
}

// Lines and rectangles do not pass through the global scale and rotation, so only their own
// coordinates are checked; a shape with a non-finite one is dropped without a message.
void DrawLine(float x1, float y1, float x2, float y2, bool drawLastPixel) {
    if (backend && Finite(x1, y1, x2, y2))
        backend->Line(state, x1, y1, x2, y2, drawLastPixel);
}

void DrawRect(float x, float y, float w, float h) {
    if (backend && Finite(x, y, w, h))
        backend->Rect(state, x, y, w, h);
}

void DrawText(std::string_view text, float x, float y) {
    if (backend && Finite(x, y) && TransformFinite())
        backend->Text(state, text, x, y);
}

// The handle offsets the image's corners before it is placed, so it must be finite as well as the
// position.
void DrawImageFrame(const TImage& image, float x, float y, int frame) {
    if (backend && FrameExists(image, frame) && Finite(x, y, image.handleX, image.handleY) &&
        TransformFinite())
        backend->Image(state, image, frame, x, y);
}

// The area goes straight to the given rectangle without the global transform, so only the
// coordinates are checked, not scale and rotation.
void DrawImageArea(const TImage& image, float x, float y, float w, float h, float sx, float sy,
                   float sw, float sh, int frame) {
    if (backend && FrameExists(image, frame) && Finite(x, y, w, h, sx, sy, sw, sh))
        backend->ImageArea(state, image, frame, x, y, w, h, sx, sy, sw, sh);
}

void ClearScreen() {
    if (backend)
        backend->Clear();
}

void FlipBuffers(int sync) {
    if (backend)
        backend->Flip(sync);
}
