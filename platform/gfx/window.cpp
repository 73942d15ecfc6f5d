// The window: SDL video, one window at a time with its OpenGL compatibility context and
// renderer, the virtual resolution, and the icon.
#include <SDL.h>

#include <cmath>
#include <memory>
#include <string>

#include "base/console.h"
#include "platform/gfx/gl_renderer.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/icon_images.h"
#include "platform/gfx/sdl_window.h"

namespace {

SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
std::unique_ptr<GlRenderer> renderer;
int windowWidth = 0, windowHeight = 0;
float logicalWidth = 0.0f, logicalHeight = 0.0f;

bool VideoReady() {
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    // SIGINT and SIGTERM end the program instead of becoming quit events, and the last window's
    // close button raises only the close request.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    static bool reported = false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (!reported)
            PrintLine(std::string("GRAPHICS: no display: ") + SDL_GetError());
        reported = true;
        return false;
    }
    // Without a display SDL falls back to drivers that show nothing and take no input; only a
    // caller that names such a driver (a test) gets one.
    const std::string driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (!reported)
            PrintLine("GRAPHICS: no display: the window needs an X11 or Wayland display");
        reported = true;
        return false;
    }
    return true;
}

int DesktopSize(bool width) {
    if (!VideoReady())
        return 0;
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) != 0)
        return 0;
    return width ? bounds.w : bounds.h;
}

bool Fail(const char* what) {
    PrintLine(std::string("GRAPHICS: ") + what + ": " + SDL_GetError());
    CloseGraphics();
    return false;
}

} // namespace

int DesktopWidth() {
    return DesktopSize(true);
}
int DesktopHeight() {
    return DesktopSize(false);
}

// Only windows: the depth, the refresh rate (which paces only a flip that waits) and the flags
// change nothing.
bool OpenGraphics(int width, int height, int, int, int, int x, int y) {
    CloseGraphics();
    if (!VideoReady())
        return false;
    if (width <= 0 || height <= 0) {
        PrintLine("GRAPHICS: cannot open a window of " + std::to_string(width) + " x " +
                  std::to_string(height) + " pixels");
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const int left = x < 0 ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : x;
    const int top = y < 0 ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : y;
    // Not resizable: the window keeps its client size.
    window = SDL_CreateWindow(WindowTitle.c_str(), left, top, width, height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window)
        return Fail("cannot open the window");
    context = SDL_GL_CreateContext(window);
    if (!context)
        return Fail("no OpenGL context");
    SDL_GL_MakeCurrent(window, context);
    // Flips show the frame at once.
    SDL_GL_SetSwapInterval(0);
    renderer = std::make_unique<GlRenderer>(window);
    if (!renderer->Ready())
        return Fail("OpenGL without vertex buffers");
    windowWidth = width;
    windowHeight = height;
    logicalWidth = static_cast<float>(width);
    logicalHeight = static_cast<float>(height);
    SetDrawBackend(renderer.get());
    renderer->Clear();
    return true;
}

void CloseGraphics() {
    if (renderer && GetDrawBackend() == renderer.get())
        SetDrawBackend(nullptr);
    renderer.reset();
    if (context)
        SDL_GL_DeleteContext(context);
    context = nullptr;
    if (window)
        SDL_DestroyWindow(window);
    window = nullptr;
    windowWidth = windowHeight = 0;
}

void SetLogicalResolution(float width, float height) {
    if (!(width > 0.0f && height > 0.0f && std::isfinite(width) && std::isfinite(height)))
        return;
    logicalWidth = width;
    logicalHeight = height;
}

float LogicalWidth() {
    return logicalWidth;
}
float LogicalHeight() {
    return logicalHeight;
}

void WindowToLogical(float wx, float wy, float& lx, float& ly) {
    if (windowWidth <= 0 || windowHeight <= 0) {
        lx = wx;
        ly = wy;
        return;
    }
    lx = wx * logicalWidth / static_cast<float>(windowWidth);
    ly = wy * logicalHeight / static_cast<float>(windowHeight);
}

void SetProgramIcon() {
    if (!window)
        return;
    // SDL only reads the pixels while setting the icon.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(ProgramIconPixels), ProgramIconSize, ProgramIconSize, 32,
        ProgramIconSize * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!icon)
        return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

SDL_Window* GraphicsWindow() {
    return window;
}

bool ReadBackBuffer(std::vector<std::uint32_t>& argb, int& width, int& height) {
    if (!renderer)
        return false;
    renderer->ReadPixels(argb, width, height);
    return true;
}

bool ReadShownFrame(std::vector<std::uint32_t>& argb, int& width, int& height) {
    if (!renderer)
        return false;
    renderer->ReadShownPixels(argb, width, height);
    return true;
}
