// Polled keyboard and mouse input and the window's close request. Every query first processes
// the window's pending events.
#pragma once

// Pumps the pending window events into the counters below.
void PollEvents();
// Presses of the key (27: Escape) since the previous query of that key; the query clears them.
// Keys are SDL key codes, which are ASCII for Escape, Return, Backspace, Tab and the printable
// keys (letters in lower case). Auto-repeat is no press.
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
// After a modal box: the presses that reached the window while the box had the input are
// dropped (the key that answered the box is no press of the program's) and every button counts
// as released, since its release may have gone to the box.
void ReleaseInputAfterModal();
