// The OpenGL back end: shapes become textured, coloured triangles in one vertex buffer per
// flush; fixed-function pipeline of the compatibility profile.
#include "platform/gfx/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "base/console.h"
#include "platform/gfx/placement.h"

namespace {

// Buffer-object entry points, loaded through SDL when a renderer is constructed and shared by all
// renderers; the constructor stops setting up if any of them is missing.
PFNGLGENBUFFERSPROC genBuffers = nullptr;
PFNGLDELETEBUFFERSPROC deleteBuffers = nullptr;
PFNGLBINDBUFFERPROC bindBuffer = nullptr;
PFNGLBUFFERDATAPROC bufferData = nullptr;

// The context of the renderer in use (0: none). Textures remember the context they were made
// in; those of a context already destroyed are gone with it and are never deleted again.
std::uint64_t activeContext = 0;
// Counts renderers ever made; each takes the next value, starting at 1, so 0 never names a
// context.
std::uint64_t contextsMade = 0;
// Textures whose images died, deleted at the second flip after their death: commands still
// queued may draw with them, and so may the kept shapes of the last shown frame. Never
// destroyed: images held by globals may die after them at exit.
std::vector<GLuint>& texturesToDelete = *new std::vector<GLuint>;   // died since the last flip
// A texture that dies in frame N is listed in texturesToDelete. The flip ending frame N moves it
// here, and the flip after that deletes it. By then no queued command or kept shape uses it.
std::vector<GLuint>& texturesDiedBefore = *new std::vector<GLuint>; // died before it

// The textures of one image, one per frame, as uploaded for one version of its pixels.
struct TextureSet {
    // Compared with the renderer's own id in TextureOf; a set made under another context is
    // rebuilt.
    std::uint64_t context = 0;
    std::uint64_t version = 0;
    int flags = 0;
    std::vector<GLuint> textures;

