// The OpenGL back end: a small batching 2D renderer. The shapes of a frame collect in one vertex
// buffer, split into draw commands only where the texture, the blend or the clip changes, and go
// to OpenGL at a clear or a flip. It draws into the current context of the window it was made
// for and leaves every piece of OpenGL state it touches as it found it.
#pragma once

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdint>
#include <vector>

#include "platform/gfx/glyph_font.h"

class GlRenderer final : public DrawBackend {
  public:
    // The window's OpenGL context must be current.
    explicit GlRenderer(SDL_Window* window);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False when the context lacks what the renderer needs (vertex buffers).
    bool Ready() const { return vbo != 0; }

    void Line(const DrawState& s, float x1, float y1, float x2, float y2,
              bool drawLastPixel) override;
    void Rect(const DrawState& s, float x, float y, float w, float h) override;
    void Text(const DrawState& s, std::string_view text, float x, float y) override;
    void Image(const DrawState& s, const TImage& image, int frame, float x, float y) override;
    void ImageArea(const DrawState& s, const TImage& image, int frame, float x, float y, float w,
                   float h, float sx, float sy, float sw, float sh) override;
    void Clear() override;
    void Flip(int sync) override;

    // Sends the collected shapes to OpenGL.
    void Flush();
    // The back buffer after a flush, 32-bit ARGB, top row first.
    void ReadPixels(std::vector<std::uint32_t>& argb, int& width, int& height);
    // What the window shows: the last flipped frame, drawn again from its kept shapes (opaque
    // black before the first flip), 32-bit ARGB, top row first. Drivers keep no readable front
    // buffer (Mesa's software rasteriser, EGL windows), and a copy at every flip would cost
    // each frame what this costs once. The back buffer is left as the frame under way drew it.
    void ReadShownPixels(std::vector<std::uint32_t>& argb, int& width, int& height);

  private:
    struct Vertex {
        float x, y, u, v;
        std::uint8_t rgba[4];
    };
    struct Scissor {
        bool on = false;
        GLint x = 0, y = 0;
        GLsizei w = 0, h = 0;
        bool operator==(const Scissor&) const = default;
    };
    struct Command {
        GLuint texture;
        bool blend;
        Scissor scissor;
        GLint first;
        GLsizei count;
    };
    struct Corner {
        float x, y, u, v;
    };

    GLuint TextureOf(const TImage& image, int frame);
    void Draw(const std::vector<Vertex>& drawVertices, const std::vector<Command>& drawCommands);
    void ClearBuffer();
    Scissor ScissorOf(const DrawState& s) const;
    // One quad in virtual coordinates, corners in order around it.
    void Quad(const DrawState& s, GLuint texture, const Corner (&corners)[4]);

    SDL_Window* window;
    int drawableWidth = 0, drawableHeight = 0;
    int swapInterval = 0;
    std::uint64_t context; // tells this renderer's textures from those of earlier contexts
    GLuint vbo = 0;
    GLuint white = 0;             // a 1 x 1 white texture for untextured shapes
    std::vector<Vertex> vertices; // queued, not yet sent to OpenGL
    std::vector<Command> commands;
    // The shapes sent since the frame's clear, and those of the last flipped frame. Textures
    // they draw with live until the second flip after their images died.
    std::vector<Vertex> frameVertices, shownVertices;
    std::vector<Command> frameCommands, shownCommands;
    std::vector<GlyphBox> glyphs; // scratch for text layout
};
