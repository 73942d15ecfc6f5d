// Polled input over SDL's event queue: key and button presses counted until queried, the held
// buttons, the mouse position and wheel, the close request, and the input of a modal box.
#include "platform/input/input.h"

#include <SDL.h>

#include <array>
#include <optional>
#include <unordered_map>

#include "platform/gfx/graphics.h"
#include "platform/gfx/sdl_window.h"
#include "platform/input/key_holds.h"
#include "platform/input/server_keys.h"
#include "platform/input/x11_key_events.h"

static_assert(KeyReturn == SDLK_RETURN && KeyEscape == SDLK_ESCAPE &&
              KeyKeypadEnter == SDLK_KP_ENTER && KeyUp == SDLK_UP && KeyDown == SDLK_DOWN &&
              KeyPageUp == SDLK_PAGEUP && KeyPageDown == SDLK_PAGEDOWN && KeyHome == SDLK_HOME &&
              KeyEnd == SDLK_END);

namespace {

std::unordered_map<SDL_Keycode, int> keyHits;
// A key press is judged by the X server's event that SDL made its SDL_KEYDOWN from, queued just
// before it; a key event of SDL's without one (another video driver, a press SDL's input method
// took in) by SDL's events alone.
ServerKeys serverKeys;
std::optional<bool> serverPress; // the verdict of the server's last event, when a key press
KeyHolds keyHolds;
SDL_Window* watchedWindow = nullptr;
bool closeRequested = false;
float mouseX = 0.0f, mouseY = 0.0f; // window pixels
std::array<bool, 4> buttonHeld{};
std::array<int, 4> buttonHits{};
int wheelSteps = 0;

// Our numbering: 1 left, 2 right, 3 middle; 0 for buttons we do not track.
int ButtonOf(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 1;
    case SDL_BUTTON_RIGHT:
        return 2;
    case SDL_BUTTON_MIDDLE:
        return 3;
    default:
        return 0;
    }
}

int WheelSteps(const SDL_MouseWheelEvent& wheel) {
    return wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
}

void ReleaseButtons() {
    buttonHeld.fill(false);
}

// Before each read of the queue, so that the server's events are on before SDL reads a new
// window's first events (it reads the X server only when its queue is read): the key vector that
// comes as the window first gets the focus then tells the keys held from before.
void WatchWindow() {
    SDL_Window* window = GraphicsWindow();
    if (window && window != watchedWindow) {
        watchedWindow = window;
        WatchX11Events(window);
    }
}

bool IsCloseRequest(const SDL_Event& event) {
    return event.type == SDL_QUIT ||
           (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
}

// countPresses false: a modal box had the input, so presses that reach the window meanwhile are
// not the program's; releases, moves and window events still count. True when the event is a
// fresh key press.
bool Handle(const SDL_Event& event, bool countPresses) {
    if (IsCloseRequest(event)) {
        closeRequested = true;
        return false;
    }
    bool keyPressed = false;
    switch (event.type) {
    case SDL_WINDOWEVENT:
        // SDL forgets the held keys as the focus goes (its own key-ups came before this event),
        // and knows none of those held when the focus comes back.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            ReleaseButtons(); // the release may go to another window
            keyHolds.Forget();
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            keyHolds.Forget();
        }
        break;
    case SDL_SYSWMEVENT:
        if (event.syswm.msg)
            serverPress = ReadX11Event(*event.syswm.msg, serverKeys);
        break;
    case SDL_KEYDOWN: {
        const bool sdlPress = keyHolds.Press(event.key.keysym.sym, event.key.repeat != 0);
        keyPressed = serverPress.value_or(sdlPress);
        serverPress.reset();
        if (countPresses && keyPressed)
            ++keyHits[event.key.keysym.sym];
        break;
    }
    case SDL_KEYUP:
        keyHolds.Release(event.key.keysym.sym);
        serverPress.reset();
        break;
    case SDL_MOUSEMOTION:
        mouseX = static_cast<float>(event.motion.x);
        mouseY = static_cast<float>(event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        mouseX = static_cast<float>(event.button.x);
        mouseY = static_cast<float>(event.button.y);
        const int button = ButtonOf(event.button.button);
        if (button == 0)
            break;
        if (event.type == SDL_MOUSEBUTTONUP) {
            buttonHeld[button] = false;
        } else if (countPresses) {
            buttonHeld[button] = true;
            ++buttonHits[button];
        }
        break;
    }
    case SDL_MOUSEWHEEL:
        if (countPresses)
            wheelSteps += WheelSteps(event.wheel);
        break;
    default:
        break;
    }
    return keyPressed;
}