    // Runs when the last owner lets go: the image dies, or TextureOf replaces the set. Only
    // textures of the live context are queued, because those of a destroyed context went with it.
    ~TextureSet() {
        if (context == activeContext)
            texturesToDelete.insert(texturesToDelete.end(), textures.begin(), textures.end());
    }
};

// Clears the list as well, so the same names are never deleted twice.
void DeleteTextures(std::vector<GLuint>& textures) {
    if (!textures.empty())
        glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
    textures.clear();
}

// Saves and restores the 2D texture binding and the unpack alignment, so making a texture
// mid-frame leaves the caller's OpenGL state as it was.
GLuint MakeTexture(int width, int height, const std::uint32_t* argb, bool filtered) {
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const GLint filter = filtered ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows of 32-bit pixels always start on a 4-byte boundary, whatever the width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // 32-bit ARGB words read as BGRA bytes in reverse order: the pixels go up unconverted.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 argb);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    return texture;
}

// Out-of-range components are clamped: 300 gives 255, -5 gives 0.
std::uint8_t ColourByte(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

// For example, 0.5 gives lround(127.5) = 128, 2.0 is capped to 255, and 0, negatives and NaN give
// 0.
std::uint8_t AlphaByte(float alpha) {
    if (!(alpha > 0.0f)) // also NaN
        return 0;
    return static_cast<std::uint8_t>(std::lround(std::min(alpha, 1.0f) * 255.0f));
}

#ifndef NDEBUG
// glGetError reports one recorded error per call, so it is read until it reports none.
void CheckGlErrors(const char* where) {
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
        PrintLine("GRAPHICS: OpenGL error " + std::to_string(error) + " in " + where);
}
#else
void CheckGlErrors(const char*) {}
#endif

} // namespace

// The id is taken before anything can fail, so every renderer, even one that could not set up, has
// its own id.
GlRenderer::GlRenderer(SDL_Window* w) : window(w), context(++contextsMade) {
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    genBuffers = reinterpret_cast<PFNGLGENBUFFERSPROC>(SDL_GL_GetProcAddress("glGenBuffers"));
    deleteBuffers =
        reinterpret_cast<PFNGLDELETEBUFFERSPROC>(SDL_GL_GetProcAddress("glDeleteBuffers"));
    bindBuffer = reinterpret_cast<PFNGLBINDBUFFERPROC>(SDL_GL_GetProcAddress("glBindBuffer"));
    bufferData = reinterpret_cast<PFNGLBUFFERDATAPROC>(SDL_GL_GetProcAddress("glBufferData"));
    // Without the buffer functions, the renderer keeps vbo at 0, makes no white texture and does
    // not become the active context.
    if (!genBuffers || !deleteBuffers || !bindBuffer || !bufferData)
        return;
    activeContext = context;
    genBuffers(1, &vbo);
    const std::uint32_t pixel = 0xFFFFFFFFu;
    white = MakeTexture(1, 1, &pixel, false);
    CheckGlErrors("setup");
}

// GL objects exist only if setup got as far as the vertex buffer. Clearing activeContext
// afterwards stops later texture-set destructors from queueing names of this dead context.
GlRenderer::~GlRenderer() {
    if (vbo != 0) {
        deleteBuffers(1, &vbo);
        glDeleteTextures(1, &white);
        DeleteTextures(texturesToDelete);
        DeleteTextures(texturesDiedBefore);
    }
    if (activeContext == context)
        activeContext = 0;
}

// Only this back end attaches data to images, so what an image holds is a texture set.
GLuint GlRenderer::TextureOf(const TImage& image, int frame) {
    auto set = std::static_pointer_cast<TextureSet>(image.backendData);
    // The set is rebuilt when it is missing, made under another context, or the pixels' version,
    // the flags (filtering) or the frame count changed. For example, writing an image's pixels
    // bumps its version, and its next draw uploads them again.
    if (!set || set->context != context || set->version != image.version ||
        set->flags != image.flags || set->textures.size() != image.frames.size()) {
        // The textures replaced here are deleted at the second flip from now, as those of a
        // dead image are, so commands already queued and the kept shapes of the frame under
        // way, once shown, still draw the old pixels.
        auto made = std::make_shared<TextureSet>();
        made->context = context;
        made->version = image.version;
        made->flags = image.flags;
        // The product is taken in size_t so a large width times height does not overflow int.
        const std::size_t size = static_cast<std::size_t>(image.width) * image.height;
        for (const TPixmap& pixmap : image.frames) {
            // A pixmap whose size was changed by hand is shown blank rather than overread.
            const bool whole = pixmap.width == image.width && pixmap.height == image.height &&
                               pixmap.pixels.size() == size;
            // Only a mismatched pixmap needs the zero-filled buffer; for a whole one this vector
            // stays empty.
            const std::vector<std::uint32_t> blank(whole ? 0 : size, 0u);
            made->textures.push_back(MakeTexture(image.width, image.height,
                                                 whole ? pixmap.pixels.data() : blank.data(),
                                                 (image.flags & IMAGE_FILTERED) != 0));
        }
        // Storing the new set drops the image's old one, and that set's destructor queues the old
        // textures for delayed deletion.
        image.backendData = made;
        set = std::move(made);
    }
    return set->textures[static_cast<std::size_t>(frame)];
}

// A negative clip width or any non-finite clip value means no scissor. Otherwise, with a logical
// size of 640x480 and a drawable of 1280x960, a clip of (10, 20, 100, 50) gives left 20, right
// 220, top 40 and bottom 140. That becomes scissor x 20, y 960 - 140 = 820, w 200, h 100.
GlRenderer::Scissor GlRenderer::ScissorOf(const DrawState& s) const {
    Scissor scissor;
    if (s.clipW < 0.0f || !std::isfinite(s.clipX) || !std::isfinite(s.clipY) ||
        !std::isfinite(s.clipW) || !std::isfinite(s.clipH))
        return scissor;
    const double kx = drawableWidth / static_cast<double>(LogicalWidth());
    const double ky = drawableHeight / static_cast<double>(LogicalHeight());
    // Rounds to the nearest pixel and clamps to 0..limit, so a clip reaching past the drawable is
    // cut at its edge.
    auto edge = [](double v, int limit) {
        return static_cast<GLint>(std::clamp(std::lround(v), 0L, static_cast<long>(limit)));
    };
    const GLint left = edge(s.clipX * kx, drawableWidth);
    const GLint right = edge((s.clipX + s.clipW) * kx, drawableWidth);
    const GLint top = edge(s.clipY * ky, drawableHeight);
    // A negative height counts as 0, giving an empty scissor that draws nothing.
    const GLint bottom = edge((s.clipY + std::max(s.clipH, 0.0f)) * ky, drawableHeight);
    scissor.on = true;
    scissor.x = left;
    scissor.y = drawableHeight - bottom; // OpenGL counts rows from the bottom
    scissor.w = std::max(right - left, 0);
    scissor.h = std::max(bottom - top, 0);
    return scissor;
}

// Consecutive quads with the same texture, blend and scissor share one command and so one
// glDrawArrays call; any change starts a new command at the current vertex count.
void GlRenderer::Quad(const DrawState& s, GLuint texture, const Corner (&corners)[4]) {
    const bool blend = s.blend == BlendAlpha;
    const Scissor scissor = ScissorOf(s);
    if (commands.empty() || commands.back().texture != texture || commands.back().blend != blend ||
        !(commands.back().scissor == scissor)) {
        commands.push_back({texture, blend, scissor, static_cast<GLint>(vertices.size()), 0});
    }
    const float kx = drawableWidth / LogicalWidth(), ky = drawableHeight / LogicalHeight();
    const std::uint8_t r = ColourByte(s.r), g = ColourByte(s.g), b = ColourByte(s.b);
    const std::uint8_t a = AlphaByte(s.alpha);
    // Two triangles, corners 0-1-2 and 0-2-3, cover the quad, so six vertices are added per shape.
    for (int index : {0, 1, 2, 0, 2, 3}) {
        const Corner& c = corners[index];
        vertices.push_back({c.x * kx, c.y * ky, c.u, c.v, {r, g, b, a}});
    }
    commands.back().count += 6;
}

void GlRenderer::Line(const DrawState& s, float x1, float y1, float x2, float y2,
                      bool drawLastPixel) {
    const auto band = LineBand(x1, y1, x2, y2, s.lineWidth, drawLastPixel);
    // Texture coordinate 0.5 samples the middle of the 1x1 white texture, so lines and rectangles
    // take only the vertex colour.
    const Corner corners[4] = {{band[0].x, band[0].y, 0.5f, 0.5f},
                               {band[1].x, band[1].y, 0.5f, 0.5f},
                               {band[2].x, band[2].y, 0.5f, 0.5f},
                               {band[3].x, band[3].y, 0.5f, 0.5f}};
    Quad(s, white, corners);
}

void GlRenderer::Rect(const DrawState& s, float x, float y, float w, float h) {
    const Corner corners[4] = {{x, y, 0.5f, 0.5f},
                               {x + w, y, 0.5f, 0.5f},
                               {x + w, y + h, 0.5f, 0.5f},
                               {x, y + h, 0.5f, 0.5f}};
    Quad(s, white, corners);
}

void GlRenderer::Text(const DrawState& s, std::string_view text, float x, float y) {
    // Only glyph fonts have an atlas to draw from; any other font is drawn with the built-in one.
    const auto* font = dynamic_cast<const TGlyphFont*>(s.font.get());
    if (!font)
        font = &BuiltinGlyphFont();
    const TImage& atlas = font->Atlas();
    if (atlas.width <= 0 || atlas.height <= 0)
        return;
    const GLuint texture = TextureOf(atlas, 0);
    const ImagePlacement placement = MakeImagePlacement(x, y, s.scaleX, s.scaleY, s.rotation);
    // Atlas pixels become texture coordinates: in an atlas 128 pixels wide, a glyph cell starting
    // at x = 8 has u0 = 8 / 128 = 0.0625.
    const float du = 1.0f / atlas.width, dv = 1.0f / atlas.height;
    // Layout appends, so the reused member list is emptied first.
    glyphs.clear();
    font->Layout(text, glyphs);
    for (const GlyphBox& box : glyphs) {
        const CanvasPoint p0 = PlacePoint(placement, box.x, box.y);
        const CanvasPoint p1 = PlacePoint(placement, box.x + box.w, box.y);
        const CanvasPoint p2 = PlacePoint(placement, box.x + box.w, box.y + box.h);
        const CanvasPoint p3 = PlacePoint(placement, box.x, box.y + box.h);
        const float u0 = box.sx * du, v0 = box.sy * dv;
        const float u1 = (box.sx + box.sw) * du, v1 = (box.sy + box.sh) * dv;
        const Corner corners[4] = {
            {p0.x, p0.y, u0, v0}, {p1.x, p1.y, u1, v0}, {p2.x, p2.y, u1, v1}, {p3.x, p3.y, u0, v1}};
        Quad(s, texture, corners);
    }
}

void GlRenderer::Image(const DrawState& s, const TImage& image, int frame, float x, float y) {
    if (image.width <= 0 || image.height <= 0)
        return;
    const GLuint texture = TextureOf(image, frame);
    const ImagePlacement placement = MakeImagePlacement(x, y, s.scaleX, s.scaleY, s.rotation);
    const auto p =
        PlaceImageCorners(placement, static_cast<float>(image.width),
                          static_cast<float>(image.height), image.handleX, image.handleY);
    const Corner corners[4] = {{p[0].x, p[0].y, 0.0f, 0.0f},
                               {p[1].x, p[1].y, 1.0f, 0.0f},
                               {p[2].x, p[2].y, 1.0f, 1.0f},
                               {p[3].x, p[3].y, 0.0f, 1.0f}};
    Quad(s, texture, corners);
}

// Source coordinates are in image pixels. The destination rectangle is used as given, without the
// global scale, rotation or the image's handle.
void GlRenderer::ImageArea(const DrawState& s, const TImage& image, int frame, float x, float y,
                           float w, float h, float sx, float sy, float sw, float sh) {
    if (image.width <= 0 || image.height <= 0)
        return;
    const GLuint texture = TextureOf(image, frame);
    const float du = 1.0f / image.width, dv = 1.0f / image.height;
    const float u0 = sx * du, v0 = sy * dv, u1 = (sx + sw) * du, v1 = (sy + sh) * dv;
    const Corner corners[4] = {
        {x, y, u0, v0}, {x + w, y, u1, v0}, {x + w, y + h, u1, v1}, {x, y + h, u0, v1}};
    Quad(s, texture, corners);
}

// Sends all queued shapes, then moves them into the frame's kept shapes, which ReadShownPixels
// redraws once the frame is shown.
void GlRenderer::Flush() {
    if (commands.empty())
        return;
    Draw(vertices, commands);
    // Kept for the picture of the frame once shown. Mostly a frame is sent in one piece: the
    // buffers trade places and nothing is copied.
    if (frameCommands.empty()) {
        std::swap(frameVertices, vertices);
        std::swap(frameCommands, commands);
    } else {
        // Commands of later flushes are rebased onto the kept vertices: with 600 kept vertices, a
        // command starting at 0 now starts at 600.
        const auto offset = static_cast<GLint>(frameVertices.size());
        frameVertices.insert(frameVertices.end(), vertices.begin(), vertices.end());
        for (Command command : commands) {
            command.first += offset;
            frameCommands.push_back(command);
        }
    }
    vertices.clear();
    commands.clear();
}

// Every piece of OpenGL state touched here is pushed first and popped at the end, so other users
// of the context find it unchanged.
void GlRenderer::Draw(const std::vector<Vertex>& drawVertices,
                      const std::vector<Command>& drawCommands) {
    if (drawCommands.empty())
        return;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    GLint previousBuffer = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &previousBuffer);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Top at 0 and bottom at the drawable height make y grow downward in drawable pixels, as the
    // canvas coordinates do.
    glOrtho(0.0, drawableWidth, drawableHeight, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glViewport(0, 0, drawableWidth, drawableHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    bindBuffer(GL_ARRAY_BUFFER, vbo);
    // The whole vertex list is uploaded again on each call, so the same buffer serves queued, kept
    // and shown shapes alike.
    bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(drawVertices.size() * sizeof(Vertex)),
               drawVertices.data(), GL_STREAM_DRAW);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    // With a buffer bound, these pointers are byte offsets into it, not addresses.
    glVertexPointer(2, GL_FLOAT, sizeof(Vertex), reinterpret_cast<const void*>(0));
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex),
                      reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex),
                   reinterpret_cast<const void*>(offsetof(Vertex, rgba)));

    for (const Command& command : drawCommands) {
        glBindTexture(GL_TEXTURE_2D, command.texture);
        if (command.blend)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        if (command.scissor.on) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(command.scissor.x, command.scissor.y, command.scissor.w, command.scissor.h);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawArrays(GL_TRIANGLES, command.first, command.count);
    }

    bindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(previousBuffer));
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
    CheckGlErrors("flush");
}

