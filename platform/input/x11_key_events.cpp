// SDL's window-manager events on X11: the key events and key vectors of SDL's own connection.
#include "platform/input/x11_key_events.h"

#include <SDL_syswm.h>
#include <X11/XKBlib.h>

#include <cstring>

void WatchX11Events(SDL_Window* window) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!window || !driver || std::strcmp(driver, "x11") != 0)
        return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    // A repeat sent as a release and a press would read as a fresh press.
    Bool supported = False;
    if (!XkbSetDetectableAutoRepeat(info.info.x11.display, True, &supported) || !supported)
        return;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

std::optional<bool> ReadX11Event(const SDL_SysWMmsg& message, ServerKeys& keys) {
    if (message.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    const XEvent& event = message.msg.x11.event;
    switch (event.type) {
    case KeyPress:
        return keys.Press(event.xkey.keycode);
    case KeyRelease:
        keys.Release(event.xkey.keycode);
        break;
    case KeymapNotify: {
        unsigned char vector[ServerKeys::KeyVectorBytes];
        static_assert(sizeof(vector) == sizeof(event.xkeymap.key_vector));
        std::memcpy(vector, event.xkeymap.key_vector, sizeof(vector));
        keys.KeyVector(vector);
        break;
    }
    default:
        break;
    }
    return std::nullopt;
}
