// X events wrapped in SDL's window-manager events, as SDL 2.26's X11 driver queues them.
#include "x11_test_events.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace {

// SDL leaves window-manager events disabled by default, so each push enables them first. The X
// event is copied into the message by value.
void PushServerEvent(const XEvent& x) {
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_SysWMmsg message{};
    SDL_VERSION(&message.version);
    message.subsystem = SDL_SYSWM_X11;
    message.msg.x11.event = x;
    SDL_Event e{};
    e.type = SDL_SYSWMEVENT;
    e.syswm.msg = &message; // SDL's queue keeps a copy
    SDL_PushEvent(&e);
}

void PushServerKey(int type, unsigned keycode) {
    XEvent x{};
    x.xkey.type = type;
    x.xkey.keycode = keycode;
    PushServerEvent(x);
}

} // namespace

void PushServerKeyPress(unsigned keycode) {
    PushServerKey(KeyPress, keycode);
}

void PushServerKeyRelease(unsigned keycode) {
    PushServerKey(KeyRelease, keycode);
}

void PushServerKeyVector(const std::vector<unsigned>& down) {
    XEvent x{};
    // Each pressed keycode sets bit code % 8 of byte code / 8, so CodeReturn, 36, sets bit 4 of
    // byte 4. The cast turns the int that | produces back into a char.
    x.xkeymap.type = KeymapNotify;
    for (const unsigned code : down)
        x.xkeymap.key_vector[code / 8] =
            static_cast<char>(x.xkeymap.key_vector[code / 8] | 1 << code % 8);
    PushServerEvent(x);
}

void PushServerFocus(bool in) {
    XEvent x{};
    x.xfocus.type = in ? FocusIn : FocusOut;
    PushServerEvent(x);
}