// Queued shapes are drawn before the clear, and the kept frame is dropped, so the frame's picture
// starts again empty.
void GlRenderer::Clear() {
    Flush();
    frameVertices.clear();
    frameCommands.clear();
    ClearBuffer();
}

void GlRenderer::ClearBuffer() {
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glPopAttrib();
}

void GlRenderer::Flip(int sync) {
    Flush();
    // The swap interval is changed only when the requested sync differs from the last one set.
    if (sync != swapInterval) {
        SDL_GL_SetSwapInterval(sync ? 1 : 0);
        swapInterval = sync;
    }
    SDL_GL_SwapWindow(window);
    // The frame just swapped in becomes the shown one; its kept shapes are what ReadShownPixels
    // redraws.
    std::swap(shownVertices, frameVertices);
    std::swap(shownCommands, frameCommands);
    frameVertices.clear();
    frameCommands.clear();
    // Those that died before the last flip are in no kept shape any more.
    DeleteTextures(texturesDiedBefore);
    std::swap(texturesDiedBefore, texturesToDelete);
}

// Flushes first, so the read includes everything queued in the frame under way.
void GlRenderer::ReadPixels(std::vector<std::uint32_t>& argb, int& width, int& height) {
    Flush();
    width = drawableWidth;
    height = drawableHeight;
    std::vector<std::uint32_t> rows(static_cast<std::size_t>(width) * height);
    glPushAttrib(GL_PIXEL_MODE_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    glPopClientAttrib();
    glPopAttrib();
    argb.resize(rows.size());
    // OpenGL returns rows bottom-up; with a height of 480, output row 0 is taken from row 479 of
    // the read.
    for (int y = 0; y < height; ++y)
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(height - 1 - y) * width, width,
                    argb.begin() + static_cast<std::ptrdiff_t>(y) * width);
}

// The back buffer holds the frame under way, so the shown frame is redrawn into it, read, and the
// buffer is then cleared. The frame's kept shapes are redrawn so that drawing goes on as before.
// The order of these steps must stay as it is.
void GlRenderer::ReadShownPixels(std::vector<std::uint32_t>& argb, int& width, int& height) {
    Flush();
    ClearBuffer();
    Draw(shownVertices, shownCommands);
    ReadPixels(argb, width, height); // nothing queued: no flush
    // A window without an alpha channel may read back any alpha; what is shown is opaque.
    for (std::uint32_t& pixel : argb)
        pixel |= 0xFF000000u;
    ClearBuffer();
    Draw(frameVertices, frameCommands);
}