void Pump(bool countPresses) {
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return;
    WatchWindow();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        Handle(event, countPresses);
}

bool KnownButton(int button) {
    return button >= 1 && button <= 3;
}

void SetLogicalPosition(ModalInput& input, int wx, int wy) {
    WindowToLogical(static_cast<float>(wx), static_cast<float>(wy), input.x, input.y);
}

// The box's view of one event; false for events a box does not read. keyPressed: the event is a
// fresh press of its key.
bool ToModalInput(const SDL_Event& event, bool keyPressed, ModalInput& input) {
    using Kind = ModalInput::Kind;
    input = ModalInput{};
    if (IsCloseRequest(event)) {
        input.kind = Kind::CloseRequest;
        return true;
    }
    switch (event.type) {
    case SDL_WINDOWEVENT:
        input.kind = Kind::Redraw;
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        input.kind = Kind::KeyPress;
        input.key = event.key.keysym.sym;
        return keyPressed;
    case SDL_MOUSEMOTION:
        input.kind = Kind::MouseMove;
        SetLogicalPosition(input, event.motion.x, event.motion.y);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        input.kind = event.type == SDL_MOUSEBUTTONDOWN ? Kind::ButtonPress : Kind::ButtonRelease;
        input.button = ButtonOf(event.button.button);
        SetLogicalPosition(input, event.button.x, event.button.y);
        return input.button != 0;
    case SDL_MOUSEWHEEL:
        input.kind = Kind::Wheel;
        input.steps = WheelSteps(event.wheel);
        return input.steps != 0;
    default:
        return false;
    }
}

} // namespace

void PollEvents() {
    Pump(true);
}

int KeyHitCount(int key) {
    PollEvents();
    const auto found = keyHits.find(static_cast<SDL_Keycode>(key));
    if (found == keyHits.end())
        return 0;
    const int hits = found->second;
    keyHits.erase(found);
    return hits;
}

int CloseRequested() {
    PollEvents();
    const bool requested = closeRequested;
    closeRequested = false;
    return requested ? 1 : 0;
}

float LogicalMouseX() {
    PollEvents();
    float x, y;
    WindowToLogical(mouseX, mouseY, x, y);
    return x;
}

float LogicalMouseY() {
    PollEvents();
    float x, y;
    WindowToLogical(mouseX, mouseY, x, y);
    return y;
}

int MouseButtonDown(int button) {
    PollEvents();
    return KnownButton(button) && buttonHeld[button] ? 1 : 0;
}

int MouseHitCount(int button) {
    PollEvents();
    if (!KnownButton(button))
        return 0;
    const int hits = buttonHits[button];
    buttonHits[button] = 0;
    return hits;
}

int MouseWheelCount() {
    PollEvents();
    const int steps = wheelSteps;
    wheelSteps = 0;
    return steps;
}

void BeforeSdlMessageBox() {
    // No pump first: the events SDL has not read from the X server yet come, to SDL, after it
    // forgot the keys: they are the box's input.
    keyHolds.Forget();
}

void ReleaseInputAfterModal() {
    Pump(false);
    ReleaseButtons();
}

bool WaitModalInput(ModalInput& input) {
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return false;
    WatchWindow();
    for (;;) {
        SDL_Event event;
        if (!SDL_WaitEvent(&event))
            return false;
        // The close request answers the box and must not reach the program as well.
        const bool keyPressed = !IsCloseRequest(event) && Handle(event, false);
        if (ToModalInput(event, keyPressed, input))
            return true;
    }
}
