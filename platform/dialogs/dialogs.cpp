// Message boxes over SDL_ShowMessageBox, modal to the layer's window; drawn in that window where
// the desktop cannot show them; or answered by a test's handler.
#include "platform/dialogs/dialogs.h"

#include <SDL.h>

#include <string>
#include <utility>

#include "base/console.h"
#include "platform/dialogs/window_box.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/sdl_window.h"
#include "platform/input/input.h"

namespace {

std::function<bool(DialogKind, std::string_view)> handler;

constexpr int CancelId = 0;
constexpr int OkId = 1;

bool ShowBox(DialogKind kind, std::string_view text, bool serious) {
    const std::string message(text);
    SDL_MessageBoxButtonData buttons[2] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, OkId, "OK"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, CancelId, "Cancel"},
    };
    if (kind == DialogKind::Notify)
        buttons[0].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    SDL_MessageBoxData box{};
    box.flags = (serious ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION) |
                SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.window = GraphicsWindow(); // the parent: the box stays above it and is modal to it
    box.title = WindowTitle.c_str();
    box.message = message.c_str();
    box.numbuttons = kind == DialogKind::Notify ? 1 : 2;
    box.buttons = buttons;
    int pressed = CancelId;
    BeforeSdlMessageBox();
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        // The text must not be lost with the box. An X server without core fonts or a Wayland
        // desktop without a dialog helper has no box to show: the window shows it, so that it
        // can be answered.
        const std::string reason = SDL_GetError();
        if (GraphicsWindow()) {
            PrintLine("DIALOG: cannot show the box (" + reason +
                      "), drawn in the window instead: " + message);
            return RunBoxInWindow(kind, message);
        }
        // Nobody can answer: an information box counts as read, a question as declined.
        PrintLine("DIALOG: cannot show the box (" + reason + "): " + message);
        return false;
    }
    if (SDL_Window* window = GraphicsWindow())
        SDL_RaiseWindow(window); // give the focus back to the program
    // Closing the box by its title bar gives -1: Cancel.
    return pressed == OkId;
}

bool Ask(DialogKind kind, std::string_view text, bool serious) {
    const bool answer = handler ? handler(kind, text) : ShowBox(kind, text, serious);
    ReleaseInputAfterModal();
    return answer;
}

} // namespace

void Notify(std::string_view text, bool serious) {
    Ask(DialogKind::Notify, text, serious);
}

bool Confirm(std::string_view text, bool serious) {
    return Ask(DialogKind::Confirm, text, serious);
}

void SetDialogHandler(std::function<bool(DialogKind, std::string_view)> h) {
    handler = std::move(h);
}
