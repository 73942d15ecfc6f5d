// XQueryKeymap on SDL's own display connection, each key down named as SDL names it.
#include "platform/input/x11_keys_down.h"

#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <cstring>

namespace {

// SDL names a key by the symbol of the keyboard's current group at its first level: the printable
// ASCII keys by their character, which is the symbol's value; the others the program reads by the
// table. Any other key is left out: none of its events is read.
int SdlKeyOf(KeySym symbol) {
    if (symbol >= 0x20 && symbol <= 0x7E)
        return static_cast<int>(symbol);
    switch (symbol) {
    case XK_Return:
        return SDLK_RETURN;
    case XK_Escape:
        return SDLK_ESCAPE;
    case XK_BackSpace:
        return SDLK_BACKSPACE;
    case XK_Tab:
        return SDLK_TAB;
    case XK_Delete:
        return SDLK_DELETE;
    case XK_KP_Enter:
        return SDLK_KP_ENTER;
    case XK_Up:
        return SDLK_UP;
    case XK_Down:
        return SDLK_DOWN;
    case XK_Left:
        return SDLK_LEFT;
    case XK_Right:
        return SDLK_RIGHT;
    case XK_Page_Up:
        return SDLK_PAGEUP;
    case XK_Page_Down:
        return SDLK_PAGEDOWN;
    case XK_Home:
        return SDLK_HOME;
    case XK_End:
        return SDLK_END;
    default:
        return SDLK_UNKNOWN;
    }
}

Display* DisplayOf(SDL_Window* window) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!window || !driver || std::strcmp(driver, "x11") != 0)
        return nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    return info.info.x11.display;
}

} // namespace

KeysDown X11KeysDown(SDL_Window* window) {
    Display* display = DisplayOf(window);
    if (!display)
        return std::nullopt;
    char keys[32];
    XQueryKeymap(display, keys);
    XkbStateRec state{};
    const unsigned group = XkbGetState(display, XkbUseCoreKbd, &state) == Success ? state.group : 0;
    std::unordered_set<int> down;
    for (int code = 8; code < 256; ++code) {
        if ((static_cast<unsigned char>(keys[code / 8]) >> (code % 8) & 1) == 0)
            continue;
        const int key = SdlKeyOf(XkbKeycodeToKeysym(display, static_cast<KeyCode>(code), group, 0));
        if (key != SDLK_UNKNOWN)
            down.insert(key);
    }
    return down;
}
