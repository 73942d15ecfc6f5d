// Polled keyboard and mouse input and the window's close request, and the input of a modal box
// drawn in the window. Every query first processes the window's pending events.
#pragma once

// Pumps the pending window events into the counters below.
void PollEvents();
// Presses of the key (27: Escape) since the previous query of that key; the query clears them.
// Keys are SDL key codes, which are ASCII for Escape, Return, Backspace, Tab and the printable
// keys (letters in lower case). Auto-repeat is no press, nor is any event of a key held from
// before the window got the focus or SDL forgot the held keys: on an X display the X server's own
// key events tell (server_keys.h), elsewhere SDL's (key_holds.h).
int KeyHitCount(int key);
// Non-zero once after the user asked to close the window (close button, window manager).
int CloseRequested();
// The last mouse position in virtual coordinates.
float LogicalMouseX();
float LogicalMouseY();
// Non-zero while the button (1 left, 2 right, 3 middle) is held.
int MouseButtonDown(int button);
// Presses of the button since the previous query of that button.
int MouseHitCount(int button);
// Wheel steps since the previous query (positive: away from the user).
int MouseWheelCount();
// To be called right before SDL_ShowMessageBox, which forgets the keys held down (see
// key_holds.h): what those keys send after it is then no press unless it is a fresh one, for the
// program and for a box drawn in the window alike.
void BeforeSdlMessageBox();
// After a modal box: the presses that reached the window while the box had the input are
// dropped (the key that answered the box is no press of the program's) and every button counts
// as released, since its release may have gone to the box.
void ReleaseInputAfterModal();

// Key codes beyond ASCII that a box drawn in the window reads (SDL's values).
inline constexpr int KeyReturn = 13;
inline constexpr int KeyEscape = 27;
inline constexpr int KeyKeypadEnter = 0x40000058;
inline constexpr int KeyUp = 0x40000052;
inline constexpr int KeyDown = 0x40000051;
inline constexpr int KeyPageUp = 0x4000004B;
inline constexpr int KeyPageDown = 0x4000004E;
inline constexpr int KeyHome = 0x4000004A;
inline constexpr int KeyEnd = 0x4000004D;

// One piece of the window's input while a box drawn in the window has it. Redraw: the window
// was exposed, resized or otherwise changed, so what it shows must be drawn again.
struct ModalInput {
    enum class Kind {
        KeyPress,
        ButtonPress,
        ButtonRelease,
        MouseMove,
        Wheel,
        CloseRequest,
        Redraw
    };
    Kind kind = Kind::MouseMove;
    int key = 0;        // key presses: the key code (only fresh presses, see KeyHitCount)
    int button = 0;     // button presses and releases: 1 left, 2 right, 3 middle
    float x = 0, y = 0; // mouse events: the position in virtual coordinates
    int steps = 0;      // wheel: steps, positive away from the user
};
// Sleeps until the next piece of input comes; false only when the window's events cannot be
// read (no event subsystem, or SDL failed while waiting). The input goes to the box alone: no
// press is counted for the program and a close request that comes here is no close request of
// the program's; the mouse position and the releases are still tracked.
bool WaitModalInput(ModalInput& input);
