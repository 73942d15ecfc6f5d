// Polled input over SDL's event queue: key and button presses counted until queried, the held
// buttons, the mouse position and wheel, and the close request.
#include "platform/input/input.h"

#include <SDL.h>

#include <array>
#include <unordered_map>

#include "platform/gfx/graphics.h"

namespace {

std::unordered_map<SDL_Keycode, int> keyHits;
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

void ReleaseButtons() {
    buttonHeld.fill(false);
}

// countPresses false: a modal box had the input, so presses that reach the window meanwhile are
// not the program's; releases, moves and window events still count.
void Handle(const SDL_Event& event, bool countPresses) {
    switch (event.type) {
    case SDL_QUIT:
        closeRequested = true;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            closeRequested = true;
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            ReleaseButtons(); // the release may go to another window
        break;
    case SDL_KEYDOWN:
        // Auto-repeat is no press.
        if (countPresses && !event.key.repeat)
            ++keyHits[event.key.keysym.sym];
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
            wheelSteps +=
                event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        break;
    default:
        break;
    }
}

void Pump(bool countPresses) {
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        Handle(event, countPresses);
}

bool KnownButton(int button) {
    return button >= 1 && button <= 3;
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

void ReleaseInputAfterModal() {
    Pump(false);
    ReleaseButtons();
}
